/*
 * Drives the quote panel beside a chart. SetContract blanks the texts, stores the record, looks up
 * its contract and then attaches the fills list, the quote cells and the panel's own fill
 * subscription to it. Later fills arrive in OnDetail and go through AddDetailRow into the fixed
 * grid, whose window texts are the only store of the older fills. The level menu works apart from
 * this and only shows or hides rows.
 */
#include "chart/ChartInfoView.h"

#include <soui/SScreen.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SMenuEx.h>

#include <cwchar>

#include "Common/MarketModel.h"
#include "Utils/Encoding.h"
#include "Utils/SysUtils.h"
#include "Window/Adapter/DealDetailMcAdapter.h"
#include "controls/QuoteText.h"

namespace SOUI {

namespace {

constexpr int kLevels = 10;
// The level menu's items and the depth each one shows.
constexpr int kMenuOneLevel = 100;
constexpr int kMenuFiveLevels = 101;
constexpr int kMenuTenLevels = 102;

// The four texts of a level row, with the level in place of %d.
constexpr const wchar_t *kLevelCells[] = {L"txt_sell_price_%d", L"txt_sell_count_%d", L"txt_buy_price_%d",
                                          L"txt_buy_count_%d"};
constexpr const wchar_t *kDayFigures[] = {L"txt_zuixin",  L"txt_zhangdie", L"txt_fudu",   L"txt_zongshou",
                                          L"txt_xianshou", L"txt_chicang", L"txt_junjia", L"txt_zuojie",
                                          L"txt_kaipan",  L"txt_zuigao",   L"txt_zuidi",  L"txt_cangcha"};
constexpr const wchar_t *kGridColumns[] = {L"txt_detail_time", L"txt_detail_price", L"txt_detail_volume",
                                           L"txt_detail_filledvolume"};
constexpr const wchar_t kNoValue[] = L"--";

// The pattern is used as the format string, so it must hold exactly one %d: "txt_buy_price_%d"
// with 3 gives "txt_buy_price_3".
SStringW Numbered(const wchar_t *pattern, int n) {
  SStringW name;
  name.Format(pattern, n);
  return name;
}

// Calls `visit` with every level text and day figure that exists.
template <class Visit>
void ForEachQuoteCell(SWindow &panel, Visit visit) {
  // Hidden levels are visited too, so they already hold the current contract's values when the
  // menu brings them back.
  for (int n = 1; n <= kLevels; ++n)
    for (const wchar_t *pattern : kLevelCells)
      if (SWindow *cell = panel.FindChildByName(Numbered(pattern, n))) visit(*cell);
  for (const wchar_t *name : kDayFigures)
    if (SWindow *cell = panel.FindChildByName(name)) visit(*cell);
}

// The grid's price colours: settled against the previous settlement price,
// brighter in the newest row.
const wchar_t *GridPriceColour(double price, double preSettle, bool newest) {
  // A price equal to the settlement is white in both cases. With a settlement of 0, which
  // AddDetailRow passes when there is no contract, any positive price counts as risen.
  if (price > preSettle) return newest ? L"#FF3C3C" : L"#FF0000";
  if (price < preSettle) return newest ? L"#00DC00" : L"#00FF00";
  return L"#FFFFFF";
}

}  // namespace

BOOL SChartInfoView::CreateChildren(pugi::xml_node xmlNode) {
  // The base call builds the children, so the button can be found only after it.
  if (!SScrollView::CreateChildren(xmlNode)) return FALSE;
  if (SWindow *button = FindChildByName(L"btn_pos"))
    button->GetEventSet()->subscribeEvent(EventCmd::EventID, Subscriber(&SChartInfoView::OnPosButton, this));
  return TRUE;
}

// ---- contract

void SChartInfoView::SetContract(CContractInfo info) {
  // Blanking comes before attaching: a cell shows its contract's snapshot as soon as it is
  // attached, and blanking later would wipe that out.
  ForEachQuoteCell(*this, [](SWindow &cell) { cell.SetWindowText(kNoValue); });
  for (int row = 1; row <= kGridRows; ++row)
    for (const wchar_t *column : kGridColumns)
      if (SWindow *cell = GridCell(column, row)) cell->SetWindowText(L"");

  m_contractInfo = info;
  if (SWindow *title = FindChildByName(L"txt_contract")) {
    SStringW text;
    text.Format(L"%s(%s)", m_contractInfo.m_contractName.c_str(), m_contractInfo.m_contractCode.c_str());
    title->SetWindowText(text);
  }
  // Set before the steps below, since both Follow methods and the choice of detail subscription
  // read this pointer.
  m_pContract = FindContractOf(m_contractInfo);

  FollowWithFillsList();
  FollowWithCells();
  if (m_pContract != nullptr)
    SetDetailContract(m_pContract);
  else
    ClearDetailContract();
}

void SChartInfoView::FollowWithFillsList() {
  auto *list = FindChildByName2<SMCListView>(L"mclv_dealDetail");
  if (list == nullptr) return;
  auto *fills = dynamic_cast<CDealDetailMcAdapter *>(list->GetAdapter());
  // Taken for the first contract, or when the list holds another kind of adapter; later contracts
  // reuse the same one.
  if (fills == nullptr) {
    fills = new CDealDetailMcAdapter();
    list->SetAdapter(fills);
    fills->Release();  // the list holds it
  }
  // With no shown contract the list empties and follows nothing.
  fills->ClearQuoteContract();
  fills->SetQuoteContract(m_pContract);
  fills->ClearDetailContract();
  fills->SetDetailContract(m_pContract);
  // Comes last, so that the list rebuilds from the new contract and not from a half-changed
  // adapter.
  fills->notifyDataSetInvalidated();
}

// The tick size comes from the market tree's contract when there is one, else from the record, so
// the decimals are set even for a contract the tree lacks.
void SChartInfoView::FollowWithCells() {
  const double tick = m_pContract != nullptr ? m_pContract->m_info.m_commodity.m_tickSize
                                             : m_contractInfo.m_commodity.m_tickSize;
  SStringW decimals;
  decimals.Format(L"%d", DecimalPlaces(tick));
  ForEachQuoteCell(*this, [&](SWindow &window) {
    auto *cell = sobj_cast<CQuoteText>(&window);
    if (cell == nullptr) return;
    // Set before the contract is attached, because attaching already formats the snapshot's
    // prices.
    cell->SetAttribute(L"tksize", decimals);
    // Following a contract shows its snapshot at once; without one the
    // cell leaves the previous contract and keeps "--".
    if (m_pContract != nullptr)
      cell->SetQuoteContract(m_pContract);
    else
      cell->ClearQuoteContract();
  });
}

// ---- level menu

bool SChartInfoView::OnPosButton(EventArgs *evt) {
  auto *button = sobj_cast<SWindow>(evt->sender);
  if (button == nullptr) return false;
  // The rectangle is relative to the host window while the menu wants screen coordinates. A button
  // with left 200 and bottom 50, in a host whose client area starts at (100, 80), opens the menu
  // at (300, 130).
  const CRect rc = button->GetWindowRect();
  POINT at{rc.left, rc.bottom};
  ClientToScreen(GetHostHwnd(), &at);

  SMenuEx menu;
  if (!menu.LoadMenu(L"SMENUEX:menu_pos")) return true;
  // TPM_RETURNCMD makes the call return the chosen item's id, so the choice is handled right here
  // and not through a command message.
  switch (static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, GetHostHwnd()))) {
    case kMenuOneLevel:
      ShowLevels(1);
      break;
    case kMenuFiveLevels:
      ShowLevels(5);
      break;
    case kMenuTenLevels:
      ShowLevels(kLevels);
      break;
    default:  // dismissed
      break;
  }
  return true;
}

