// The contract controls of the four order boards (quick, three-key,
// traditional, conditional): typing in the contract edit offers the
// commodities whose number holds the text, the drop-down button offers them
// all, a chosen commodity offers its contracts, and a chosen contract is
// shown in the active quote view, whose selection then loads it into the
// boards. An open list closes on Esc and on a press outside it, as a
// drop-down list does.
#include "Common/MarketModel.h"
#include "Utils/DBManager.h"
#include "Window/Adapter/ContractsMcAdapter.h"
#include "Window/MainDlg.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"

#include <soui/controls/BasicEvents.h>
#include <soui/controls/SListBox.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SRichEdit.h>

#include <cwchar>
#include <vector>

namespace {

// One board's contract controls.
struct ContractControls {
  // These names serve two purposes: they find the controls under the dialog, and BoardOf matches
  // them against an event's sender, so one handler can serve several boards.
  const wchar_t *edit;
  const wchar_t *dropDown;
  const wchar_t *commodities;
  const wchar_t *contracts;
};

constexpr ContractControls kContractControls[] = {
    {L"edt_quick_contract", L"btn_quick_dropdown", L"lstb_quick_category", L"lstb_quick_contract"},
    {L"edt_three_contract", L"btn_three_dropdown", L"lstb_three_category", L"lstb_three_contract"},
    {L"edt_tradition_contract", L"btn_tradition_dropdown", L"lstb_tradition_category", L"lstb_tradition_contract"},
    {L"edt_tjd_contract", L"btn_tjd_dropdown", L"lstb_tjd_category", L"lstb_tjd_contract"},
};

bool Is(const wchar_t *name, const wchar_t *sender) { return sender != nullptr && std::wcscmp(name, sender) == 0; }

// The board whose control fired the event; null for another sender.
const ContractControls *BoardOf(const SOUI::EventArgs *event) {
  // Four names are compared per board and the first match wins, so a control name must not occur
  // in two rows of the table.
  for (const ContractControls &board : kContractControls) {
    if (Is(board.edit, event->nameFrom) || Is(board.dropDown, event->nameFrom) ||
        Is(board.commodities, event->nameFrom) || Is(board.contracts, event->nameFrom))
      return &board;
  }
  return nullptr;
}

// Accepts null, so a lookup result can be passed in directly when the layout lacks the control.
void Hide(SOUI::SWindow *window) {
  if (window != nullptr) window->SetVisible(FALSE);
}

// The list must not be null. The selection is dropped along with the lines, so ChosenData finds
// nothing chosen until a new line is picked.
void Empty(SOUI::SListBox *list) {
  list->SetCurSel(-1);
  list->DeleteAll();
}

// The data of the chosen line of a list; false when none is chosen (the
// list was emptied).
bool ChosenData(SOUI::SWindow *root, const wchar_t *listName, LPARAM *data) {
  auto *list = root->FindChildByName2<SOUI::SListBox>(listName);
  if (list == nullptr || list->GetCurSel() < 0) return false;
  *data = list->GetItemData(list->GetCurSel());
  return true;
}

// The board's commodity and contract lists that are on the screen now.
std::vector<SOUI::SWindow *> ShownLists(SOUI::SWindow *root, const ContractControls &board) {
  std::vector<SOUI::SWindow *> shown;
  for (const wchar_t *name : {board.commodities, board.contracts}) {
    SOUI::SWindow *list = root->FindChildByName(name);
    // TRUE makes the check include the parents: a list left open on a board that is itself hidden
    // does not count as shown.
    if (list != nullptr && list->IsVisible(TRUE)) shown.push_back(list);
  }
  return shown;
}

bool Contains(SOUI::SWindow *window, const SOUI::CPoint &point) {
  return window != nullptr && window->GetWindowRect().PtInRect(point);
}

// Returns a copy of its own, because the trimmed characters belong to a local string that ends
// with this function.
std::wstring TrimmedText(SOUI::SWindow &window) {
  SOUI::SStringW text = window.GetWindowText();
  return text.Trim().c_str();
}

}  // namespace

// Compares the trimmed edit text with the loaded code exactly, case included. On a mismatch it
// reports the typed text and then puts the loaded code back, so a caller that gets false has to
// give up its action.
bool CMainDlg::BoardShowsCode(SOUI::SWindow &contractEdit, const std::wstring &loadedCode) {
  const std::wstring shown = TrimmedText(contractEdit);
  if (shown == loadedCode) return true;
  ShowReplyMessage((L"合约" + shown + L"未加载，请输入合约代码后按回车键确认").c_str());
  PutBackContractCode(contractEdit, loadedCode);
  return false;
}

void CMainDlg::PutBackContractCode(SOUI::SWindow &contractEdit, const std::wstring &code) {
  auto *edit = SOUI::sobj_cast<SOUI::SRichEdit>(&contractEdit);
  // With an event mask of 0 the edit sends no EN_CHANGE for the text set below. Otherwise
  // OnBoardContractChange would take it for typing and offer commodities. The previous mask is
  // restored straight afterwards.
  const DWORD mask = edit != nullptr ? edit->SetEventMask(0) : 0;
  contractEdit.SetWindowText(code.c_str());
  if (edit != nullptr) {
    edit->SetEventMask(mask);
    edit->SetSel(static_cast<DWORD>(-1));
  }
}

