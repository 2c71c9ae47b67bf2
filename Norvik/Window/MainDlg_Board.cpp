// Loading a contract into the order boards, and the commodity drop-down of
// a board's contract edit.
//
// The four boards always show one contract. Its id rides in the user data
// of each board's contract edit, where every board action reads it back.
// The price texts follow the contract's quotes by themselves once bound;
// nothing here runs per tick.
#include "Common/MarketModel.h"
#include "Utils/DBManager.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpService.h"
#include "Utils/SysUtils.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/BoardPrice.h"
#include "Window/MainDlg.h"
#include "controls/QuoteText.h"

#include <soui/controls/SComboBox.h>
#include <soui/controls/SListBox.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SRichEdit.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <vector>

namespace {

// The price texts of a board and the price mode that binds them.
struct BoardPriceTexts {
  const wchar_t *priceCombo;
  const wchar_t *buyText;
  const wchar_t *sellText;
};

constexpr BoardPriceTexts kQuickTexts = {L"cbv_quick_price", L"txt_quick_mairu", L"txt_quick_maichu"};
constexpr BoardPriceTexts kThreeTexts = {L"cbv_three_price", L"txt_three_mairu", L"txt_three_maichu"};

// What every price text of the boards is told about the contract's tick.
struct TickTexts {
  SOUI::SStringW decimals;  // "tksize"
  SOUI::SStringW tick;      // "tick", and the price spins' "step"
};

TickTexts TickTextsOf(double tickSize) {
  TickTexts tick;
  tick.decimals.Format(L"%d", DecimalPlaces(tickSize));
  tick.tick.Format(L"%.10f", tickSize);
  return tick;
}

// Rows of a commodity or contract drop-down, and its height limits.
constexpr int kDropRowHeight = 20;
constexpr int kDropSingleRowHeight = 25;
constexpr int kDropMaxHeight = 150;

// Writes the contract into a board's contract edit: code as text, id as
// user data, caret at the end. Writing the text would raise the edit's
// change notification as typing does (and open the commodity drop-down),
// so the notification is held back meanwhile.
void WriteContractEdit(SOUI::SWindow *root, const wchar_t *name, const CContractInfo &info) {
  auto *edit = root->FindChildByName2<SOUI::SRichEdit>(name);
  if (edit == nullptr) return;
  const DWORD mask = edit->SetEventMask(0);
  edit->SetWindowText(info.m_contractCode);
  edit->SetEventMask(mask);
  edit->SetUserData(static_cast<ULONG_PTR>(info.m_contractId));
  edit->SetSel(static_cast<DWORD>(-1));
}

// The text of the combo's selected item; none when nothing is selected (a
// typed price) or the combo is missing.
std::optional<SOUI::SStringW> SelectedMode(SOUI::SWindow *root, const wchar_t *comboName) {
  auto *combo = root->FindChildByName2<SOUI::SComboBox>(comboName);
  if (combo == nullptr || combo->GetCurSel() < 0) return std::nullopt;
  return combo->GetLBText(combo->GetCurSel());
}

const wchar_t *ModeText(const std::optional<SOUI::SStringW> &mode) {
  return mode.has_value() ? mode->c_str() : nullptr;
}

// Binds a price text to `field` of the contract's quote (a field of
// kFieldUnchanged keeps the text's binding) and makes it follow the contract.
void BindPriceText(SOUI::SWindow *root, const wchar_t *name, CContract *contract, int field, const TickTexts &tick) {
  auto *text = root->FindChildByName2<CQuoteText>(name);
  if (text == nullptr) return;
  text->SetAttribute(L"tksize", tick.decimals);
  text->SetAttribute(L"tick", tick.tick);
  if (field != kFieldUnchanged) {
    SOUI::SStringW qbind;
    qbind.Format(L"%d", field);
    text->SetAttribute(L"qbind", qbind);
  }
  text->SetAttribute(L"qbindAt", L"0");
  text->SetAttribute(L"qbindAtPix", L"1");
  text->SetQuoteContract(contract);
}

void BindBuySellTexts(SOUI::SWindow *root, const BoardPriceTexts &board, CContract *contract, const TickTexts &tick) {
  const std::optional<SOUI::SStringW> mode = SelectedMode(root, board.priceCombo);
  BindPriceText(root, board.buyText, contract, SideQuoteField(ModeText(mode), 'B'), tick);
  BindPriceText(root, board.sellText, contract, SideQuoteField(ModeText(mode), 'S'), tick);
}

void SetSpinStep(SOUI::SWindow *root, const wchar_t *name, const TickTexts &tick) {
  if (SOUI::SWindow *spin = root->FindChildByName(name)) spin->SetAttribute(L"step", tick.tick);
}

void FireReset(SOUI::SWindow *root, const wchar_t *name) {
  if (SOUI::SWindow *reset = root->FindChildByName(name)) reset->FireCommand();
}

}  // namespace

