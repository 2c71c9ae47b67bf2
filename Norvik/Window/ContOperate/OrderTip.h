// COrderTip: one order result as the order tips pop-up shows it. The main
// window fills it from an order push; every text is ready to show.
#pragma once

#include <string>

struct COrderTip {
  int success = 0;          // not 0: the success icon; 0: the warning icon
  std::wstring title;       // the order state text ("完全成交", "指令失败", ...)
  std::wstring errorReason; // the server's error text; empty when there is none
  std::wstring time;        // "hh:mm:ss" of the push
  std::wstring quantity;    // side, open/close and quantity
  std::wstring contract;
  std::wstring price;
};
