/*
 * Edits a date, with an optional time, field by field in one line of text, or takes a day from a
 * month calendar in a drop-down. m_time holds the value and UpdateText rebuilds the text from it
 * after a change, so the fixed positions in FieldSpan serve clicks, highlighting and typing alike.
 * Arrow keys, the wheel and typed digits end in SetField, which fires the command; SetTime checks
 * a whole date and leaves the command to its caller. The calendar reads the owner's m_time to mark
 * the chosen day and hands a click to OnCalendarChoose, which closes the drop-down before it sets
 * the date.
 */
#include "soui/controls/SDateTimePicker.h"

#include "DrawHelpers.h"
#include "soui/controls/SComboBase.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace SOUI {
namespace {

// The month must be at least 1; SetTime tests it before it gets here. The century rule gives
// February 1900 28 days and February 2000 29.
int DaysIn(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[(month - 1) % 12];
}

// Both ends belong to the range: Step wraps from one to the other, OnChar drops a typed value
// outside them.
struct FieldRange {
  int lo, hi;
};

// Day of the week of a date, 0 = Sunday (Zeller's congruence).
int DayOfWeek(int year, int month, int day) {
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (month < 3) {
    month += 12;
    --year;
  }
  const int k = year % 100, j = year / 100;
  // For 2024-03-01, k = 24 and j = 20: 1 + 10 + 24 + 6 + 5 + 100 = 146, and 146 % 7 = 6. The next
  // line turns that into (6 + 6) % 7 = 5, a Friday.
  const int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 = Saturday
  return (h + 6) % 7;
}

}  // namespace

// The month calendar in the drop-down: a title row (previous, "YYYY-MM",
// next), a row of weekday names and six rows of seven days, inside the
// calendar's margin.
class SDateCalendar : public SWindow {
  SOUI_CLASS_NAME(SDateCalendar, L"datecalendar")

 public:
  // The owner must be set before the calendar is shown, since painting and choosing a day go
  // straight through m_pOwner.
  explicit SDateCalendar(SDateTimePicker *pOwner = nullptr) : m_pOwner(pOwner) {
    m_crBkgnd = RGBA(0xFF, 0xFF, 0xFF, 0xFF);
    m_crBorder = RGBA(0x80, 0x80, 0x80, 0xFF);
    m_rcMargin = RECT{1, 1, 1, 1};
  }
  // Shows the month of the owner's day.
  void ShowOwnersMonth() {
    // The shown month is kept apart from the owner's date, so paging changes nothing in the owner
    // until a day is clicked.
    m_year = m_pOwner->m_time.wYear;
    m_month = m_pOwner->m_time.wMonth;
    Invalidate();
  }
  int GetYear() const { return m_year; }
  int GetMonth() const { return m_month; }
  // The cell of day `day` of the shown month.
  CRect DayRect(int day) const {
    const CRect rc = GetClientRect();
    // Cells count from 0 at the Sunday of the first week. March 2024 starts on a Friday (5), so
    // day 10 is cell 5 + 9 = 14: column 0 of the third week. The highest possible cell is 6 + 30 =
    // 36, still in the sixth week.
    const int cell = DayIndex(day);
    const int w = rc.Width() / 7, h = RowHeight();
    const int x = rc.left + (cell % 7) * w, y = rc.top + (2 + cell / 7) * h;
    return CRect(x, y, x + w, y + h);
  }
  CRect PrevRect() const {
    const CRect rc = GetClientRect();
    return CRect(rc.left, rc.top, rc.left + 30, rc.top + RowHeight());
  }
  CRect NextRect() const {
    const CRect rc = GetClientRect();
    return CRect(rc.right - 30, rc.top, rc.right, rc.top + RowHeight());
  }

  SOUI_ATTRS_BEGIN()
    ATTR_SKIN(L"daySkin", m_pDaySkin, kAttrRepaint)
  SOUI_ATTRS_END()