// Starts at 2, so level 1 is left alone. Each row is set either way, which lets a larger depth
// undo a smaller one: depth 5 shows rows 2 to 5 and hides 6 to 10.
void SChartInfoView::ShowLevels(int depth) {
  for (int n = 2; n <= kLevels; ++n)
    for (const wchar_t *pattern : {L"lay_pos%d_sell", L"lay_pos%d_buy"})
      if (SWindow *row = FindChildByName(Numbered(pattern, n))) row->SetVisible(n <= depth ? TRUE : FALSE, FALSE);
}

// ---- fixed grid

void SChartInfoView::OnDetail(const quote::QuoteFilledData &detail) {
  AddDetailRow(Utf8ToWide(detail.updatetime()).c_str(), detail.lastprice(), detail.volume(), detail.filledvolume(),
               m_contractInfo.m_commodity.m_tickSize);
}

// The row number follows the column name directly, without an underscore: "txt_detail_time" and 28
// give "txt_detail_time28".
SWindow *SChartInfoView::GridCell(const wchar_t *column, int row) const {
  SStringW name;
  name.Format(L"%s%d", column, row);
  return FindChildByName(name);
}

// The rows shift from the top down, each reading the one below before that one is overwritten; the
// other direction would spread row 28's texts over the whole grid.
void SChartInfoView::AddDetailRow(const SStringW &time, double price, double volume, double filledVolume,
                                  double tickSize) {
  // Zero also marks an empty row during the shift below, so a fill at 0 could not be told from no
  // fill.
  if (price == 0) return;
  const std::wstring format = PriceFormatFromTick(tickSize);
  // Read once per fill and applied to the whole grid, so older rows are recoloured when the
  // settlement price changes.
  const double preSettle = m_pContract != nullptr ? m_pContract->m_snapshot.qpresettleprice() : 0;
  auto textOf = [this](const wchar_t *column, int row) {
    SWindow *cell = GridCell(column, row);
    return cell != nullptr ? cell->GetWindowText() : SStringW();
  };
  auto set = [this](const wchar_t *column, int row, const SStringW &text) {
    if (SWindow *cell = GridCell(column, row)) cell->SetWindowText(text);
  };

  // Row 28 is written afresh below, so only rows 1 to 27 take their
  // neighbour's texts.
  for (int row = 1; row < kGridRows; ++row) {
    set(L"txt_detail_time", row, textOf(L"txt_detail_time", row + 1));
    // The price cannot simply be copied, because its colour depends on the row. With a settlement
    // of 70, a fill at 71.25 is #FF3C3C in row 28 and turns #FF0000 when the next fill moves it to
    // row 27.
    if (SWindow *cell = GridCell(L"txt_detail_price", row)) {
      const double moved = std::wcstod(textOf(L"txt_detail_price", row + 1).c_str(), nullptr);
      SStringW text;
      // An empty text parses as 0 and stays empty, so unused rows do not show a formatted zero.
      if (moved != 0) text.Format(format.c_str(), moved);
      cell->SetWindowText(text);
      cell->SetAttribute(L"colorText", GridPriceColour(moved, preSettle, false));
    }
    set(L"txt_detail_volume", row, textOf(L"txt_detail_volume", row + 1));
    set(L"txt_detail_filledvolume", row, textOf(L"txt_detail_filledvolume", row + 1));
  }

  SStringW text = time;
  text.Trim();
  set(L"txt_detail_time", kGridRows, text);
  // Written only after the shift, which still needed this row's former price for row 27.
  if (SWindow *cell = GridCell(L"txt_detail_price", kGridRows)) {
    text.Format(format.c_str(), price);
    cell->SetWindowText(text);
    cell->SetAttribute(L"colorText", GridPriceColour(price, preSettle, true));
  }
  // %g drops trailing zeros: 3.0 shows as "3" and 2.5 as "2.5".
  text.Format(L"%g", volume);
  set(L"txt_detail_volume", kGridRows, text);
  text.Format(L"%g", filledVolume);
  set(L"txt_detail_filledvolume", kGridRows, text);
}

}  // namespace SOUI
