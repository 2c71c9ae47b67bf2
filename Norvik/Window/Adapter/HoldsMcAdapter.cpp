/*
 * Shows open positions grouped into one row per key, marked with whether stop rules exist. Pushes
 * change the individual records in PositionList, and Rebuild derives the grouped rows from them;
 * until it runs, the list keeps drawing the earlier grouping. Stop rules arrive separately and are
 * kept in a map by position key, so regrouping does not touch them and they may exist for a key
 * that has no row. Drawing joins the two by looking up a row's key in the map.
 */
#include "Window/Adapter/HoldsMcAdapter.h"

#include "Utils/Encoding.h"
#include "Utils/JsonDocument.h"
#include "Utils/SysUtils.h"
#include "Window/Adapter/OrderCodes.h"
#include "Window/Adapter/ReplyFields.h"
#include "Window/PLTipsDlg.h"
#include "soui/controls/SItemPanel.h"

#include <glog/logging.h>

#include <algorithm>
#include <utility>

using SOUI::SStringW;
using SOUI::SWindow;

namespace {

const wchar_t kProfitColour[] = L"#FF204A";  // 0 and above
const wchar_t kLossColour[] = L"#56963A";

// Adds position `p` into the row `row` of its key.
void MergeInto(CPositionRecord &row, const CPositionRecord &p) {
  // Summed in 64 bits so that two large quantities cannot overflow; the result is clamped when it
  // is stored. The mean price must be worked out before PositionQty changes, as it weighs the old
  // quantity: 2 lots at 100 and 1 lot at 103 give 303 / 3 = 101.
  const int64_t lots = static_cast<int64_t>(row.PositionQty) + p.PositionQty;
  // Lots adding up to 0 have no mean price: the row keeps the one it has.
  if (lots != 0) row.PositionPrice = (row.PositionQty * row.PositionPrice + p.PositionQty * p.PositionPrice) / lots;
  // The row already holds totals while `p` holds amounts per lot, so only the added side is
  // multiplied. A row total of 1500 plus 2 lots at 500 gives 2500.
  row.MarginValue += p.PositionQty * p.MarginValue;
  row.FeeValue += p.PositionQty * p.FeeValue;
  row.PositionProfit += p.PositionProfit;
  row.MarkFloat += p.MarkFloat;
  row.PositionQty = ClampToInt32(static_cast<double>(lots));
  row.AvailableQty += p.AvailableQty;
}

// Reads the fields that identify a position. The names, tick size and contract size found in a
// row's key are not read here.
void ReadStopKey(ReplyObjectReader &r, CPositionKey &key) {
  r.Text("ExchangeNo", key.ExchangeNo);
  r.Int("CommodityType", key.CommodityType);
  r.Text("CommodityNo", key.CommodityNo);
  r.Text("ContractNo", key.ContractNo);
  r.Int("MatchSide", key.MatchSide);
}

void ReadStopSetting(ReplyObjectReader &r, CStopSettingRecord &s) {
  r.Int("Id", s.Id);
  r.Text("CreateAt", s.CreateAt);
  r.Int("RealQty", s.RealQty);
  r.Real("StopWin", s.StopWin);
  r.Real("StopLoss", s.StopLoss);
  r.Real("FloatLoss", s.FloatLoss);
  r.Int("CloseType", s.CloseType);
  r.Int("State", s.State);
}

}  // namespace

int CHoldsMcAdapter::getCount() { return static_cast<int>(m_rows.size()); }

void CHoldsMcAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  BuildRow(pItem, xmlTemplate);
  pItem->GetEventSet()->subscribeEvent(SOUI::EventItemPanelDbclick::EventID, &CHoldsMcAdapter::OnItemDbClick, this);
  SubscribeColumn(pItem, L"wd_pl", SOUI::EventSwndMouseHover::EventID, &CHoldsMcAdapter::OnMarkersHover, this);
  SubscribeColumn(pItem, L"wd_pl", SOUI::EventSwndMouseLeave::EventID, &CHoldsMcAdapter::OnMarkersLeave, this);
  SubscribeColumn(pItem, L"wd_pl", SOUI::EventSwndMouseMove::EventID, &CHoldsMcAdapter::OnMarkersMove, this);
  if (position < 0 || position >= getCount()) return;
  const CPositionRecord &row = m_rows[static_cast<size_t>(position)];
  const int decimals = DecimalPlaces(row.Key.CommodityTickSize);

  SetColumnText(pItem, L"txt_hydm", row.Key.ContractCode);
  SetColumnText(pItem, L"txt_mmai", OrderSideText(row.Key.MatchSide, OrderCodeList::kPositions));
  SetColumnText(pItem, L"txt_sliang", IntegerText(row.PositionQty));
  SetColumnText(pItem, L"txt_kping", IntegerText(row.AvailableQty));
  SetColumnText(pItem, L"txt_zjs", PriceText(row.PreClose, decimals));
  // A mean of several fills can fall between two ticks, so it gets two more decimals than the
  // other prices.
  SetColumnText(pItem, L"txt_kcjj", PriceText(row.PositionPrice, decimals + 2));
  SetColumnText(pItem, L"txt_jsjg", PriceText(row.CalculatePrice, decimals));
  ShowProfit(pItem, L"txt_dsyk", NumberText(L"%.2f", row.MarkFloat), row.MarkFloat);
  SStringW floating = NumberText(L"%.2f", row.PositionProfit);
  // A tiny loss such as -0.004 rounds to "-0.00", so the sign is dropped from the text. The colour
  // still follows the unrounded value.
  if (floating == L"-0.00") floating = L"0.00";
  ShowProfit(pItem, L"txt_fdyk", floating, row.PositionProfit);
  SetColumnText(pItem, L"txt_bzjzy", NumberText(L"%.2f", row.MarginValue));
  SetColumnText(pItem, L"txt_bzhong", row.TradeCurrency);
  SetColumnText(pItem, L"txt_hymc", row.Key.ContractName);
  ShowMarkers(pItem, row.Key);
}

