// What the contract search combos (ComboBox2.h, ComboView2.h) share: the
// text they search for, read from what the user typed.
#pragma once

#include <string>

// `typed` in upper case without the blanks around it.
std::wstring ContractSearchText(const std::wstring &typed);
