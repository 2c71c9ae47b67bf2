// The position and stop lines of the main window's two charts: recomputed
// for the contract a chart shows whenever it changes contract, the positions
// change, the back-end values them again or a stop-profit/stop-loss rule
// reply arrives.
#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/Encoding.h"
#include "Utils/HttpResult.h"
#include "Utils/JsonDocument.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/Adapter/PositionList.h"
#include "Window/MainDlg.h"
#include "Window/PositionLines.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/FSViewWnd.h"
#include "controls/KlViewWnd.h"

#include <soui/controls/SListView.h>

#include <string>

namespace {

// The contract of a chart, as the position key spells it.
struct ChartContract {
  SOUI::SStringW exchangeNo;
  int commodityType = 0;
  SOUI::SStringW commodityNo;
  SOUI::SStringW contractNo;

  // Compares all four members, so two contracts that differ only in commodity type are unequal. A
  // member added to the struct joins the comparison by itself.
  bool operator==(const ChartContract &) const = default;
};

// Copies the key out of the chart's info, so the caller's strings stay as they were whatever
// happens to the chart while its lines are redrawn.
ChartContract ContractOf(const CContractInfo &info) {
  return {info.m_commodity.m_exchange.m_exchangeNo, info.m_commodity.m_commodityType, info.m_commodity.m_commodityNo,
          info.m_contractNo};
}

template <class Event>
ChartContract ContractOf(const Event &event) {
  return {event.m_exchangeNo, event.m_commodityType, event.m_commodityNo, event.m_contractNo};
}

// The echoed key of a stop-rule reply; an unreadable one matches no chart.
bool ReadEchoedContract(const rapidjson::Value &reply, ChartContract &contract) {
  const rapidjson::Value *src = JsonMember(reply, "src");
  if (src == nullptr || !src->IsObject()) return false;
  // Leaves `out` untouched when the key is missing or not a string.
  const auto text = [&](const char *key, SOUI::SStringW &out) {
    const rapidjson::Value *value = JsonMember(*src, key);
    if (value == nullptr || !value->IsString()) return false;
    out = Utf8ToWide(value->GetString()).c_str();
    return true;
  };
  const rapidjson::Value *type = JsonMember(*src, "CommodityType");
  if (type == nullptr || !type->IsNumber()) return false;
  contract.commodityType = JsonNumberAs<int>(*type);
  // Stops at the first text that fails. With "CommodityNo" missing, the type and exchange are
  // already written and the contract number is still empty, so on false the caller must not use
  // `contract`.
  return text("ExchangeNo", contract.exchangeNo) && text("CommodityNo", contract.commodityNo) &&
         text("ContractNo", contract.contractNo);
}

}  // namespace

// Shared body of the two typed functions below; the chart type matters only to ShowPositionLines.
// The template is defined in this source file, so other files must go through those two.
template <class Chart>
void CMainDlg::UpdatePositionLines(Chart *chart, const SOUI::SStringW &exchangeNo, int commodityType,
                                   const SOUI::SStringW &commodityNo, const SOUI::SStringW &contractNo) {
  // Callers pass the results of lookups and casts unchecked and rely on this test.
  if (chart == nullptr) return;
  // The lookup takes no commodity type, while the rules and positions below are selected by it
  // too. An unknown contract returns early and leaves the chart's present lines alone.
  CContract *contract = FindContract(exchangeNo, commodityNo, contractNo);
  if (contract == nullptr) return;
  std::vector<CStopSettingRecord> rules;
  // Without the adapter the rules stay empty and the plan rests on the positions alone.
  if (m_holdsAdapter != nullptr) {
    rules = m_holdsAdapter->GetStopSettingsOfContract(exchangeNo, commodityType, commodityNo, contractNo);
  }
  const PositionLinesPlan plan =
      PlanPositionLines(*contract, FindPositions(exchangeNo, commodityType, commodityNo, contractNo), rules);
  ShowPositionLines(*chart, plan);
}

