// The quantity and price controls of the quick, three-key and traditional
// boards: the pop-up panel of quantity buttons, the live price texts that
// follow the price mode (or show a typed price), and the price spins.
#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/DBManager.h"
#include "Utils/SysUtils.h"
#include "Utils/WideNumber.h"
#include "Window/BoardPrice.h"
#include "Window/MainDlg.h"
#include "controls/QuoteText.h"

#include <soui/controls/BasicEvents.h>
#include <soui/controls/SComboBox.h>

#include <cwchar>

namespace {

// One board's quantity and price controls; null where the board has none.
struct BoardControls {
  const wchar_t *contractEdit;
  const wchar_t *quantityEdit;
  const wchar_t *quantityPanel;
  const wchar_t *buttonPrefix;  // the quantity buttons are named prefix + 1..9
  const wchar_t *priceCombo;
  const wchar_t *priceEdit;  // the combo's edit part
  const wchar_t *priceTexts[3];
};

constexpr BoardControls kBoards[] = {
    {L"edt_quick_contract",
     L"edt_quick_quantity",
     L"lay_quick_hotkey",
     L"btn_quick_",
     L"cbv_quick_price",
     L"edt_quick_price",
     {L"txt_quick_mairu", L"txt_quick_maichu", nullptr}},
    {L"edt_three_contract",
     L"edt_three_quantity",
     L"lay_three_hotkey",
     L"btn_three_",
     L"cbv_three_price",
     L"edt_three_price",
     {L"txt_three_mairu", L"txt_three_maichu", L"txt_three_pingcang"}},
    {L"edt_tradition_contract",
     L"edt_tradition_quantity",
     L"lay_tradition_hotkey",
     L"btn_tradition_",
     L"cbv_tradition_price",
     L"edt_tradition_price",
     {nullptr, nullptr, nullptr}},
};

bool IsSender(const wchar_t *name, const wchar_t *sender) {
  return name != nullptr && sender != nullptr && std::wcscmp(name, sender) == 0;
}

// The board of a quantity edit, price combo or price edit part.
const BoardControls *BoardNamed(const wchar_t *sender) {
  for (const BoardControls &board : kBoards) {
    if (IsSender(board.quantityEdit, sender) || IsSender(board.priceCombo, sender) || IsSender(board.priceEdit, sender))
      return &board;
  }
  return nullptr;
}

// The board of a quantity button: its name is the board's prefix and a digit.
const BoardControls *BoardOfButton(const wchar_t *sender) {
  if (sender == nullptr) return nullptr;
  for (const BoardControls &board : kBoards) {
    const size_t prefix = std::wcslen(board.buttonPrefix);
    if (std::wcsncmp(sender, board.buttonPrefix, prefix) == 0) return &board;
  }
  return nullptr;
}

void ShowPanel(SOUI::SWindow *root, const SOUI::EventArgs *event, bool shown) {
  const BoardControls *board = BoardNamed(event->nameFrom);
  if (board == nullptr) return;
  if (SOUI::SWindow *panel = root->FindChildByName(board->quantityPanel)) panel->SetVisible(shown ? TRUE : FALSE);
}

// Whether `text` is one of the combo's items (a price mode, not a typed price).
bool IsItemText(SOUI::SComboBox *combo, const SOUI::SStringW &text) {
  for (int i = 0; i < combo->GetCount(); ++i) {
    if (combo->GetLBText(i) == text) return true;
  }
  return false;
}

// Whether the text holds a price mode anywhere in it.
bool NamesAMode(const SOUI::SStringW &text) {
  for (const wchar_t *mode : kPriceModeTexts) {
    if (std::wcsstr(text.c_str(), mode) != nullptr) return true;
  }
  return false;
}

}  // namespace

bool CMainDlg::OnBoardQuantitySetFocus(SOUI::EventArgs *event) {
  ShowPanel(this, event, true);
  return true;
}

bool CMainDlg::OnBoardQuantityKillFocus(SOUI::EventArgs *event) {
  ShowPanel(this, event, false);
  return true;
}

