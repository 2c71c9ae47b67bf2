/*
 * Shows a draw order's values in edits and combo boxes and takes them back on confirmation. The
 * members hold the constructor's values until OnBtnOk has validated both price and hands; the spin
 * buttons change only the text of the price edit. Type and method are read after that, and a type
 * change from opening to closing looks up the account's positions to find the side.
 */
#include "Window/DrawOrderAttDlg.h"

#include "Utils/DrawOrderHands.h"
#include "Utils/SysUtils.h"
#include "Utils/TypedNumber.h"
#include "Utils/WideNumber.h"
#include "Window/Adapter/PositionList.h"
#include "Window/NMessageBox.h"

#include "soui/controls/SComboBox.h"

#include <climits>
#include <utility>
#include <vector>

using SOUI::SComboBox;
using SOUI::SStringW;
using SOUI::SWindow;

namespace {

constexpr wchar_t kTitle[] = L"画线下单";
// The third entry of cbv_type; the first two carry their type as data.
constexpr int kCloseEntry = 2;

SStringW PriceText(double price, double tickSize) {
  SStringW text;
  text.Format(OrderPriceFormat(tickSize).c_str(), price);
  return text;
}

}  // namespace

CDrawOrderAttDlg::CDrawOrderAttDlg(std::wstring contractKey, double tickSize, double price, int32_t type,
                                   int32_t hands, int32_t method)
    : CConfirmDialog(L"LAYOUT:XML_DRAWORDERATTWND"),
      m_contractKey(std::move(contractKey)),
      m_tickSize(tickSize),
      m_price(price),
      m_type(type),
      m_hands(hands),
      m_method(method) {}

BOOL CDrawOrderAttDlg::OnInitDialog(HWND, LPARAM) {
  if (SWindow *code = FindChildByName(L"txt_code")) code->SetWindowText(m_contractKey.c_str());
  if (SWindow *price = FindChildByName(L"edt_price")) price->SetWindowText(PriceText(m_price, m_tickSize));
  if (SWindow *hands = FindChildByName(L"edt_hands")) {
    SStringW text;
    text.Format(L"%d", m_hands);
    hands->SetWindowText(text);
  }
  if (auto *type = FindChildByName2<SComboBox>(L"cbv_type")) {
    // Types 1 and 2 sit at entries 0 and 1; the closing types 3 and 4 share entry 2.
    if (m_type == 1 || m_type == 2) type->SetCurSel(m_type - 1);
    if (m_type == 3 || m_type == 4) type->SetCurSel(kCloseEntry);
  }
  if (auto *method = FindChildByName2<SComboBox>(L"cbv_method")) {
    for (int i = 0; i < method->GetCount(); ++i) {
      // Matched by item data, not position, so the layout may order the methods freely. Without a
      // match the selection stays as it was.
      if (method->GetItemData(i) == m_method) {
        method->SetCurSel(i);
        break;
      }
    }
  }
  return TRUE;
}

// Starts from the edit's text, not m_price, so clicks add up and a typed price counts: "100" with
// a tick of 0.5 steps down to 99.5. m_price waits for OnBtnOk.
void CDrawOrderAttDlg::StepPrice(int direction) {
  SWindow *edit = FindChildByName(L"edt_price");
  if (edit == nullptr) return;
  const double price = WideToDouble(edit->GetWindowText().c_str());
  edit->SetWindowText(PriceText(price + direction * m_tickSize, m_tickSize));
}

// The loop has no break, so a later position overrides an earlier one: 'B' then 'S' gives 3. With
// no position the returned m_type leaves the order an opening one.
int32_t CDrawOrderAttDlg::CloseTypeFromPositions() {
  const std::vector<CPositionRecord> positions = FindPositionsOfKey(m_contractKey);
  if (positions.empty()) {
    ShowMessageBox(GetHwnd(), kTitle, L"指定合约没有持仓，不能平仓", MB_ICONWARNING);
    return m_type;
  }
  int32_t type = m_type;
  for (const CPositionRecord &position : positions) {
    if (position.Key.MatchSide == 'B') type = 4;
    if (position.Key.MatchSide == 'S') type = 3;
  }
  return type;
}

void CDrawOrderAttDlg::OnBtnOk() {
  // What is typed is what the line arms: a price that is no number or lies
  // between two ticks (the back end would refuse the order when the line
  // fires), or 0 or millions of hands, keep the dialog open with the
  // boards' message.
  double price = m_price;
  // `price` starts as m_price, so a layout without this edit keeps the old value; `hands` below
  // works the same way.
  if (SWindow *priceEdit = FindChildByName(L"edt_price")) {
    const TypedPrice read = ReadTickPrice(priceEdit->GetWindowText().c_str(), m_tickSize, &price);
    if (read != TypedPrice::kPrice) {
      ShowMessageBox(GetHwnd(), kTitle, TypedPriceRefusal(read, L"下单价格", m_tickSize).c_str(), MB_ICONWARNING);
      return;
    }
  }
  int hands = m_hands;
  if (SWindow *edit = FindChildByName(L"edt_hands")) {
    const TypedInt read = ReadTypedInt(edit->GetWindowText().c_str(), kDrawOrderMinHands, kDrawOrderMaxHands, &hands);
    if (read != TypedInt::kInside) {
      // The refusal text is chosen by a number: INT_MAX when the typed value is above the range, 0
      // for every other failure.
      ShowMessageBox(GetHwnd(), kTitle, DrawOrderHandsRefusal(read == TypedInt::kAbove ? INT_MAX : 0), MB_ICONWARNING);
      return;
    }
  }
  // Stored only now that both inputs have passed, so a refusal of the hands does not leave a new
  // price behind.
  m_price = price;
  m_hands = hands;
  if (auto *type = FindChildByName2<SComboBox>(L"cbv_type")) {
    const int entry = type->GetCurSel();
    if (entry == kCloseEntry) {
      // An order that already closes keeps its 3 or 4; only an opening one needs the positions to
      // learn its side.
      if (m_type == 1 || m_type == 2) m_type = CloseTypeFromPositions();
    } else if (entry >= 0) {
      // Entries 0 and 1 carry their type as item data. With nothing selected the index is negative
      // and m_type stays.
      m_type = static_cast<int32_t>(type->GetItemData(entry));
    }
  }
  if (auto *method = FindChildByName2<SComboBox>(L"cbv_method")) {
    if (method->GetCurSel() >= 0) m_method = static_cast<int32_t>(method->GetItemData(method->GetCurSel()));
  }
  OnOK();
}