void CMainDlg::SelectBoardContract(CContract *contract) {
  const CContractInfo info = contract->m_info;
  const double tickSize = info.m_commodity.m_tickSize;
  const TickTexts tick = TickTextsOf(tickSize);

  WriteContractEdit(this, L"edt_quick_contract", info);
  BindBoardPriceTexts(kQuickTexts.priceCombo, contract);
  SetSpinStep(this, L"spn_quick_price", tick);
  FireReset(this, L"btn_quick_reset");

  WriteContractEdit(this, L"edt_three_contract", info);
  BindBoardPriceTexts(kThreeTexts.priceCombo, contract);
  SetSpinStep(this, L"spn_three_price", tick);
  FireReset(this, L"btn_three_reset");

  WriteContractEdit(this, L"edt_tradition_contract", info);
  SetSpinStep(this, L"spn_tradition_price", tick);
  FireReset(this, L"btn_tradition_reset");

  UpdateBoardCloseQty();
  UpdateBoardMarginFee();

  CContractDetailRecord detail;
  const std::wstring token = CUserInfo::GetInstance()->GetToken();
  if (DBSelectContractDetailById(info.m_contractId, detail) && !token.empty()) {
    auto *entity = new CTemplateHttpEntity();
    entity->SetToken(token);
    SOUI::SStringW commodityType;
    commodityType.Format(L"%d", detail.m_commodityType);
    entity->SetParam1(detail.m_exchangeNo.c_str());
    entity->SetParam2(commodityType);
    entity->SetParam3(detail.m_commodityNo.c_str());
    entity->SetParam4(detail.m_contractCode.c_str());
    PostHttpRequest(ContractMargin, GetHwnd(), entity);
  }

  WriteContractEdit(this, L"edt_tjd_contract", info);
  SOUI::SStringW lastPrice;
  lastPrice.Format(OrderPriceFormat(tickSize).c_str(), contract->m_snapshot.qlastprice());
  for (const wchar_t *name : {L"edt_orderprice", L"edt_tjd_conditionPrice"}) {
    if (SOUI::SWindow *edit = FindChildByName(name)) edit->SetWindowText(lastPrice);
  }
  BindPriceText(this, L"txt_tjd_mairu", contract, kFieldBid, tick);
  BindPriceText(this, L"txt_tjd_maichu", contract, kFieldAsk, tick);
  // Only the board's spin without a buddy takes the step; the two price
  // spins' handlers read the tick of the contract in edt_tjd_contract
  // themselves (StepTjdPrice).
  SetSpinStep(this, L"spn_tjd_price", tick);
  FireReset(this, L"btn_tjd_reset");
}

void CMainDlg::FillCommodityList(SOUI::SListBox *list, const SOUI::SStringW &text) {
  if (list == nullptr) return;
  std::vector<CCategoryRecord> commodities;
  DBSearchCategories(text.c_str(), commodities);
  for (const CCategoryRecord &commodity : commodities) {
    SOUI::SStringW entry;
    entry.Format(L"%s  %s", commodity.m_commodityNo.c_str(), commodity.m_commodityName.c_str());
    list->AddString(entry, -1, static_cast<LPARAM>(commodity.m_id));
  }
  ShowDropList(list, static_cast<int>(commodities.size()));
}

void CMainDlg::ShowDropList(SOUI::SListBox *list, int rows) {
  if (rows == 0) {
    list->SetVisible(FALSE);
    return;
  }
  const int height = rows == 1 ? kDropSingleRowHeight : std::min(rows * kDropRowHeight, kDropMaxHeight);
  SOUI::SStringW pos;
  pos.Format(L"43,41,@154,@%d", height);
  list->SetAttribute(L"pos", pos);
  list->SetVisible(TRUE);
}

void CMainDlg::BindBoardPriceTexts(const wchar_t *priceCombo, CContract *contract) {
  const BoardPriceTexts &board = std::wcscmp(priceCombo, kQuickTexts.priceCombo) == 0 ? kQuickTexts : kThreeTexts;
  const TickTexts tick = TickTextsOf(contract->m_info.m_commodity.m_tickSize);
  BindBuySellTexts(this, board, contract, tick);
  if (&board != &kThreeTexts) return;
  if (auto *closeText = FindChildByName2<CQuoteText>(L"txt_three_pingcang")) {
    const int selected = m_holdList != nullptr ? m_holdList->GetSel() : -1;
    if (selected < 0) {
      closeText->ClearQuoteContract();
      closeText->SetWindowText(L"--");
      closeText->Invalidate();
    } else {
      const std::optional<SOUI::SStringW> mode = SelectedMode(this, kThreeTexts.priceCombo);
      CPositionRecord position;
      if (mode.has_value() && m_holdsAdapter != nullptr) m_holdsAdapter->GetRow(selected, position);
      BindPriceText(this, L"txt_three_pingcang", contract, CloseQuoteField(ModeText(mode), position.Key.MatchSide),
                    tick);
    }
  }
}
