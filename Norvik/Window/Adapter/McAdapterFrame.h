// CMcAdapterFrame: what every multi-column adapter of the program shares.
//
// Conventions of the adapters built on it:
//   - Rows are records held by value in the adapter; getView(position, row
//     window, template) fills the row window from the record. The list
//     reuses row windows for other positions, so getView sets every value
//     it owns each time and never relies on what a previous row left.
//   - Column controls are looked up by name among the row window's
//     descendants. A list's template may hold only some of an adapter's
//     columns (several lists share one adapter class): a missing control
//     is skipped without failure.
//   - Texts go in through the window text; colours, icon indices and quote
//     cell settings through the control's attributes ("colorText",
//     "iconIndex", "text", "tksize").
//   - A handler subscribed on a row control stays subscribed once however
//     often the row window is filled (the kit refuses an equal slot).
//   - Adapters change rows through their own operations and do not notify
//     their list unless their own description says so; the caller notifies
//     once after a batch (notifyDataSetChanged, or notifyDataSetInvalidated
//     when the whole content was replaced in place).
// UI thread only; no adapter takes a lock.
#pragma once

#include "soui/SWindow.h"
#include "soui/controls/SAdapterBase.h"

#include <cstdint>

// `value` truncated toward zero, as quantities held as doubles are shown;
// beyond the 32-bit range it is clamped to the nearest limit (NaN gives 0)
// instead of overflowing the conversion.
int32_t ClampToInt32(double value);

// Cell texts of numbers: `value` through a wide printf `format` ("%.2f"),
// an integer as "%d", and a price fixed at `decimals` places ("%.<d>f").
SOUI::SStringW NumberText(LPCWSTR format, double value);
SOUI::SStringW IntegerText(int value);
SOUI::SStringW PriceText(double value, int decimals);

class CMcAdapterFrame : public SOUI::SMcAdapterBase {
 public:
  // "col%d" of iCol + 1: header item i pairs with the template child
  // "col<i+1>".
  SOUI::SStringW GetColumnName(int iCol) const override;

 protected:
  // Builds the row window's children from the item template the first
  // time the list hands it over.
  static void BuildRow(SOUI::SWindow *pItem, pugi::xml_node xmlTemplate);
  // The control `name` among the row window's descendants, or null.
  static SOUI::SWindow *FindColumn(SOUI::SWindow *pItem, LPCWSTR name);
  // Each sets one value on the control `name` and does nothing when the
  // row's template has no such control.
  static void SetColumnText(SOUI::SWindow *pItem, LPCWSTR name, const SOUI::SStringW &text);
  static void SetColumnColor(SOUI::SWindow *pItem, LPCWSTR name, COLORREF color);
  static void SetColumnIcon(SOUI::SWindow *pItem, LPCWSTR name, int iconIndex);
  // Any other attribute ("text" of a quote cell, "tksize").
  static void SetColumnAttribute(SOUI::SWindow *pItem, LPCWSTR name, LPCWSTR attribute, const SOUI::SStringW &value);
  // Subscribes `handler` of `adapter` to event `eventId` of the control
  // `name`; false when the control is missing or the same handler is
  // subscribed there already.
  template <class T, class A>
  static bool SubscribeColumn(SOUI::SWindow *pItem, LPCWSTR name, DWORD eventId, bool (T::*handler)(A *), T *adapter) {
    SOUI::SWindow *control = FindColumn(pItem, name);
    return control != nullptr && control->GetEventSet()->subscribeEvent(eventId, handler, adapter);
  }
};
