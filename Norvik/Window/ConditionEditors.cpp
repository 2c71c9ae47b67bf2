/*
 * Reads and writes the combo boxes and price edits of the condition editors, passing each price
 * through its printed text so that the number used is the one shown.
 */
#include "Window/ConditionEditors.h"

#include "Utils/SysUtils.h"
#include "Utils/WideNumber.h"

#include <soui/controls/SComboBox.h>

std::optional<int> SelectedItemData(SOUI::SWindow *root, const wchar_t *name) {
  auto *combo = root->FindChildByName2<SOUI::SComboBox>(name);
  if (combo == nullptr || combo->GetCurSel() < 0) return std::nullopt;
  return static_cast<int>(combo->GetItemData(combo->GetCurSel()));
}

void SelectItemByData(SOUI::SWindow *root, const wchar_t *name, int data) {
  auto *combo = root->FindChildByName2<SOUI::SComboBox>(name);
  if (combo == nullptr) return;
  for (int i = 0; i < combo->GetCount(); ++i) {
    if (static_cast<int>(combo->GetItemData(i)) == data) {
      combo->SetCurSel(i);
      return;
    }
  }
}

TypedPrice ReadEditorPrice(const SOUI::SStringW &text, double tick, const std::wstring &format, double *price) {
  double typed = 0;
  // Returning here leaves the caller's price as it was.
  if (!ReadTypedNumber(text.c_str(), &typed)) return TypedPrice::kNotANumber;
  *price = WideToDouble(PrintedPrice(format, typed).c_str());
  // The test takes the typed number, because printing could already have rounded an off-tick price
  // onto a tick.
  return IsWholeTicks(typed, tick) ? TypedPrice::kPrice : TypedPrice::kOffTick;
}

SOUI::SStringW PrintedPrice(const std::wstring &format, double price) {
  SOUI::SStringW text;
  text.Format(format.c_str(), price);
  return text;
}

void StepPriceEdit(SOUI::SWindow *edit, double step, double tick) {
  // Each step starts from the printed text, so binary rounding errors do not pile up.
  const double price = WideToDouble(edit->GetWindowText().c_str()) + step;
  edit->SetWindowText(PrintedPrice(OrderPriceFormat(tick), price));
}
