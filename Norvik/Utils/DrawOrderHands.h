// The range of a draw order's hands, one for the draw-order palette, the
// attribute dialog and their spins (the layouts write the same limits), and
// the messages that refuse a quantity outside it, as the boards word them.
#pragma once

inline constexpr int kDrawOrderMinHands = 1;
inline constexpr int kDrawOrderMaxHands = 10000000;

// The message refusing `hands`; null inside the range.
inline const wchar_t *DrawOrderHandsRefusal(int hands) {
  if (hands < kDrawOrderMinHands) return L"下单数量不能小于1";
  if (hands > kDrawOrderMaxHands) return L"下单数量不能大于10000000";
  return nullptr;
}
