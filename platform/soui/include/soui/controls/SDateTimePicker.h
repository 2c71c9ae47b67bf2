// "dateTimePicker": a day "YYYY-MM-DD", or with timeEnable="1" a day and time
// "YYYY-MM-DD hh:mm:ss", as its window text. A click selects the field under
// the pointer; Up/Down or the wheel step it (each field wraps within its
// range, the day is kept within its month), digits type it. The drop button
// at the right ("btnSkin": normal, hover, pushed) opens a month calendar
// ("dropWidth" pixels wide) in a drop-down under the picker (its own pop-up
// host, so a small dialog does not cut it): a click on a day picks it, the
// arrows change the month, Escape or a press elsewhere closes it. The child
// element "calstyle" styles the calendar: its attributes are the
// calendar's ("ncSkin" and "margin" its frame, "daySkin" the day cells:
// normal, and pushed for the picker's day; "colorBkgnd", "colorText" and
// "font" its ground and text). It starts at today. A change
// raises EventCmd.
// UI thread only; the window tree owns the control.
#pragma once

#include "soui/SWindow.h"
#include "soui/controls/SDropDownWnd.h"

#include <pugixml.hpp>

#include <memory>

#include <windows.h>

namespace SOUI {

class SDateTimePicker : public SWindow, public ISDropDownOwner {
  SOUI_CLASS_NAME(SDateTimePicker, L"dateTimePicker")

 public:
  enum Field { kYear = 0, kMonth, kDay, kHour, kMinute, kSecond, kNone = -1 };

  SDateTimePicker();
  ~SDateTimePicker() override;
  // FALSE (and no change) for a time that is not a calendar time.
  BOOL SetTime(const SYSTEMTIME &st);
  BOOL SetTime(WORD wYear, WORD wMonth, WORD wDay, WORD wHour = 0, WORD wMinute = 0, WORD wSecond = 0);
  void GetTime(SYSTEMTIME &st) const { st = m_time; }
  int GetSelectedField() const { return m_field; }
  CRect GetDropBtnRect() const;
  BOOL IsDropdown() const { return m_pDropDownWnd && m_pDropDownWnd->IsDropDownOpen(); }
  // The drop-down window (null before the first drop-down).
  SDropDownWnd *GetDropDownWnd() const { return m_pDropDownWnd.get(); }
  void DropDown();
  void CloseUp();

  // ---- ISDropDownOwner
  SWindow *GetDropDownOwner() override { return this; }
  void OnCreateDropDown(SDropDownWnd *pDropDown) override;
  void OnDestroyDropDown(SDropDownWnd *pDropDown) override;
  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"timeEnable", OnAttrTimeEnable)
    // The text is the time's.
    ATTR_IGNORE(L"text")
    ATTR_INT_RANGE(L"dropWidth", m_nDropWidth, 1, INT_MAX, kAttrNone)
    ATTR_SKIN(L"btnSkin", m_pBtnSkin, kAttrRepaint)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrTimeEnable(const SStringW &value, BOOL bLoading);
  // For pickers that add their own buttons: step the selected field (the
  // day when none is) as the wheel does; forget digits typed so far; the
  // field under a point (kNone outside the fields).
  void StepSelectedField(int delta) { Step(delta); }
  void ResetTyping() { m_typed = 0; }
  int FieldFromPoint(CPoint pt);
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

  friend class SDateCalendar;
  // A day chosen on the calendar.
  void OnCalendarChoose(int year, int month, int day);

  SYSTEMTIME m_time{};
  pugi::xml_document m_xmlCalStyle;  // the "calstyle" element, when the layout has one
  std::unique_ptr<SDropDownWnd> m_pDropDownWnd;
  class SDateCalendar *m_pCalendar = nullptr;  // the drop-down's root owns it
  ISkinObj *m_pBtnSkin = nullptr;
  int m_nDropWidth = 210;
  bool m_bTimeEnable = false;
  int m_field = kNone;
  int m_typed = 0;  // digits typed into the field so far
  int m_typedValue = 0;
};

}  // namespace SOUI
