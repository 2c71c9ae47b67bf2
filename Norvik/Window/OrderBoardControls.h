// The controls of the three order boards that the keyboard works with, by
// name, in the order of the pages of "tab_ordertype" (quick, three-key,
// traditional).
#pragma once

#include <soui/SWindow.h>

struct OrderBoardControls {
  const wchar_t *contractEdit;  // its user data is the board's contract id
  const wchar_t *quantityEdit;
  const wchar_t *priceEdit;
  const wchar_t *priceMode;  // the price-mode combo box
  // Buttons on the quick and three-key boards; the side radios of the
  // traditional board, whose order button then sends.
  const wchar_t *buy;
  const wchar_t *sell;
  const wchar_t *autoClose;    // quick board only
  const wchar_t *open;         // traditional board only
  const wchar_t *orderButton;  // traditional board only
  // Where a click keeps the focus in the board's edits (the lists only
  // while visible).
  const wchar_t *hotKeyLayer;
  const wchar_t *categoryList;
  const wchar_t *contractList;
};

inline constexpr OrderBoardControls kOrderBoards[] = {
    {L"edt_quick_contract", L"edt_quick_quantity", L"edt_quick_price", L"cbv_quick_price", L"lay_quick_mairu",
     L"lay_quick_maichu", L"chk_quick_cpauto", nullptr, nullptr, L"lay_quick_hotkey", L"lstb_quick_category",
     L"lstb_quick_contract"},
    {L"edt_three_contract", L"edt_three_quantity", L"edt_three_price", L"cbv_three_price", L"lay_three_mairu",
     L"lay_three_maichu", nullptr, nullptr, nullptr, L"lay_three_hotkey", L"lstb_three_category",
     L"lstb_three_contract"},
    {L"edt_tradition_contract", L"edt_tradition_quantity", L"edt_tradition_price", L"cbv_tradition_price",
     L"rdo_tradition_buy", L"rdo_tradition_sell", nullptr, L"rdo_tradition_open", L"btn_tradition_order",
     L"lay_tradition_hotkey", L"lstb_tradition_category", L"lstb_tradition_contract"},
};

// The board on the shown page of `root`'s "tab_ordertype"; null while that
// tab control is missing or hidden.
const OrderBoardControls *ShownOrderBoard(SOUI::SWindow &root);
