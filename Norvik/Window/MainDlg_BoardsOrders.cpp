// The order actions of the quick, three-key and traditional boards: each
// checks the trade session, reads the board's contract, quantity and price
// mode, confirms and submits (MainDlg_OrderEntry.cpp).
//
// The boards differ in the order they read their inputs: the quick board
// and the three-key close read the quantity first, the three-key buy and
// sell and the traditional board the price first, so that an action with
// both a bad quantity and no quote says something on the former and
// nothing on the latter.
#include "Common/MarketModel.h"
#include "Common/TradeTCPApi.h"
#include "Utils/DBManager.h"
#include "Utils/Encoding.h"
#include "Utils/WideNumber.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/Adapter/PositionList.h"
#include "Window/MainDlg.h"

#include <soui/controls/SListView.h>

#include <glog/logging.h>

#include <vector>

namespace {

constexpr int kAutomaticEffect = 'N';  // shown in the confirmation only

struct RadioCode {
  const wchar_t *radio;
  int code;
};

// The code of the first checked radio of a pair; 0 when neither is checked
// (or the layout lacks them).
int CheckedCode(SOUI::SWindow *root, const RadioCode (&pair)[2]) {
  for (const RadioCode &choice : pair) {
    SOUI::SWindow *radio = root->FindChildByName(choice.radio);
    if (radio != nullptr && radio->IsChecked()) return choice.code;
  }
  return 0;
}

constexpr RadioCode kQuickEffect[] = {{L"rdo_quick_open", 'O'}, {L"rdo_quick_close", 'C'}};
constexpr RadioCode kTraditionSide[] = {{L"rdo_tradition_buy", 'B'}, {L"rdo_tradition_sell", 'S'}};
constexpr RadioCode kTraditionEffect[] = {{L"rdo_tradition_open", 'O'}, {L"rdo_tradition_close", 'C'}};

}  // namespace

bool CMainDlg::CheckTradeSession() {
  const CTradeTCPApi *session = CTradeTCPApi::getSingletonPtr();
  if (session != nullptr && session->IsLoggedIn()) return true;
  ShowReplyMessage(L"交易服务器未连接，请稍后重试！");
  return false;
}

CContract *CMainDlg::BoardContract(SOUI::SWindow *contractEdit) {
  const auto contractId = static_cast<int64_t>(contractEdit->GetUserData());
  CContractDetailRecord detail;
  if (!DBSelectContractDetailById(contractId, detail)) {
    LOG(ERROR) << WideToAnsi(L"数据库没有查到该合约信息:") << contractId;
    return nullptr;
  }
  // The market tree is loaded from the same database; a contract it lacks
  // ends the action like a missing control.
  return FindContract(detail.m_exchangeNo.c_str(), detail.m_commodityNo.c_str(), detail.m_contractNo.c_str());
}

CContract *CMainDlg::BoardOrderContract(SOUI::SWindow *contractEdit) {
  CContract *contract = BoardContract(contractEdit);
  if (contract == nullptr || !BoardShowsCode(*contractEdit, contract->m_info.m_contractCode.c_str())) return nullptr;
  return contract;
}

bool CMainDlg::TakeBoardQuantity(const wchar_t *quantityEdit, int *quantity) {
  SOUI::SWindow *edit = FindChildByName(quantityEdit);
  if (edit == nullptr) return false;
  *quantity = WideToInt(edit->GetWindowText().c_str());
  if (*quantity >= 1) return true;
  ShowReplyMessage(L"下单数量不能小于1");
  return false;
}

bool CMainDlg::TakeComboPrice(const CContract &contract, int side, const wchar_t *priceCombo, double *price,
                              int *orderType) {
  SOUI::SWindow *combo = FindChildByName(priceCombo);
  if (combo == nullptr) return false;
  return TakeBoardPrice(contract, side, combo->GetWindowText().c_str(), price, orderType);
}

void CMainDlg::ConfirmAndSubmit(const CContract &contract, int side, int effect, int orderType, int quantity,
                                double price) {
  if (ConfirmOrder(contract, side, effect, orderType, quantity, price))
    SubmitOrder(contract, side, effect, orderType, quantity, price);
}

bool CMainDlg::OnQuickBuy(SOUI::EventArgs *) {
  QuickOrder('B');
  return true;
}

bool CMainDlg::OnQuickSell(SOUI::EventArgs *) {
  QuickOrder('S');
  return true;
}