 protected:
  // Eight equal rows: the title, the weekday names and six weeks. DropDown asks for a height of
  // eight rows to match.
  int RowHeight() const { return GetClientRect().Height() / 8; }
  int DayIndex(int day) const { return DayOfWeek(m_year, m_month, 1) + day - 1; }
  // In the calendar's own font and text colour ("calstyle" gives them).
  void OnPaint(IRenderTarget *pRT) override {
    SPainter painter;
    BeforePaint(pRT, painter);
    const CRect rc = GetClientRect();
    const UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    wchar_t title[16];
    std::swprintf(title, 16, L"%04d-%02d", m_year, m_month);
    CRect rcTitle(rc.left, rc.top, rc.right, rc.top + RowHeight());
    pRT->DrawText(title, -1, &rcTitle, fmt);
    CRect prev = PrevRect(), next = NextRect();
    pRT->DrawText(L"<", 1, &prev, fmt);
    pRT->DrawText(L">", 1, &next, fmt);
    static const wchar_t *const kWeek[7] = {L"日", L"一", L"二", L"三", L"四", L"五", L"六"};
    const int w = rc.Width() / 7;
    for (int i = 0; i < 7; ++i) {
      CRect rcDay(rc.left + i * w, rc.top + RowHeight(), rc.left + (i + 1) * w, rc.top + 2 * RowHeight());
      pRT->DrawText(kWeek[i], 1, &rcDay, fmt);
    }
    const SYSTEMTIME &chosen = m_pOwner->m_time;
    for (int d = 1; d <= DaysIn(m_year, m_month); ++d) {
      CRect rcDay = DayRect(d);
      const bool isChosen = m_year == chosen.wYear && m_month == chosen.wMonth && d == chosen.wDay;
      // The ground goes down before the number, which would otherwise be covered. A skin is also
      // drawn for days not chosen, in state 0.
      if (m_pDaySkin != nullptr) m_pDaySkin->DrawByState(pRT, &rcDay, isChosen ? 2 : 0);
      else if (isChosen) pRT->FillSolidRect(&rcDay, RGBA(0xCC, 0xE4, 0xF7, 0xFF));
      const std::wstring text = std::to_wstring(d);
      pRT->DrawText(text.c_str(), static_cast<int>(text.size()), &rcDay, fmt);
    }
    AfterPaint(pRT, painter);
  }
  void OnLButtonDown(UINT, CPoint pt) override {
    if (PrevRect().PtInRect(pt) || NextRect().PtInRect(pt)) {
      m_month += PrevRect().PtInRect(pt) ? -1 : 1;
      // Paging back from January 2024 gives month 0, which becomes December 2023; forward from
      // December works the same way.
      if (m_month < 1) m_month = 12, --m_year;
      if (m_month > 12) m_month = 1, ++m_year;
      // These are the years SetTime accepts, so a day clicked here is not refused for its year.
      m_year = std::clamp(m_year, 1601, 9999);
      Invalidate();
      return;
    }
    // Uses the same DayRect as painting, so a click hits the day drawn there; weekday names and
    // empty cells match no day and do nothing.
    for (int d = 1; d <= DaysIn(m_year, m_month); ++d)
      if (DayRect(d).PtInRect(pt)) {
        m_pOwner->OnCalendarChoose(m_year, m_month, d);
        return;
      }
  }

 private:
  SDateTimePicker *m_pOwner;
  ISkinObj *m_pDaySkin = nullptr;  // held by the skin pool
  int m_year = 2000;
  int m_month = 1;
};

SDateTimePicker::SDateTimePicker() {
  m_bFocusable = TRUE;
  m_crBkgnd = RGBA(0xFF, 0xFF, 0xFF, 0xFF);
  m_rcPadding = RECT{4, 2, 4, 2};
  m_uTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  m_time = now;
  // SetTime clears the milliseconds too, so the value has whole seconds from the start.
  m_time.wMilliseconds = 0;
  UpdateText();
}

// The drop-down goes first, with the calendar in it; it calls nothing back.
SDateTimePicker::~SDateTimePicker() = default;

// A square as wide as the client area is high, at the right end.
CRect SDateTimePicker::GetDropBtnRect() const {
  const CRect rc = GetClientRect();
  return CRect(rc.right - rc.Height(), rc.top, rc.right, rc.bottom);
}

