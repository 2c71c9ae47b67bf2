// The main window's keyboard: where a key goes (an open drop-down, the
// intelligent keyboard's and the lock screen's own keys, the intelligent
// keyboard after a click in the charts, the order hot keys or the board
// edits in the trade pane, then the navigation keys), the clicks that
// decide it, the intelligent keyboard's search panel and the boards'
// numeric quantity edits.
#include "Common/MarketModel.h"
#include "Utils/DBManager.h"
#include "Window/Adapter/ContractsMcAdapter.h"
#include "Window/MainDlg.h"
#include "Window/OrderHotKeys.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/SpinButtonEx.h"

#include <soui/controls/BasicEvents.h>
#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SComboBase.h>
#include <soui/controls/SDateTimePicker.h>
#include <soui/controls/SHotKeyCtrl.h>
#include <soui/controls/SListCtrl.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SRichEdit.h>
#include <soui/controls/SSpinButtonCtrl.h>
#include <soui/controls/SSplitWnd.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

namespace {

constexpr DWORD kTextChanged = 0x300;  // EN_CHANGE of a rich edit's notification

// Letters, digits and 0x61 to 0x7A (the keypad's 1 to 9 and operators, F1
// to F11) open the intelligent keyboard.
bool OpensIntelKeyboard(UINT key) {
  return (key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A) || (key >= 0x61 && key <= 0x7A);
}

std::wstring TrimSpaces(const std::wstring &text) {
  const size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return L"";
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

std::wstring TrimmedUpper(const std::wstring &text) {
  std::wstring upper = TrimSpaces(text);
  for (wchar_t &c : upper) c = static_cast<wchar_t>(std::towupper(c));
  return upper;
}

// The contract that a database row names, in the market tree; null when
// the tree lacks it.
CContract *TreeContract(const CContractDetailRecord &detail) {
  return FindContract(detail.m_exchangeNo.c_str(), detail.m_commodityNo.c_str(), detail.m_contractNo.c_str());
}

bool Contains(SOUI::SWindow *window, SOUI::CPoint point) {
  return window != nullptr && window->GetWindowRect().PtInRect(point);
}

bool ContainsWhileVisible(SOUI::SWindow *window, SOUI::CPoint point) {
  return window != nullptr && window->IsVisible(TRUE) && Contains(window, point);
}

// Whether the focused window is, or lies in, a control the trader types
// into: an edit, a combo box (its edit part, its spin), a spin, a date
// picker or a hot-key edit. Its keys are the control's, never hot keys.
bool TakesTyping(SOUI::SWindow *focus) {
  for (SOUI::SWindow *w = focus; w != nullptr; w = w->GetParent()) {
    if (SOUI::sobj_cast<SOUI::SRichEdit>(w) != nullptr || SOUI::sobj_cast<SOUI::SComboBase>(w) != nullptr ||
        SOUI::sobj_cast<SOUI::SSpinButtonCtrl>(w) != nullptr || SOUI::sobj_cast<SOUI::SSpinButtonEx>(w) != nullptr ||
        SOUI::sobj_cast<SOUI::SDateTimePicker>(w) != nullptr || SOUI::sobj_cast<SOUI::SHotKeyCtrl>(w) != nullptr)
      return true;
  }
  return false;
}

bool Within(SOUI::SWindow *window, SOUI::SWindow *container) {
  for (SOUI::SWindow *w = window; w != nullptr; w = w->GetParent())
    if (w == container) return true;
  return false;
}

// Whether the focused window, or one it lies in, has its drop-down open.
bool DropDownOpen(SOUI::SWindow *focus) {
  for (SOUI::SWindow *w = focus; w != nullptr; w = w->GetParent()) {
    if (auto *combo = SOUI::sobj_cast<SOUI::SComboBase>(w); combo != nullptr && combo->IsDropdown()) return true;
    if (auto *picker = SOUI::sobj_cast<SOUI::SDateTimePicker>(w); picker != nullptr && picker->IsDropdown()) return true;
  }
  return false;
}

}  // namespace

void CMainDlg::OnWindowKeyDown(UINT key, UINT, UINT) {
  // The key goes on to the focused control unless a step keeps it.
  SetMsgHandled(FALSE);
  // The conditional board has no hot keys, but its contract edit takes a
  // code on Enter as the other boards' edits do.
  SOUI::SWindow *conditionalContract = FindChildByName(L"edt_tjd_contract");
  if (key == VK_RETURN && conditionalContract != nullptr && conditionalContract->IsFocused()) {
    LookUpBoardContract(*conditionalContract);
    SetMsgHandled(TRUE);
    return;
  }
  SOUI::SWindow *focus = GetFocus();
  // Esc closes the open drop-down, and does nothing else.
  if (key == VK_ESCAPE && DropDownOpen(focus)) return;
  if (FieldKey(key)) {
    SetMsgHandled(TRUE);
    return;
  }
  const bool typing = TakesTyping(focus);
  if (LastClickInCharts()) {
    // The last click decides: a control of the trade pane that kept the
    // focus through a click on a chart gets none of the letters typed next.
    if (HeldHotKeyModifiers() == 0 && OpensIntelKeyboard(key)) OpenIntelKeyboard();
  } else if (const OrderBoardControls *board = ShownOrderBoard(*this)) {
    const bool inBoardEdit = focus != nullptr && (focus == FindChildByName(board->contractEdit) ||
                                                  focus == FindChildByName(board->quantityEdit) ||
                                                  focus == FindChildByName(board->priceEdit));
    if (inBoardEdit && key == VK_RETURN) {
      if (focus != FindChildByName(board->contractEdit) || !LookUpBoardContract(*focus)) {
        SetMsgHandled(TRUE);
        return;
      }
    } else if (!typing && !RunOrderHotKeys(*this, *board, key, HeldHotKeyModifiers())) {
      SetMsgHandled(TRUE);
      return;
    }
  }
  if (!Navigate(key)) SetMsgHandled(TRUE);
}

bool CMainDlg::FieldKey(UINT key) {
  SOUI::SWindow *focus = GetFocus();
  if (key == VK_RETURN && focus != nullptr && focus == FindChildByName(L"edt_password")) {
    ClickButton(L"btn_unlock");
    return true;
  }
  SOUI::SWindow *layer = FindChildByName(L"lay_intel_keyboard");
  auto *results = FindChildByName2<SOUI::SListCtrl>(L"lc_contracts");
  if (layer == nullptr || results == nullptr || !layer->IsVisible(TRUE) || !Within(focus, layer)) return false;
  const int count = results->GetItemCount();
  const int selected = results->GetSelectedItem();
  switch (key) {
    case VK_DOWN:
    case VK_UP:
      if (count > 0) results->SetSelectedItem(key == VK_DOWN ? std::min(selected + 1, count - 1) : std::max(selected - 1, 0));
      return true;
    case VK_RETURN: {
      // The selected match, or the only one.
      const int row = selected >= 0 ? selected : (count == 1 ? 0 : -1);
      if (row >= 0) ChooseContract(static_cast<int64_t>(results->GetItemData(row)));
      return true;
    }
    case VK_ESCAPE:
      layer->SetVisible(FALSE, TRUE);
      return true;
    default:
      return false;
  }
}

bool CMainDlg::LastClickInCharts() {
  auto *split = FindChildByName2<SOUI::SSplitWnd>(L"spr_main");
  SOUI::SWindow *charts = split != nullptr ? split->GetPane(0) : nullptr;
  return charts != nullptr && charts->IsVisible(TRUE) && Contains(charts, m_ptLastClick);
}

void CMainDlg::OpenIntelKeyboard() {
  SOUI::SWindow *layer = FindChildByName(L"lay_intel_keyboard");
  SOUI::SWindow *search = FindChildByName(L"edt_contract");
  if (layer == nullptr || search == nullptr) return;
  // Each opening is a new search: the key that opens it is its first
  // character.
  if (!layer->IsVisible(TRUE)) search->SetWindowText(L"");
  layer->SetVisible(TRUE, TRUE);
  search->SetFocus();
}

bool CMainDlg::LookUpBoardContract(SOUI::SWindow &edit) {
  CContractDetailRecord detail;
  const std::wstring typed = TrimSpaces(edit.GetWindowText().c_str());
  if (!DBSelectContractDetailByCode(typed, detail)) {
    // The board keeps its contract: the edit shows it again, so the buttons
    // and the code in view agree.
    ShowReplyMessage((L"合约不存在:" + typed).c_str());
    CContractDetailRecord loaded;
    PutBackContractCode(edit, DBSelectContractDetailById(static_cast<int64_t>(edit.GetUserData()), loaded)
                                  ? loaded.m_contractCode
                                  : std::wstring());
    return false;
  }
  SOUI::SQuoteView *view = ActiveQuoteView;
  if (view == nullptr) return false;
  if (CContract *contract = TreeContract(detail)) view->SelectContract(contract);
  auto *board = view->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
  if (board == nullptr || dynamic_cast<CContractsMcAdapter *>(board->GetMcAdapter()) == nullptr) return false;
  if (!board->IsVisible(TRUE)) return true;
  SOUI::SWindow *exchangeTab = FindChildByName(detail.m_exchangeNo.c_str());
  if (exchangeTab == nullptr) return false;
  if (auto *checkable = SOUI::sobj_cast<SOUI::SCheckableBase>(exchangeTab)) checkable->SetCheckState(TRUE);
  exchangeTab->FireCommand();
  return true;
}

bool CMainDlg::Navigate(UINT key) {
  SOUI::SQuoteView *view = ActiveQuoteView;
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
      if (view != nullptr) view->MoveKlineCursor(key == VK_RIGHT);
      return true;
    case VK_UP:
      ClickButton(L"btn_enlarge");
      return true;
    case VK_DOWN:
      ClickButton(L"btn_narrow");
      return true;
    case VK_ESCAPE:
      // The crosshair first: the page stays.
      if (view != nullptr && view->CloseKlineCrosshair()) return true;
      ClickButton(L"btn_back");
      return true;
    case VK_RETURN:
      break;
    default:
      return true;
  }
  auto *results = FindChildByName2<SOUI::SListCtrl>(L"lc_contracts");
  if (results != nullptr && results->IsVisible(TRUE) && results->IsFocused()) {
    const int row = results->GetSelectedItem();
    return row >= 0 && ChooseContract(static_cast<int64_t>(results->GetItemData(row)));
  }
  if (view == nullptr || view->GetViewTab() != 0) return true;
  auto *board = view->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
  if (board == nullptr || !board->IsFocused() || board->GetSel() < 0) return false;
  view->ShowView(SOUI::SQuoteView::kModeTimeShare);
  return true;
}