void CHoldsMcAdapter::ShowMarkers(SWindow *pItem, const CPositionKey &key) {
  bool profit = false, loss = false;
  // Uses find rather than the index operator, so drawing a row without rules adds no empty entry
  // to the map.
  auto rules = m_stopSettings.find(key);
  if (rules != m_stopSettings.end()) {
    for (const CStopSettingRecord &rule : rules->second) {
      profit = profit || rule.StopWin > 0;
      // A fixed stop price and a trailing loss both count as a stop-loss. One rule with StopWin
      // 3600 and another with FloatLoss 5 together give icons 0 and 2.
      loss = loss || rule.StopLoss > 0 || rule.FloatLoss > 0;
    }
  }
  // Icons of the skin "profit_loss": 0/1 stop-profit set or not, 2/3
  // stop-loss set or not.
  SetColumnIcon(pItem, L"img_profit", profit ? 0 : 1);
  SetColumnIcon(pItem, L"img_loss", loss ? 2 : 3);
}

void CHoldsMcAdapter::ShowProfit(SWindow *pItem, LPCWSTR name, const SStringW &text, double value) {
  SetColumnText(pItem, name, text);
  SetColumnAttribute(pItem, name, L"colorText", value >= 0 ? kProfitColour : kLossColour);
}

BOOL CHoldsMcAdapter::OnSort(int, SOUI::SHDSORTFLAG *, int) { return TRUE; }

void CHoldsMcAdapter::Rebuild() {
  std::vector<CPositionRecord> rows;
  // The row of each key, by the key in PositionList (not copied per record).
  auto keyLess = [](const CPositionKey *a, const CPositionKey *b) { return *a < *b; };
  // The map points at keys inside PositionList, so that list must not change while the loop runs.
  std::map<const CPositionKey *, size_t, decltype(keyLess)> rowOfKey(keyLess);
  for (const CPositionRecord &p : PositionList) {
    // The index offered is the one the next new row will get. When the key is already present,
    // emplace keeps the old entry and returns it, which leads to the row to merge into.
    auto [at, added] = rowOfKey.emplace(&p.Key, rows.size());
    if (!added) {
      MergeInto(rows[at->second], p);
      continue;
    }
    CPositionRecord row = p;
    // Turns the copy's per-lot amounts into totals, as MergeInto expects of a row. PositionList
    // keeps the per-lot values, so Rebuild can run again without multiplying twice.
    row.MarginValue *= row.PositionQty;
    row.FeeValue *= row.PositionQty;
    rows.push_back(std::move(row));
  }
  m_rows = std::move(rows);
}

void CHoldsMcAdapter::OnPositionUpdate(const PositionPush &push) {
  auto held = std::find_if(PositionList.begin(), PositionList.end(),
                           [&](const CPositionRecord &p) { return p.PositionNo == push.PositionNo; });
  if (held == PositionList.end()) {
    // A position the list does not hold that is already closed adds nothing.
    if (push.PositionQty < 1) return;
    CPositionRecord p;
    p.PositionNo = push.PositionNo;
    p.Key.ExchangeNo = push.ExchangeNo;
    p.Key.CommodityType = push.CommodityType;
    p.Key.CommodityNo = push.CommodityNo;
    p.Key.ContractNo = push.ContractNo;
    p.Key.MatchSide = push.Side;
    p.Key.ContractName = push.ContractName;
    p.Key.ContractCode = push.CommodityNo + push.ContractNo;
    // Takes the iterator insert returns, so that the shared update below fills in the new record's
    // figures just as it does for a known one.
    held = PositionList.insert(PositionList.end(), std::move(p));
  } else if (push.PositionQty < 1) {
    PositionList.erase(held);
    return;
  }
  // A known position keeps its number, effect, fee, trade time and texts.
  CPositionRecord &p = *held;
  p.Key.CommodityTickSize = push.CommodityTickSize;
  p.Key.ContractSize = ClampToInt32(push.ContractSize);
  p.PositionPrice = push.PositionPrice;
  p.PositionQty = push.PositionQty;
  p.AvailableQty = push.AvailableQty;
  p.CalculatePrice = push.CalculatePrice;
  p.PositionProfit = push.PositionFloat;
  p.CreateTime = push.CreateTime;
  p.TradeCurrency = push.TradeCurrency;
  // Stored as it comes; Rebuild multiplies it by the quantity.
  p.MarginValue = push.Deposit;
  p.PreClose = push.PreClose;
  p.MarkFloat = push.MarkPositionFloat;
}