// Makes no child windows. The style element is copied into a document of the control's own,
// because it is read only when the calendar is first made, and the caller's XML may be gone by
// then.
BOOL SDateTimePicker::CreateChildren(pugi::xml_node xmlNode) {
  m_xmlCalStyle.reset();
  if (pugi::xml_node style = FindChildNoCase(xmlNode, "calstyle")) m_xmlCalStyle.append_copy(style);
  return TRUE;
}

void SDateTimePicker::DropDown() {
  if (IsDropdown()) return;
  const CRect rc = SDropDownWnd::PlaceUnder(this, m_nDropWidth, 8 * 22);
  // An empty rectangle means there is no host window to place the drop-down by, or no positive
  // width.
  if (rc.IsRectEmpty()) return;
  // The window object is made on first use and reused; a later Create only moves its window.
  if (!m_pDropDownWnd) m_pDropDownWnd = std::make_unique<SDropDownWnd>(this);
  if (!m_pDropDownWnd->Create(rc, pugi::xml_node())) return;
  // With no field selected, the highlight disappears and typed digits are not taken while the
  // calendar is open.
  m_field = kNone;
  Invalidate();
}

void SDateTimePicker::CloseUp() {
  if (m_pDropDownWnd) m_pDropDownWnd->EndDropDown(IDCANCEL);
}

void SDateTimePicker::OnCreateDropDown(SDropDownWnd *pDropDown) {
  // Made once and kept in the drop-down: a day is picked from the
  // calendar's own handler, which must outlive the drop-down's closing.
  if (m_pCalendar == nullptr) {
    m_pCalendar = new SDateCalendar(this);
    // The first child of the kept document is the copied "calstyle" element, or an empty node when
    // there was none.
    m_pCalendar->InitFromXml(m_xmlCalStyle.first_child());
    pDropDown->InsertContent(m_pCalendar);
  }
  // Runs at each opening, so the calendar returns to the month of the current value even if it was
  // paged elsewhere last time.
  m_pCalendar->ShowOwnersMonth();
}

// The button is painted differently while the drop-down is open, so closing needs a repaint.
void SDateTimePicker::OnDestroyDropDown(SDropDownWnd *) { Invalidate(); }

void SDateTimePicker::OnCalendarChoose(int year, int month, int day) {
  // Closed first, so a command handler runs with the drop-down already out of the way.
  m_pDropDownWnd->EndDropDown(IDOK);
  // Starts from the current value so that the time of day survives the choice of a new date.
  SYSTEMTIME st = m_time;
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  if (SetTime(st)) FireCommand();
}

// Measures the text through the separator after each field and takes the first field that ends to
// the right of the click; for the month that is the first 8 characters, "YYYY-MM-". A click past
// the end of the text falls through the loop and gets the last field.
int SDateTimePicker::FieldFromPoint(CPoint pt) {
  const CRect rc = GetLayoutRect();
  if (!rc.PtInRect(pt) || GetDropBtnRect().PtInRect(pt)) return kNone;
  const int x = pt.x - rc.left;
  int field = kNone;
  for (int f = 0; f < FieldCount(); ++f) {
    int start = 0, len = 0;
    FieldSpan(f, &start, &len);
    // The field runs to the start of the next one (separators included).
    const int end = MeasureText(m_strText.Mid(0, start + len + 1)).cx;
    field = f;
    if (x < end) break;
  }
  return field;
}

// The positions hold because UpdateText pads each field with zeros and the year has four digits.
// The index must be a real field, so callers rule out kNone first.
void SDateTimePicker::FieldSpan(int field, int *start, int *len) {
  // "YYYY-MM-DD hh:mm:ss"
  static const int kStart[6] = {0, 5, 8, 11, 14, 17};
  *start = kStart[field];
  *len = field == kYear ? 4 : 2;
}