bool CMainDlg::ChooseContract(int64_t contractId) {
  CContractDetailRecord detail;
  if (!DBSelectContractDetailById(contractId, detail)) return false;
  if (SOUI::SQuoteView *view = ActiveQuoteView) view->SelectContract(TreeContract(detail));
  if (SOUI::SWindow *layer = FindChildByName(L"lay_intel_keyboard")) layer->SetVisible(FALSE, TRUE);
  return true;
}

void CMainDlg::OnWindowLButtonDown(UINT, SOUI::CPoint point) {
  if (const OrderBoardControls *board = ShownOrderBoard(*this)) {
    const wchar_t *edits[] = {board->contractEdit, board->quantityEdit, board->priceEdit};
    bool keepsFocus = ContainsWhileVisible(FindChildByName(board->hotKeyLayer), point) ||
                      ContainsWhileVisible(FindChildByName(board->categoryList), point) ||
                      ContainsWhileVisible(FindChildByName(board->contractList), point);
    for (const wchar_t *name : edits) keepsFocus = keepsFocus || Contains(FindChildByName(name), point);
    if (!keepsFocus) {
      for (const wchar_t *name : edits) {
        SOUI::SWindow *edit = FindChildByName(name);
        if (edit != nullptr && edit->IsFocused()) edit->KillFocus();
      }
    }
  }
  m_ptLastClick = point;
  SetMsgHandled(FALSE);
}

