// What the user typed into a number field, read whole. A field holds a value
// only when its whole text, blanks around it aside, is that number: "12abc",
// "abc", an empty text, "nan" and "inf" hold none, where the C runtime's
// reading (WideNumber.h) would take a leading number or 0. Every dialog and
// board that sends or stores a typed number reads it here, and refuses the
// field with its own message instead of using a value the user never typed.
#pragma once

// An integer in decimal digits with an optional sign.
enum class TypedInt {
  kInside,      // within [min, max]; the value is written
  kNotANumber,  // empty, or anything but a sign and digits
  kBelow,       // a number less than min
  kAbove,       // a number greater than max (also beyond the int's range)
};
TypedInt ReadTypedInt(const wchar_t *text, int min, int max, int *value);

// A decimal number: an optional sign, digits with at most one point (at
// least one digit), no exponent. False, leaving `value`, for anything else.
bool ReadTypedNumber(const wchar_t *text, double *value);

// True when `price` is a whole number of `tick`s (to a millionth of a tick,
// the error of a decimal text read into a double); every price is when the
// tick is not above 0.
bool IsWholeTicks(double price, double tick);
