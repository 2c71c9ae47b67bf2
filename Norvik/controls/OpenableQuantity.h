// The number of lots the account's available funds can open, as the order
// boards show it beside "可开", worked out without a window.
#pragma once

#include <optional>
#include <string>

// The text a quantity cell showing `shown` gets for `available` funds, the
// trade currency's `rate` and the margin of one lot `bail`, or nothing when
// the text stays: funds over a positive rate, in single precision (0 without
// a usable rate), over the margin in double precision, truncated toward
// zero. A text already reading as that number (its leading integer, "--" and
// other non-numbers reading 0) stays. Without a positive margin the text is
// "--".
std::optional<std::wstring> OpenableQuantityText(float available, float rate, float bail, const std::wstring &shown);

// A "bail" or "rate" attribute text read as a number ("%f"); false, leaving
// `value` as it was, when the text is no number.
bool ParseOpenableFactor(const wchar_t *text, float *value);
