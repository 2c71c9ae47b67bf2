// The editors that the conditional board and the conditional-order edit
// dialog share: combo boxes whose items carry the order's codes as item
// data, and price edits whose text is rounded to the commodity's decimals
// and stepped by its tick.
//
// Each function looks its widget up by name under `root`; a widget that is
// missing (or of another class) is reported as such and left alone. UI
// thread only.
#pragma once

#include <soui/SWindow.h>

#include <optional>
#include <string>

// The item data of the selected item of the combo box `name`; none when the
// combo box is missing or nothing is selected.
std::optional<int> SelectedItemData(SOUI::SWindow *root, const wchar_t *name);
// Selects the first item of the combo box `name` whose data is `data`; a
// code that no item carries leaves the selection as it was.
void SelectItemByData(SOUI::SWindow *root, const wchar_t *name, int data);

// The price an edit's text gives: the number it starts with, printed with
// `format` and read again, so that it keeps only the decimals the
// commodity's tick allows (rounded as printing rounds). False when the text
// does not start with a finite number.
bool RoundedPrice(const SOUI::SStringW &text, const std::wstring &format, double *price);
// `price` printed with `format`.
SOUI::SStringW PrintedPrice(const std::wstring &format, double price);
// A spin step on a price edit: the number its text starts with (0 when
// none) plus `step` (negative to go down, without a lower bound), written
// back with the decimals of the tick `tick`.
void StepPriceEdit(SOUI::SWindow *edit, double step, double tick);
