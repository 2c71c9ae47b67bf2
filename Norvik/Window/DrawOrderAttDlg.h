// CDrawOrderAttDlg ("画线下单属性"): edits one draw order's line price, order
// type, hands and price method. The main window opens it from a draw-order
// line's context menu and stores what the getters return after a result of
// 1.
//
// Types: 1 buy open, 2 sell open, 3 buy close, 4 sell close; the dialog
// offers "买入" (1), "卖出" (2) and "平仓" (3 or 4). Choosing "平仓" for an
// opening order makes it close the account's position in the contract: 4
// (sell close) for a long position, 3 (buy close) for a short one, the last
// listed position deciding. Without a position the message box "指定合约没有
// 持仓，不能平仓" is shown and the type stays as it was; the dialog still
// ends with 1, so the caller stores the other changes.
//
// Methods: 1 line price, 2 counter price, 3 over price, 4 market. The price
// spin adds or subtracts one tick, without bounds. "确认" takes only what
// was typed: a price text that is no number or no whole number of ticks,
// or hands outside the range of DrawOrderHands.h (empty, 0, too many),
// shows the boards' message and keeps the dialog open with nothing taken.
//
// DoModal gives 1 after "确认", 2 after "取消" or the close button. The
// getters return the values given to the constructor until "确认"
// overwrites them. UI thread only.
#pragma once

#include "Common/AppEvents.h"
#include "Window/ConfirmDialog.h"

#include <cstdint>
#include <string>

class CDrawOrderAttDlg : public CConfirmDialog {
 public:
  CDrawOrderAttDlg(std::wstring contractKey, double tickSize, double price, int32_t type, int32_t hands,
                   int32_t method);

  double GetPrice() const { return m_price; }
  int32_t GetType() const { return m_type; }
  int32_t GetHands() const { return m_hands; }
  int32_t GetMethod() const { return m_method; }

 protected:
  BOOL OnInitDialog(HWND, LPARAM) override;
  void OnBtnOk() override;
  void OnPriceUp(SOUI::EventArgs *) { StepPrice(+1); }
  void OnPriceDown(SOUI::EventArgs *) { StepPrice(-1); }

  EVENT_MAP_BEGIN()
    EVENT_NAME_HANDLER(L"edt_price", EventSpinButtonUp::EventID, OnPriceUp)
    EVENT_NAME_HANDLER(L"edt_price", EventSpinButtonDown::EventID, OnPriceDown)
    CHAIN_EVENT_MAP(CConfirmDialog)
  EVENT_MAP_END()

 private:
  void StepPrice(int direction);
  // The type a change to "平仓" gives an opening order; m_type when the
  // account holds nothing in the contract (after telling the user).
  int32_t CloseTypeFromPositions();

  std::wstring m_contractKey;
  double m_tickSize;
  double m_price;
  int32_t m_type;
  int32_t m_hands;
  int32_t m_method;
};