void CHoldsMcAdapter::OnPositionFloat(const PositionFloat &push) {
  for (CPositionRecord &p : PositionList) {
    // The loop goes on after a match, so every record with this number is updated.
    if (p.PositionNo != push.PositionNo) continue;
    p.PositionProfit = push.PositionProfit;
    p.PreClose = push.PreClose;
    p.MarkFloat = push.MarkPositionFloat;
    p.CalculatePrice = push.CalculatePrice;
    LOG(INFO) << WideToAnsi(L"持仓浮盈推送 合约代码:") << WideToAnsi(p.Key.ContractCode.c_str())
              << WideToAnsi(L" 持仓价格:") << p.PositionPrice << WideToAnsi(L"计算价格:") << push.CalculatePrice
              << WideToAnsi(L" 持仓浮盈:") << push.PositionProfit;
  }
  Rebuild();
}

void CHoldsMcAdapter::ApplyStopProfitLoss(const rapidjson::Value &reply) {
  // Stands in for a missing "src", so the reader has a value to refer to.
  static const rapidjson::Value kNoSource;
  const rapidjson::Value *src = JsonMember(reply, "src");
  ReplyObjectReader source(src != nullptr ? *src : kNoSource);
  CPositionKey key;
  ReadStopKey(source, key);
  if (!source.Ok()) {
    LOG(ERROR) << "stop-profit/stop-loss reply not taken: \"src\": " << source.Failure();
    return;
  }
  // Rules are collected in a local list first, so a failed read leaves the stored ones as they
  // were.
  std::vector<CStopSettingRecord> rules;
  if (!ReadReplyElements(reply, "stop-profit/stop-loss", ReadStopSetting, rules)) return;
  // Rules switched off (State 0) do not count.
  std::erase_if(rules, [](const CStopSettingRecord &rule) { return rule.State == 0; });
  if (rules.empty()) {
    m_stopSettings.erase(key);
    return;
  }
  // The elements do not carry the position key, so each rule is given the one read from "src".
  for (CStopSettingRecord &rule : rules) rule.Key = key;
  m_stopSettings[key] = std::move(rules);
}

std::vector<CStopSettingRecord> CHoldsMcAdapter::GetStopSettingsOfContract(const SStringW &exchangeNo,
                                                                           int commodityType,
                                                                           const SStringW &commodityNo,
                                                                           const SStringW &contractNo) const {
  std::vector<CStopSettingRecord> found;
  for (const auto &[key, rules] : m_stopSettings) {
    // MatchSide is left out of the comparison, which is why rules of both sides are found. The
    // rules are returned as copies.
    if (key.ExchangeNo == exchangeNo && key.CommodityType == commodityType && key.CommodityNo == commodityNo &&
        key.ContractNo == contractNo)
      found.insert(found.end(), rules.begin(), rules.end());
  }
  return found;
}

void CHoldsMcAdapter::GetRow(int i, CPositionRecord &row) const {
  if (i >= 0 && i < static_cast<int>(m_rows.size())) row = m_rows[static_cast<size_t>(i)];
}

bool CHoldsMcAdapter::OnItemDbClick(SOUI::EventArgs *) { return true; }

bool CHoldsMcAdapter::OnMarkersHover(SOUI::EventArgs *e) {
  // The markers' area sits in a column window of the row's panel.
  auto *area = dynamic_cast<SWindow *>(e->sender);
  SWindow *column = area != nullptr ? area->GetParent() : nullptr;
  auto *panel = column != nullptr ? SOUI::sobj_cast<SOUI::SItemPanel>(column->GetParent()) : nullptr;
  if (panel == nullptr) return true;
  const LPARAM index = panel->GetItemIndex();
  if (index < 0 || index >= getCount()) return true;
  // Copied, so the arguments stay valid even if m_rows is replaced during the call.
  const CPositionKey key = m_rows[static_cast<size_t>(index)].Key;
  CPLTipsDlg::GetInstance()->ShowForPosition(key.ExchangeNo, key.CommodityType, key.CommodityNo, key.ContractNo,
                                             key.MatchSide, key.CommodityTickSize);
  return true;
}

bool CHoldsMcAdapter::OnMarkersLeave(SOUI::EventArgs *) {
  CPLTipsDlg::GetInstance()->Hide();
  return true;
}

bool CHoldsMcAdapter::OnMarkersMove(SOUI::EventArgs *) { return true; }