bool CMainDlg::OnIntelKeyboard(SOUI::EventArgs *event) {
  auto *press = SOUI::sobj_cast<SOUI::EventLButtonDown>(event);
  SOUI::SWindow *panel = FindChildByName(L"fmw_keyboard");
  if (press == nullptr || panel == nullptr) return false;
  // The panel's right and bottom edges count as inside.
  const SOUI::CRect rc = panel->GetClientRect();
  const SOUI::CPoint pt = press->pt;
  if (pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom) return false;
  if (SOUI::SWindow *layer = FindChildByName(L"lay_intel_keyboard")) layer->SetVisible(FALSE, TRUE);
  return true;
}

bool CMainDlg::OnKeyboardClose(SOUI::EventArgs *) {
  if (SOUI::SWindow *layer = FindChildByName(L"lay_intel_keyboard")) layer->SetVisible(FALSE, TRUE);
  return true;
}

bool CMainDlg::OnContractSearchChange(SOUI::EventArgs *event) {
  auto *change = SOUI::sobj_cast<SOUI::EventRENotify>(event);
  auto *search = FindChildByName(L"edt_contract");
  auto *results = FindChildByName2<SOUI::SListCtrl>(L"lc_contracts");
  if (change == nullptr || change->iNotify != kTextChanged || search == nullptr || results == nullptr) return false;
  const std::wstring text = TrimmedUpper(search->GetWindowText().c_str());
  if (text.empty()) return true;  // the list keeps its rows
  std::vector<CContractRecord> found;
  DBSearchContracts(text, found);
  results->DeleteAllItems();
  for (const CContractRecord &contract : found) {
    const int row = results->InsertItem(results->GetItemCount(), L"");
    results->SetItemData(row, static_cast<DWORD_PTR>(contract.m_id));
    results->SetSubItemText(row, 1, contract.m_contractCode.c_str());
    results->SetSubItemText(row, 2, contract.m_contractName.c_str());
  }
  return true;
}

bool CMainDlg::OnContractListItem(SOUI::EventArgs *event) {
  auto *click = SOUI::sobj_cast<SOUI::EventLCDbClick>(event);
  auto *results = FindChildByName2<SOUI::SListCtrl>(L"lc_contracts");
  if (click == nullptr || results == nullptr || click->nCurSel < 0) return false;
  return ChooseContract(static_cast<int64_t>(results->GetItemData(click->nCurSel)));
}

bool CMainDlg::OnBoardQuantityChange(SOUI::EventArgs *event) {
  auto *change = SOUI::sobj_cast<SOUI::EventRENotify>(event);
  auto *edit = SOUI::sobj_cast<SOUI::SRichEdit>(event->sender);
  if (change == nullptr || change->iNotify != kTextChanged || edit == nullptr) return false;
  const std::wstring text = TrimSpaces(edit->GetWindowText().c_str());
  if (text.empty() || (text.back() >= L'0' && text.back() <= L'9')) return true;
  edit->SetWindowText(text.substr(0, text.size() - 1).c_str());
  edit->SetSel(-1);
  return true;
}
