/*
 * Turns a key press into clicks on the order controls. RunOrderHotKeys compares the key with the
 * user's settings and hands each match to Act, which fills in the board and pushes its sending
 * button, or pushes a cancel button. Controls are looked up by name at each press, and nothing is
 * kept between presses. The super keys work out their price before touching the board, so a
 * missing price leaves it as it was.
 */
#include "Window/OrderHotKeys.h"

#include "Common/MarketModel.h"
#include "Utils/DBManager.h"
#include "Utils/SysUtils.h"
#include "Utils/UserConfig.h"

#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SComboBase.h>
#include <soui/controls/SHotKeyCtrl.h>
#include <soui/controls/SListView.h>

#include <cstdint>

namespace {

enum class HotKeyAction { kBuy, kSell, kSuperBuy, kSuperSell, kCancelAll, kCancelLast };

// Pairs a settings getter with the action it starts. The getter is called at every key press, so
// changed settings count from the next press on.
struct HotKey {
  void (CUserConfig::*get)(uint16_t &key, uint16_t &modifiers) const;
  HotKeyAction action;
};

constexpr HotKey kHotKeys[] = {
    {&CUserConfig::GetBuyKey, HotKeyAction::kBuy},
    {&CUserConfig::GetSellKey, HotKeyAction::kSell},
    {&CUserConfig::GetBuySuperKey, HotKeyAction::kSuperBuy},
    {&CUserConfig::GetSellSuperKey, HotKeyAction::kSuperSell},
    {&CUserConfig::GetCancelAllKey, HotKeyAction::kCancelAll},
    {&CUserConfig::GetCancelLastKey, HotKeyAction::kCancelLast},
};

void Push(SOUI::SWindow &root, const wchar_t *name) {
  if (SOUI::SWindow *control = root.FindChildByName(name)) control->FireCommand();
}

// Sets the check rather than toggling it, so a repeated hot key leaves the control checked. The
// check comes before the command so that the handler finds the new state.
void CheckAndPush(SOUI::SWindow &root, const wchar_t *name) {
  SOUI::SWindow *control = root.FindChildByName(name);
  if (control == nullptr) return;
  if (auto *checkable = SOUI::sobj_cast<SOUI::SCheckableBase>(control))
    checkable->SetCheckState(TRUE);
  else
    control->SetCheck(TRUE);
  control->FireCommand();
}

// Finds the market entry by its text, so its place in the list does not matter; without such an
// entry the selection stays as it is.
void SelectMarketPrice(SOUI::SWindow &root, const wchar_t *comboName) {
  auto *combo = root.FindChildByName2<SOUI::SComboBase>(comboName);
  if (combo == nullptr) return;
  for (int i = 0; i < combo->GetCount(); ++i) {
    if (combo->GetLBText(i) == L"市价") {
      combo->SetCurSel(i);
      return;
    }
  }
}

// The board's order of one side: the auto-close box, or the side and open
// radios, then the price (the market mode, or a typed price) and the button
// that sends. The typed price goes in last, so that what the box's and the
// radios' own handlers reset on the board does not replace it.
void PushOrder(SOUI::SWindow &root, const OrderBoardControls &board, bool buy, const SOUI::SStringW *price) {
  const wchar_t *side = buy ? board.buy : board.sell;
  if (board.autoClose != nullptr) CheckAndPush(root, board.autoClose);
  if (board.orderButton != nullptr) {
    CheckAndPush(root, side);
    CheckAndPush(root, board.open);
  }
  if (price == nullptr) {
    SelectMarketPrice(root, board.priceMode);
  } else if (SOUI::SWindow *edit = root.FindChildByName(board.priceEdit)) {
    edit->SetWindowText(*price);
  }
  // Boards without an order button send with the side button itself, which is why the side is
  // pushed earlier only on a board that has one.
  Push(root, board.orderButton != nullptr ? board.orderButton : side);
}

// The best price of the other side plus the user's ticks, in the tick's
// format; false when the board's contract or that price is missing.
bool SuperPrice(SOUI::SWindow &root, const OrderBoardControls &board, bool buy, SOUI::SStringW *price) {
  // The edit's user data gives the contract id, the database turns that into exchange, commodity
  // and contract numbers, and these find the contract that holds the live quote.
  SOUI::SWindow *contractEdit = root.FindChildByName(board.contractEdit);
  CContractDetailRecord detail;
  if (contractEdit == nullptr ||
      !DBSelectContractDetailById(static_cast<int64_t>(contractEdit->GetUserData()), detail))
    return false;
  CContract *contract = FindContract(detail.m_exchangeNo.c_str(), detail.m_commodityNo.c_str(),
                                     detail.m_contractNo.c_str());
  if (contract == nullptr) return false;
  // A buy is priced from the sell levels and a sell from the buy levels; level 0 is read only
  // after the empty check.
  const auto &levels = buy ? contract->m_snapshot.applesell() : contract->m_snapshot.applebuy();
  if (levels.empty()) return false;
  const CUserConfig *config = CUserConfig::GetInstance();
  const int ticks = buy ? config->GetBuySuperPoint() : config->GetSellSuperPoint();
  const double tick = contract->m_info.m_commodity.m_tickSize;
  // The tick count is added with its sign for both sides: 3 ticks of 0.5 on a best price of 100
  // give 101.5, and -3 give 98.5.
  price->Format(OrderPriceFormat(tick).c_str(), levels.Get(0).price() + ticks * tick);
  return true;
}

void CancelLast(SOUI::SWindow &root) {
  auto *list = root.FindChildByName2<SOUI::SMCListView>(L"mclv_mycancelorder");
  SOUI::IMcAdapter *adapter = list != nullptr ? list->GetMcAdapter() : nullptr;
  // The last row is selected before the push so that it is the selection when the button's handler
  // runs. The adapter's count is checked first, since an empty list would give row -1.
  if (adapter != nullptr && adapter->getCount() > 0) list->SetSel(adapter->getCount() - 1, TRUE);
  Push(root, L"btn_cancel_cancelorder");
}

// False when the key is consumed.
bool Act(SOUI::SWindow &root, const OrderBoardControls &board, HotKeyAction action) {
  switch (action) {
    case HotKeyAction::kBuy:
    case HotKeyAction::kSell:
      PushOrder(root, board, action == HotKeyAction::kBuy, nullptr);
      return true;
    case HotKeyAction::kSuperBuy:
    case HotKeyAction::kSuperSell: {
      const bool buy = action == HotKeyAction::kSuperBuy;
      SOUI::SStringW price;
      if (!SuperPrice(root, board, buy, &price)) return false;
      PushOrder(root, board, buy, &price);
      return true;
    }
    case HotKeyAction::kCancelAll:
      Push(root, L"btn_cancel_allcancelorder");
      return true;
    case HotKeyAction::kCancelLast:
      CancelLast(root);
      return true;
  }
  return true;
}

}  // namespace

UINT HeldHotKeyModifiers() {
  UINT held = 0;
  // GetKeyState sets the high bit of its SHORT while a key is down, which makes the value
  // negative; the low bit is only the toggle state.
  if (GetKeyState(VK_SHIFT) < 0) held |= HOTKEYF_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) held |= HOTKEYF_CONTROL;
  if (GetKeyState(VK_MENU) < 0) held |= HOTKEYF_ALT;
  return held;
}

bool RunOrderHotKeys(SOUI::SWindow &root, const OrderBoardControls &board, UINT key, UINT modifiers) {
  const CUserConfig *config = CUserConfig::GetInstance();
  for (const HotKey &hotKey : kHotKeys) {
    uint16_t stored = 0;
    uint16_t storedModifiers = 0;
    (config->*hotKey.get)(stored, storedModifiers);
    // The modifiers must match exactly: a key stored with Ctrl (2) does not run while Ctrl and
    // Shift (3) are held.
    if (stored != key || storedModifiers != modifiers) continue;
    // A super key without a price ends the loop, so later matches do not run, while earlier ones
    // have already acted.
    if (!Act(root, board, hotKey.action)) return false;
  }
  return true;
}