// The month is checked before DaysIn uses it. A refused date, such as 2023-02-29, leaves the old
// value and text as they were.
BOOL SDateTimePicker::SetTime(const SYSTEMTIME &st) {
  if (st.wYear < 1601 || st.wYear > 9999 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
      st.wDay > DaysIn(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59)
    return FALSE;
  m_time = st;
  m_time.wMilliseconds = 0;
  UpdateText();
  return TRUE;
}

BOOL SDateTimePicker::SetTime(WORD wYear, WORD wMonth, WORD wDay, WORD wHour, WORD wMinute, WORD wSecond) {
  SYSTEMTIME st{};
  st.wYear = wYear;
  st.wMonth = wMonth;
  st.wDay = wDay;
  st.wHour = wHour;
  st.wMinute = wMinute;
  st.wSecond = wSecond;
  return SetTime(st);
}

// Must follow any change to m_time or m_bTimeEnable, as painting and hit testing work on this text
// and not on the value.
void SDateTimePicker::UpdateText() {
  wchar_t text[32];
  if (m_bTimeEnable)
    std::swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d:%02d", m_time.wYear, m_time.wMonth, m_time.wDay, m_time.wHour,
                  m_time.wMinute, m_time.wSecond);
  else
    std::swprintf(text, 32, L"%04d-%02d-%02d", m_time.wYear, m_time.wMonth, m_time.wDay);
  m_strText = text;
  Invalidate();
}

// Expects a value already within the field's range; Step and OnChar see to that.
void SDateTimePicker::SetField(int field, int value) {
  WORD *const fields[6] = {&m_time.wYear, &m_time.wMonth, &m_time.wDay, &m_time.wHour, &m_time.wMinute, &m_time.wSecond};
  *fields[field] = static_cast<WORD>(value);
  // A new month or year can leave the day too large: 31 January moved to month 2 of 2023 becomes
  // 28 February.
  m_time.wDay = static_cast<WORD>(std::min<int>(m_time.wDay, DaysIn(m_time.wYear, m_time.wMonth)));
  UpdateText();
  FireCommand();
}

// Changes one field and carries nothing over: a minute of 59 stepped up becomes 0 and the hour
// stays. With no field selected it takes the day.
void SDateTimePicker::Step(int delta) {
  if (m_field == kNone) m_field = kDay;
  const FieldRange ranges[6] = {{1601, 9999}, {1, 12}, {1, DaysIn(m_time.wYear, m_time.wMonth)}, {0, 23}, {0, 59}, {0, 59}};
  const WORD values[6] = {m_time.wYear, m_time.wMonth, m_time.wDay, m_time.wHour, m_time.wMinute, m_time.wSecond};
  const FieldRange r = ranges[m_field];
  // An int, so that 0 - 1 is really below the range instead of turning into a large WORD.
  int v = values[m_field] + delta;
  // Each field wraps within its own range.
  if (v > r.hi) v = r.lo;
  if (v < r.lo) v = r.hi;
  m_typed = 0;
  SetField(m_field, v);
}

void SDateTimePicker::OnPaint(IRenderTarget *pRT) {
  const CRect rc = GetLayoutRect();
  SPainter painter;
  BeforePaint(pRT, painter);
  // The highlight goes under the text and needs the focus, since only then do keys act on the
  // field.
  if (m_field != kNone && IsFocused()) {
    int start = 0, len = 0;
    FieldSpan(m_field, &start, &len);
    SIZE before{0, 0}, through{0, 0};
    // The highlight's edges come from the widths of the text before the field and through its end,
    // so it fits a proportional font.
    pRT->MeasureText(m_strText.c_str(), start, &before);
    pRT->MeasureText(m_strText.c_str(), start + len, &through);
    // The year has nothing before it, so its left edge is fixed at 0 whatever measuring zero
    // characters returned.
    if (start == 0) before.cx = 0;
    const RECT sel{rc.left + before.cx, rc.top, rc.left + through.cx, rc.bottom};
    pRT->FillSolidRect(&sel, RGBA(0xCC, 0xE4, 0xF7, 0xFF));
  }
  CRect rcText = rc;
  DrawText(pRT, m_strText, rcText, m_uTextFormat);
  AfterPaint(pRT, painter);
  DrawFrame(pRT, GetClientRect(), RGBA(0x80, 0x80, 0x80, 0xFF));
  const CRect btn = GetDropBtnRect();
  if (m_pBtnSkin != nullptr) {
    m_pBtnSkin->DrawByState(pRT, &btn, IsDropdown() ? 2 : (m_dwState & WndState_Hover) ? 1 : 0);
  } else {
    const CPoint c = btn.CenterPoint();
    const POINT arrow[3] = {{c.x - 4, c.y - 2}, {c.x, c.y + 2}, {c.x + 4, c.y - 2}};
    DrawPolyline(pRT, arrow, 3, RGBA(0x40, 0x40, 0x40, 0xFF), 1);
  }
}

