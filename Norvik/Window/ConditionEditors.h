// The editors that the conditional board and the conditional-order edit
// dialog share: combo boxes whose items carry the order's codes as item
// data, and price edits whose text must be a whole number of the
// commodity's ticks and is stepped by its tick.
//
// Each function looks its widget up by name under `root`; a widget that is
// missing (or of another class) is reported as such and left alone. UI
// thread only.
#pragma once

#include "Utils/TypedNumber.h"

#include <soui/SWindow.h>

#include <optional>
#include <string>

// The item data of the selected item of the combo box `name`; none when the
// combo box is missing or nothing is selected.
std::optional<int> SelectedItemData(SOUI::SWindow *root, const wchar_t *name);
// Selects the first item of the combo box `name` whose data is `data`; a
// code that no item carries leaves the selection as it was.
void SelectItemByData(SOUI::SWindow *root, const wchar_t *name, int data);

// The price an edit's text gives, read as every typed price is
// (ReadTickPrice of Utils/TypedNumber.h: the whole text a whole number of
// `tick`s),
// printed with `format` and read again, so that it carries no more than the
// decimals the tick allows. `price` is written whenever the text is a
// number (a market order sends its price unused, off the tick or not).
TypedPrice ReadEditorPrice(const SOUI::SStringW &text, double tick, const std::wstring &format, double *price);
// `price` printed with `format`.
SOUI::SStringW PrintedPrice(const std::wstring &format, double price);
// A spin step on a price edit: the number its text starts with (0 when
// none) plus `step` (negative to go down, without a lower bound), written
// back with the decimals of the tick `tick` (OrderPriceFormat).
void StepPriceEdit(SOUI::SWindow *edit, double step, double tick);
