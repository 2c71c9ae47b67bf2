/*
 * Turns the order tab's selected page into its kOrderBoards entry by index, so pages and table
 * must keep the same order.
 */
#include "Window/OrderBoardControls.h"

#include <soui/controls/STabCtrl.h>

#include <iterator>

const OrderBoardControls *ShownOrderBoard(SOUI::SWindow &root) {
  auto *tab = root.FindChildByName2<SOUI::STabCtrl>(L"tab_ordertype");
  if (tab == nullptr || !tab->IsVisible(TRUE)) return nullptr;
  const int page = tab->GetCurSel();
  if (page < 0 || page >= static_cast<int>(std::size(kOrderBoards))) return nullptr;
  return &kOrderBoards[page];
}
