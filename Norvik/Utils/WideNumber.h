// Number texts of request parameters, read by the C runtime's _wtoi/_wtof
// rules: leading white space is skipped, then an optional sign and digits
// (and, for reals, a fraction and exponent) up to the first other character;
// text that does not begin with a number gives 0. Integers out of range give
// INT_MIN or INT_MAX. A null text gives 0.
#pragma once

int WideToInt(const wchar_t *text);
double WideToDouble(const wchar_t *text);