bool CMainDlg::OnQuantityButton(SOUI::EventArgs *event) {
  const BoardControls *board = BoardOfButton(event->nameFrom);
  auto *button = SOUI::sobj_cast<SOUI::SWindow>(event->sender);
  if (board == nullptr || button == nullptr) return true;
  SOUI::SWindow *quantity = FindChildByName(board->quantityEdit);
  if (quantity == nullptr) return true;
  SOUI::SStringW text;
  text.Format(L"%d", static_cast<int>(button->GetUserData()));
  quantity->SetWindowText(text);
  return true;
}

bool CMainDlg::OnBoardPriceEdit(SOUI::EventArgs *event) {
  auto *notify = SOUI::sobj_cast<SOUI::EventRENotify>(event);
  const BoardControls *board = BoardNamed(event->nameFrom);
  if (notify == nullptr || notify->iNotify != EN_CHANGE || board == nullptr) return true;
  // The edit part reports its change before its combo takes the text over.
  auto *combo = FindChildByName2<SOUI::SComboBox>(board->priceCombo);
  auto *edit = SOUI::sobj_cast<SOUI::SWindow>(event->sender);
  if (combo == nullptr || edit == nullptr) return true;
  const SOUI::SStringW typed = edit->GetWindowText();
  if (IsItemText(combo, typed)) return true;
  for (const wchar_t *name : board->priceTexts) {
    auto *text = name != nullptr ? FindChildByName2<CQuoteText>(name) : nullptr;
    if (text == nullptr) continue;
    text->ClearQuoteContract();
    text->SetWindowText(typed);
    text->Invalidate();
  }
  return true;
}

bool CMainDlg::OnBoardPriceMode(SOUI::EventArgs *event) {
  auto *changed = SOUI::sobj_cast<SOUI::EventCBSelChange>(event);
  const BoardControls *board = BoardNamed(event->nameFrom);
  if (changed == nullptr || changed->nCurSel < 0 || board == nullptr || board->priceTexts[0] == nullptr) return true;
  SOUI::SWindow *edit = FindChildByName(board->contractEdit);
  if (edit == nullptr) return true;
  CContractDetailRecord detail;
  if (!DBSelectContractDetailById(static_cast<int64_t>(edit->GetUserData()), detail)) return true;
  CContract *contract =
      FindContract(detail.m_exchangeNo.c_str(), detail.m_commodityNo.c_str(), detail.m_contractNo.c_str());
  if (contract != nullptr) BindBoardPriceTexts(board->priceCombo, contract);
  return true;
}

bool CMainDlg::OnPriceSpinUp(SOUI::EventArgs *event) {
  SpinBoardPrice(event->nameFrom, 1);
  return true;
}

bool CMainDlg::OnPriceSpinDown(SOUI::EventArgs *event) {
  SpinBoardPrice(event->nameFrom, -1);
  return true;
}

void CMainDlg::SpinBoardPrice(const wchar_t *comboName, int ticks) {
  const BoardControls *board = BoardNamed(comboName);
  if (board == nullptr || !IsSender(board->priceCombo, comboName)) return;
  SOUI::SWindow *edit = FindChildByName(board->contractEdit);
  auto *combo = FindChildByName2<SOUI::SComboBox>(board->priceCombo);
  if (edit == nullptr || combo == nullptr) return;
  CContractInfoRecord info;
  if (!DBSelectContractInfoById(static_cast<int64_t>(edit->GetUserData()), info)) return;
  const double tick = info.m_tickSize;

  const SOUI::SStringW text = combo->GetWindowText();
  double base = 0;
  if (NamesAMode(text)) {
    const CContract *contract =
        FindContract(info.m_exchangeNo.c_str(), info.m_commodityNo.c_str(), info.m_contractNo.c_str());
    if (contract != nullptr) base = contract->m_snapshot.qlastprice();  // 0 before the first quote
  } else {
    base = WideToDouble(text.c_str());
  }
  double price = base + ticks * tick;
  if (ticks < 0 && price <= 0) price = 0;

  SOUI::SStringW shown;
  shown.Format(OrderPriceFormat(tick).c_str(), price);
  combo->SetCurSel(-1);  // no mode chosen any more: a typed price
  combo->SetWindowText(shown);
}
