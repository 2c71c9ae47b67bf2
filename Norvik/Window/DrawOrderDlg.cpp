/*
 * Reads the order to draw from the palette's widgets on each call: the type from the checked
 * button, the method from a combo box and the quantity from an edit. OnChangeMode switches between
 * the simple and the advanced layout.
 */
#include "Window/DrawOrderDlg.h"

#include "Utils/WideNumber.h"

#include "soui/controls/SComboBase.h"

#include <cwchar>

namespace {

// The order type each button stands for.
struct OrderButton {
  const wchar_t *name;
  int type;
};
constexpr OrderButton kOrderButtons[] = {{L"buy", 1}, {L"sell", 2}, {L"ping", 3}, {L"fan", 4}};

// The height the advanced layout adds for the price row.
constexpr int kPriceRowHeight = 100;

}  // namespace

CDrawOrderDlg *CDrawOrderDlg::GetInstance() {
  static CDrawOrderDlg *palette = new CDrawOrderDlg;
  return palette;
}

// The button's widget name decides the type, so renaming one in the layout makes this return 0,
// the same as no checked tool.
int CDrawOrderDlg::GetOrderType() const {
  if (m_tool.Get() == nullptr) return 0;
  for (const OrderButton &button : kOrderButtons)
    if (std::wcscmp(m_tool.Get()->GetName(), button.name) == 0) return button.type;
  return 0;
}

int CDrawOrderDlg::GetMethod() const {
  auto *price = SOUI::sobj_cast<SOUI::SComboBase>(FindChildByName(L"cbv_price"));
  // Entry 0 is method 1; no selection (-1) gives 0, the same as a missing combo box.
  return price != nullptr ? price->GetCurSel() + 1 : 0;
}

int CDrawOrderDlg::GetQty() const {
  SOUI::SWindow *qty = FindChildByName(L"edt_qty");
  if (qty == nullptr) return 0;
  return WideToInt(qty->GetWindowText().c_str());
}

void CDrawOrderDlg::OnDestroy() {
  m_tool.Forget();
  SetMsgHandled(FALSE);
}

// The button's caption is the only record of the mode. A height of 300 becomes 400 and then 300
// again; any other caption leaves the size alone.
void CDrawOrderDlg::OnChangeMode() {
  SOUI::SWindow *change = FindChildByName(L"btn_change");
  int grow = 0;
  if (change->GetWindowText() == L"高级") {
    change->SetWindowText(L"简化");
    grow = kPriceRowHeight;
  } else if (change->GetWindowText() == L"简化") {
    change->SetWindowText(L"高级");
    grow = -kPriceRowHeight;
  }
  const SOUI::CRect rc = GetWindowRect();
  MoveWindow(rc.left, rc.top, rc.Width(), rc.Height() + grow);
}