void CMainDlg::QuickOrder(int side) {
  if (!CheckTradeSession()) return;
  SOUI::SWindow *edit = FindChildByName(L"edt_quick_contract");
  if (edit == nullptr) return;
  CContract *contract = BoardOrderContract(edit);
  if (contract == nullptr) return;
  int quantity = 0;
  if (!TakeBoardQuantity(L"edt_quick_quantity", &quantity)) return;

  const CContractInfo &info = contract->m_info;
  auto heldNow = [&info]() {
    return FindPositions(info.m_commodity.m_exchange.m_exchangeNo, info.m_commodity.m_commodityType,
                         info.m_commodity.m_commodityNo, info.m_contractNo);
  };
  SOUI::SWindow *automatic = FindChildByName(L"chk_quick_cpauto");
  double price = 0;
  int orderType = 0;
  if (automatic == nullptr || !automatic->IsChecked() || heldNow().empty()) {
    const int effect = CheckedCode(this, kQuickEffect);
    if (!TakeComboPrice(*contract, side, L"cbv_quick_price", &price, &orderType)) return;
    ConfirmAndSubmit(*contract, side, effect, orderType, quantity, price);
    return;
  }

  // Close the opposite positions first, in list order, each sized by its
  // whole quantity; open with what is left. The positions are read once
  // the user has confirmed: pushes handled while the confirmation was open
  // may have closed some of them.
  if (!TakeComboPrice(*contract, side, L"cbv_quick_price", &price, &orderType)) return;
  if (!ConfirmOrder(*contract, side, kAutomaticEffect, orderType, quantity, price)) return;
  int remaining = quantity;
  for (const CPositionRecord &position : heldNow()) {
    if (position.Key.MatchSide == side || position.PositionQty <= 0) continue;
    if (position.PositionQty >= remaining) {
      SubmitOrder(*contract, side, 'C', orderType, remaining, price);
      return;
    }
    SubmitOrder(*contract, side, 'C', orderType, position.PositionQty, price);
    remaining -= position.PositionQty;
  }
  if (remaining != 0) SubmitOrder(*contract, side, 'O', orderType, remaining, price);
}

bool CMainDlg::OnThreeBuy(SOUI::EventArgs *) {
  ThreeOpen('B');
  return true;
}

bool CMainDlg::OnThreeSell(SOUI::EventArgs *) {
  ThreeOpen('S');
  return true;
}

void CMainDlg::ThreeOpen(int side) {
  if (!CheckTradeSession()) return;
  SOUI::SWindow *edit = FindChildByName(L"edt_three_contract");
  if (edit == nullptr) return;
  CContract *contract = BoardOrderContract(edit);
  if (contract == nullptr) return;
  double price = 0;
  int orderType = 0;
  if (!TakeComboPrice(*contract, side, L"cbv_three_price", &price, &orderType)) return;
  int quantity = 0;
  if (!TakeBoardQuantity(L"edt_three_quantity", &quantity)) return;
  ConfirmAndSubmit(*contract, side, 'O', orderType, quantity, price);
}

bool CMainDlg::OnThreeClose(SOUI::EventArgs *) {
  if (!CheckTradeSession()) return true;
  if (FindChildByName(L"edt_three_contract") == nullptr) return true;
  const int selected = m_holdList != nullptr ? m_holdList->GetSel() : -1;
  if (selected < 0 || m_holdsAdapter == nullptr) {
    ShowReplyMessage(L"请选中要平掉的持仓");
    return true;
  }
  CPositionRecord position;
  m_holdsAdapter->GetRow(selected, position);
  int quantity = 0;
  if (!TakeBoardQuantity(L"edt_three_quantity", &quantity)) return true;
  // The position names the contract; the board's contract edit is not read.
  CContract *contract = FindContract(position.Key.ExchangeNo, position.Key.CommodityNo, position.Key.ContractNo);
  if (contract == nullptr) return true;
  const int side = position.Key.MatchSide == 'B' ? 'S' : 'B';
  double price = 0;
  int orderType = 0;
  if (!TakeComboPrice(*contract, side, L"cbv_three_price", &price, &orderType)) return true;
  ConfirmAndSubmit(*contract, side, 'C', orderType, quantity, price);
  return true;
}

bool CMainDlg::OnTraditionOrder(SOUI::EventArgs *) {
  if (!CheckTradeSession()) return true;
  SOUI::SWindow *edit = FindChildByName(L"edt_tradition_contract");
  if (edit == nullptr) return true;
  CContract *contract = BoardOrderContract(edit);
  if (contract == nullptr) return true;
  // An order without a side or an effect would reach the back-end as
  // whatever it makes of a zero: ask for the missing choice instead.
  const int side = CheckedCode(this, kTraditionSide);
  if (side == 0) {
    ShowReplyMessage(L"请选择买卖方向");
    return true;
  }
  const int effect = CheckedCode(this, kTraditionEffect);
  if (effect == 0) {
    ShowReplyMessage(L"请选择开平方向");
    return true;
  }
  double price = 0;
  int orderType = 0;
  if (!TakeComboPrice(*contract, side, L"cbv_tradition_price", &price, &orderType)) return true;
  int quantity = 0;
  if (!TakeBoardQuantity(L"edt_tradition_quantity", &quantity)) return true;
  ConfirmAndSubmit(*contract, side, effect, orderType, quantity, price);
  return true;
}