void CMainDlg::UpdateKlPositionLines(SOUI::SKlViewWnd *chart, const SOUI::SStringW &exchangeNo, int commodityType,
                                     const SOUI::SStringW &commodityNo, const SOUI::SStringW &contractNo) {
  UpdatePositionLines(chart, exchangeNo, commodityType, commodityNo, contractNo);
}

void CMainDlg::UpdateFsPositionLines(SOUI::SFSViewWnd *chart, const SOUI::SStringW &exchangeNo, int commodityType,
                                     const SOUI::SStringW &commodityNo, const SOUI::SStringW &contractNo) {
  UpdatePositionLines(chart, exchangeNo, commodityType, commodityNo, contractNo);
}

// Looked up afresh on each call, because the active view can change; null when there is no active
// view.
SOUI::SFSViewWnd *CMainDlg::ShownFsView() {
  return ActiveQuoteView != nullptr ? ActiveQuoteView->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview") : nullptr;
}

SOUI::SKlViewWnd *CMainDlg::ShownKlView() {
  return ActiveQuoteView != nullptr ? ActiveQuoteView->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview") : nullptr;
}

// Each chart is asked for its own contract, so the two may show different ones, and a missing
// chart doesn't hold back the other.
void CMainDlg::RedrawPositionLines() {
  if (SOUI::SFSViewWnd *fs = ShownFsView()) {
    const ChartContract shown = ContractOf(fs->GetContractInfo());
    UpdateFsPositionLines(fs, shown.exchangeNo, shown.commodityType, shown.commodityNo, shown.contractNo);
  }
  if (SOUI::SKlViewWnd *kl = ShownKlView()) {
    const ChartContract shown = ContractOf(kl->GetContractInfo());
    UpdateKlPositionLines(kl, shown.exchangeNo, shown.commodityType, shown.commodityNo, shown.contractNo);
  }
}

void CMainDlg::OnShowKl(SOUI::EventArgs *event) {
  auto *shown = SOUI::sobj_cast<EventKLView>(event);
  if (shown == nullptr) return;
  // The key comes from the event rather than from the chart's info. A sender of another class
  // casts to null, which ends the update.
  UpdateKlPositionLines(SOUI::sobj_cast<SOUI::SKlViewWnd>(event->sender), shown->m_exchangeNo,
                        shown->m_commodityType, shown->m_commodityNo, shown->m_contractNo);
}

void CMainDlg::OnShowFs(SOUI::EventArgs *event) {
  auto *shown = SOUI::sobj_cast<EventFSView>(event);
  if (shown == nullptr) return;
  UpdateFsPositionLines(SOUI::sobj_cast<SOUI::SFSViewWnd>(event->sender), shown->m_exchangeNo,
                        shown->m_commodityType, shown->m_commodityNo, shown->m_contractNo);
}

void CMainDlg::OnStopProfitLossComplete(HttpResult *, const rapidjson::Value &rules) {
  if (m_holdsAdapter == nullptr) return;
  // Must come before the redraw: UpdatePositionLines reads the rules back from this adapter, not
  // from the reply.
  m_holdsAdapter->ApplyStopProfitLoss(rules);
  m_holdsAdapter->notifyDataSetChanged();
  ChartContract echoed;
  // By now the rules are applied and the list is notified, so an unreadable echo costs only the
  // redraw.
  if (!ReadEchoedContract(rules, echoed)) return;
  SOUI::SFSViewWnd *fs = ShownFsView();
  // A positions refresh posts one rule query per row. With five rows, five replies arrive, and a
  // chart is redrawn only for those that name its contract.
  if (fs != nullptr && ContractOf(fs->GetContractInfo()) == echoed) {
    UpdateFsPositionLines(fs, echoed.exchangeNo, echoed.commodityType, echoed.commodityNo, echoed.contractNo);
  }
  SOUI::SKlViewWnd *kl = ShownKlView();
  if (kl != nullptr && ContractOf(kl->GetContractInfo()) == echoed) {
    UpdateKlPositionLines(kl, echoed.exchangeNo, echoed.commodityType, echoed.commodityNo, echoed.contractNo);
  }
}
