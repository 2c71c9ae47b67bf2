/*
 * Turns record values into cell texts and writes them into the controls of a list's row window.
 * Plain text goes straight to the window text, while colours and icon indices are first formatted
 * as strings and pass through SetColumnAttribute. Every write looks its control up by name, so
 * BuildRow has to run before the first of them.
 */
#include "Window/Adapter/McAdapterFrame.h"

#include "soui/render/color.h"

#include <cmath>
#include <limits>

using SOUI::SStringW;
using SOUI::SWindow;

int32_t ClampToInt32(double value) {
  // NaN compares false with both limits, so without this test it would reach the cast, whose
  // result is then undefined.
  if (std::isnan(value)) return 0;
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

SStringW NumberText(LPCWSTR format, double value) {
  SStringW text;
  text.Format(format, value);
  return text;
}

SStringW IntegerText(int value) {
  SStringW text;
  text.Format(L"%d", value);
  return text;
}

SStringW PriceText(double value, int decimals) {
  SStringW format;
  // "%%" leaves one literal percent sign: 2 decimals build "%.2f", under which 3.14159 shows as
  // 3.14.
  format.Format(L"%%.%df", decimals);
  return NumberText(format.c_str(), value);
}

SStringW CMcAdapterFrame::GetColumnName(int iCol) const {
  SStringW name;
  name.Format(L"col%d", iCol + 1);
  return name;
}

void CMcAdapterFrame::BuildRow(SWindow *pItem, pugi::xml_node xmlTemplate) {
  // A reused row window keeps the children it has.
  if (pItem->GetChildrenCount() == 0) pItem->InitFromXml(xmlTemplate);
}

SWindow *CMcAdapterFrame::FindColumn(SWindow *pItem, LPCWSTR name) { return pItem->FindChildByName(name); }

void CMcAdapterFrame::SetColumnText(SWindow *pItem, LPCWSTR name, const SStringW &text) {
  if (SWindow *control = FindColumn(pItem, name)) control->SetWindowText(text);
}

void CMcAdapterFrame::SetColumnColor(SWindow *pItem, LPCWSTR name, COLORREF color) {
  SStringW text;
  text.Format(L"rgba(%d,%d,%d,%d)", GetRValue(color), GetGValue(color), GetBValue(color), GetAValue(color));
  SetColumnAttribute(pItem, name, L"colorText", text);
}

void CMcAdapterFrame::SetColumnIcon(SWindow *pItem, LPCWSTR name, int iconIndex) {
  SStringW text;
  text.Format(L"%d", iconIndex);
  SetColumnAttribute(pItem, name, L"iconIndex", text);
}

void CMcAdapterFrame::SetColumnAttribute(SWindow *pItem, LPCWSTR name, LPCWSTR attribute, const SStringW &value) {
  if (SWindow *control = FindColumn(pItem, name)) control->SetAttribute(attribute, value, FALSE);
}