void SDateTimePicker::OnLButtonDown(UINT nFlags, CPoint pt) {
  SWindow::OnLButtonDown(nFlags, pt);
  m_typed = 0;
  if (GetDropBtnRect().PtInRect(pt)) {
    // The calendar takes the capture from here on.
    ReleaseCapture();
    // With the capture given up, the button's release can't be relied on to clear the pressed
    // state.
    ModifyState(0, WndState_PushDown);
    DropDown();
    return;
  }
  // A click outside the text area clears the selection.
  m_field = FieldFromPoint(pt);
  Invalidate();
}

void SDateTimePicker::OnKeyDown(UINT nChar, UINT, UINT) {
  switch (nChar) {
    case VK_UP: Step(1); break;
    case VK_DOWN: Step(-1); break;
    case VK_ESCAPE:
      // Escape is used up only when there is a drop-down to close; otherwise it stays unhandled.
      if (IsDropdown()) CloseUp();
      else SetMsgHandled(FALSE);
      break;
    case VK_LEFT:
      m_field = m_field <= 0 ? 0 : m_field - 1;
      m_typed = 0;
      Invalidate();
      break;
    case VK_RIGHT:
      // Stops at the last field shown instead of going round to the first.
      m_field = std::min(FieldCount() - 1, m_field + 1);
      m_typed = 0;
      Invalidate();
      break;
    default: SetMsgHandled(FALSE);
  }
}

// Collects digits until the field is full. In the month, "0" then "7" sets 7 and moves on to the
// day; "13" is dropped and the month stays selected for another try.
void SDateTimePicker::OnChar(UINT nChar, UINT, UINT) {
  if (nChar < L'0' || nChar > L'9' || m_field == kNone) {
    SetMsgHandled(FALSE);
    return;
  }
  int start = 0, len = 0;
  FieldSpan(m_field, &start, &len);
  // The first digit starts from 0, so a value left from an earlier entry does not count.
  m_typedValue = (m_typed == 0 ? 0 : m_typedValue * 10) + static_cast<int>(nChar - L'0');
  ++m_typed;
  if (m_typed < len) return;  // the field takes effect when all its digits are in
  // The day may be typed up to 31 in any month; SetField then cuts it to the month's length, so 31
  // in April becomes 30.
  const FieldRange ranges[6] = {{1601, 9999}, {1, 12}, {1, 31}, {0, 23}, {0, 59}, {0, 59}};
  const FieldRange r = ranges[m_field];
  // Cleared before the range check, so the next digit starts afresh after a refused entry too.
  m_typed = 0;
  if (m_typedValue < r.lo || m_typedValue > r.hi) return;
  SetField(m_field, m_typedValue);
  // The command has already fired from SetField by now, so its handler runs with the old field
  // still selected.
  if (m_field + 1 < FieldCount()) ++m_field;
}

BOOL SDateTimePicker::OnMouseWheel(UINT, short zDelta, CPoint) {
  // One step per message, however large the wheel's delta is.
  Step(zDelta > 0 ? 1 : -1);
  return TRUE;
}

void SDateTimePicker::OnKillFocus(SWindow *pNewFocus) {
  // A half-typed field is forgotten, so digits typed after coming back do not join it.
  m_typed = 0;
  SWindow::OnKillFocus(pNewFocus);
}

HRESULT SDateTimePicker::OnAttrTimeEnable(const SStringW &value, BOOL) {
  if (AttrReadBool(value, &m_bTimeEnable) != S_OK) return E_FAIL;
  // Without the time there are fewer fields, and a selected one that is gone must not be used as
  // an index into the shorter text.
  if (m_field >= FieldCount()) m_field = kNone;
  UpdateText();
  return S_OK;
}

}  // namespace SOUI
