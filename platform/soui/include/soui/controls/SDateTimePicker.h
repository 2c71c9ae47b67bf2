// "dateTimePicker": a day "YYYY-MM-DD", or with timeEnable="1" a day and time
// "YYYY-MM-DD hh:mm:ss", as its window text. A click selects the field under
// the pointer; Up/Down or the wheel step it (the day is kept within its
// month), digits type it. It starts at today. A change raises EventCmd.
// UI thread only; the window tree owns the control.
#pragma once

#include "soui/SWindow.h"

#include <windows.h>

namespace SOUI {

class SDateTimePicker : public SWindow {
  SOUI_CLASS_NAME(SDateTimePicker, L"dateTimePicker")

 public:
  enum Field { kYear = 0, kMonth, kDay, kHour, kMinute, kSecond, kNone = -1 };

  SDateTimePicker();
  // FALSE (and no change) for a time that is not a calendar time.
  BOOL SetTime(const SYSTEMTIME &st);
  BOOL SetTime(WORD wYear, WORD wMonth, WORD wDay, WORD wHour = 0, WORD wMinute = 0, WORD wSecond = 0);
  void GetTime(SYSTEMTIME &st) const { st = m_time; }
  int GetSelectedField() const { return m_field; }
  HRESULT SetAttribute(const SStringW &name, const SStringW &value, BOOL bLoading = FALSE) override;

 protected:
  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void OnKillFocus(SWindow *pNewFocus) override;

 private:
  void Step(int delta);
  void SetField(int field, int value);
  void UpdateText();
  int FieldCount() const { return m_bTimeEnable ? 6 : 3; }
  // Character ranges of the fields in the text.
  static void FieldSpan(int field, int *start, int *len);

  SYSTEMTIME m_time{};
  bool m_bTimeEnable = false;
  int m_field = kNone;
  int m_typed = 0;  // digits typed into the field so far
  int m_typedValue = 0;
};

}  // namespace SOUI