bool CMainDlg::OnBoardContractChange(SOUI::EventArgs *event) {
  auto *notify = SOUI::sobj_cast<SOUI::EventRENotify>(event);
  const ContractControls *board = BoardOf(event);
  if (notify == nullptr || notify->iNotify != EN_CHANGE || board == nullptr) return true;
  auto *commodities = FindChildByName2<SOUI::SListBox>(board->commodities);
  SOUI::SWindow *edit = FindChildByName(board->edit);
  // The contracts on offer belong to a commodity chosen earlier, which the new text may no longer
  // match.
  Hide(FindChildByName(board->contracts));
  if (commodities == nullptr || edit == nullptr) return true;
  Empty(commodities);
  SOUI::SStringW text = edit->GetWindowText();
  FillCommodityList(commodities, text.Trim());
  return true;
}

// Only the commodity list closes here. The contract list is left to a choice in it, a new text,
// the drop-down button, Esc or a press outside.
bool CMainDlg::OnBoardContractKillFocus(SOUI::EventArgs *event) {
  if (const ContractControls *board = BoardOf(event)) Hide(FindChildByName(board->commodities));
  return true;
}

bool CMainDlg::OnBoardDropDown(SOUI::EventArgs *event) {
  const ContractControls *board = BoardOf(event);
  if (board == nullptr) return true;
  Hide(FindChildByName(board->contracts));
  auto *commodities = FindChildByName2<SOUI::SListBox>(board->commodities);
  if (commodities == nullptr) return true;
  // The button works as a toggle: a second press while the commodities are open closes them and
  // leaves their lines alone.
  if (commodities->IsVisible()) {
    commodities->SetVisible(FALSE);
    return true;
  }
  Empty(commodities);
  FillCommodityList(commodities, L"");
  return true;
}

LRESULT CMainDlg::OnBoardListPress(UINT, WPARAM, LPARAM point) {
  // By default the press goes on to the control under it. It is marked handled only when it closes
  // a list, so that press does nothing else.
  SetMsgHandled(FALSE);
  const SOUI::CPoint at(GET_X_LPARAM(point), GET_Y_LPARAM(point));
  for (const ContractControls &board : kContractControls) {
    // A press on the board's own edit or button leaves its lists alone, since those controls'
    // handlers open and close them. Closing a list here would also use up the press before the
    // button could act on it.
    if (Contains(FindChildByName(board.edit), at) || Contains(FindChildByName(board.dropDown), at)) continue;
    for (SOUI::SWindow *list : ShownLists(this, board)) {
      // Each list is judged on its own: with both lists of a board open, a press in one still
      // closes the other.
      if (Contains(list, at)) continue;
      list->SetVisible(FALSE, TRUE);
      SetMsgHandled(TRUE);
    }
  }
  return 0;
}

// Esc closes the shown lists of all boards at once. With none open the key stays unhandled and
// keeps its usual effect.
LRESULT CMainDlg::OnBoardListKey(UINT, WPARAM key, LPARAM) {
  SetMsgHandled(FALSE);
  if (key != VK_ESCAPE) return 0;
  for (const ContractControls &board : kContractControls) {
    for (SOUI::SWindow *list : ShownLists(this, board)) {
      list->SetVisible(FALSE, TRUE);
      SetMsgHandled(TRUE);
    }
  }
  return 0;
}

bool CMainDlg::OnBoardCategorySelect(SOUI::EventArgs *event) {
  const ContractControls *board = BoardOf(event);
  LPARAM commodityId = 0;
  // The commodity id is read before any list is changed. A selection event without a chosen line
  // ends here.
  if (board == nullptr || !ChosenData(this, board->commodities, &commodityId)) return true;
  auto *contracts = FindChildByName2<SOUI::SListBox>(board->contracts);
  SOUI::SWindow *edit = FindChildByName(board->edit);
  if (contracts == nullptr || edit == nullptr) return true;
  edit->SetFocus();
  Empty(contracts);
  Hide(FindChildByName(board->commodities));
  std::vector<CContractRecord> rows;
  DBSelectContractsOfCommodity(static_cast<int64_t>(commodityId), rows);
  // Each line carries its contract's database id, which OnBoardContractSelect reads back through
  // ChosenData. The displayed code is not used for the lookup.
  for (const CContractRecord &row : rows)
    contracts->AddString(row.m_contractCode.c_str(), -1, static_cast<LPARAM>(row.m_id));
  ShowDropList(contracts, static_cast<int>(rows.size()));
  return true;
}

// Goes from the line's id to the database record, and from its exchange, commodity and contract
// numbers to the market tree's object. A failure at either step leaves the list closed and the
// active view unchanged.
bool CMainDlg::OnBoardContractSelect(SOUI::EventArgs *event) {
  const ContractControls *board = BoardOf(event);
  LPARAM contractId = 0;
  if (board == nullptr || !ChosenData(this, board->contracts, &contractId)) return true;
  Hide(FindChildByName(board->contracts));
  CContractDetailRecord detail;
  if (!DBSelectContractDetailById(static_cast<int64_t>(contractId), detail)) return true;
  CContract *contract =
      FindContract(detail.m_exchangeNo.c_str(), detail.m_commodityNo.c_str(), detail.m_contractNo.c_str());
  if (contract == nullptr) return true;
  // Without an active view this step is skipped, but the quote board below can still turn to the
  // exchange.
  if (ActiveQuoteView != nullptr) ActiveQuoteView->SelectContract(contract);

  // The quote board turns to the contract's exchange while it is shown.
  SOUI::SMCListView *quotes = nullptr;
  if (FindListAdapter<CContractsMcAdapter>(L"mclv_quotation", &quotes) == nullptr) return true;
  // Parents count here too, so a quote board on a hidden page keeps its current exchange.
  if (!quotes->IsVisible(TRUE)) return true;
  // The exchange number doubles as the radio's name. FireCommand then raises the tab's command as
  // a click would; an exchange without a tab changes nothing.
  if (SOUI::SWindow *exchangeTab = CheckRadio(detail.m_exchangeNo.c_str())) exchangeTab->FireCommand();
  return true;
}
