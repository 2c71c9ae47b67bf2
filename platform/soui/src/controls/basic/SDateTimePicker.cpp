#include "soui/controls/SDateTimePicker.h"

#include "AttrParse.h"
#include "DrawHelpers.h"

#include <algorithm>
#include <cstdio>

namespace SOUI {
namespace {

int DaysIn(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[(month - 1) % 12];
}

struct FieldRange {
  int lo, hi;
};

}  // namespace

SDateTimePicker::SDateTimePicker() {
  AddStandardEvents(this);
  m_bFocusable = TRUE;
  m_crBkgnd = RGBA(0xFF, 0xFF, 0xFF, 0xFF);
  m_rcPadding = RECT{4, 2, 4, 2};
  m_uTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  m_time = now;
  m_time.wMilliseconds = 0;
  UpdateText();
}

void SDateTimePicker::FieldSpan(int field, int *start, int *len) {
  // "YYYY-MM-DD hh:mm:ss"
  static const int kStart[6] = {0, 5, 8, 11, 14, 17};
  *start = kStart[field];
  *len = field == kYear ? 4 : 2;
}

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

void SDateTimePicker::SetField(int field, int value) {
  WORD *const fields[6] = {&m_time.wYear, &m_time.wMonth, &m_time.wDay, &m_time.wHour, &m_time.wMinute, &m_time.wSecond};
  *fields[field] = static_cast<WORD>(value);
  m_time.wDay = static_cast<WORD>(std::min<int>(m_time.wDay, DaysIn(m_time.wYear, m_time.wMonth)));
  UpdateText();
  FireCommand();
}

void SDateTimePicker::Step(int delta) {
  if (m_field == kNone) m_field = kDay;
  const FieldRange ranges[6] = {{1601, 9999}, {1, 12}, {1, DaysIn(m_time.wYear, m_time.wMonth)}, {0, 23}, {0, 59}, {0, 59}};
  const WORD values[6] = {m_time.wYear, m_time.wMonth, m_time.wDay, m_time.wHour, m_time.wMinute, m_time.wSecond};
  const FieldRange r = ranges[m_field];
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
  if (m_field != kNone && IsFocused()) {
    int start = 0, len = 0;
    FieldSpan(m_field, &start, &len);
    SIZE before{0, 0}, through{0, 0};
    pRT->MeasureText(m_strText.c_str(), start, &before);
    pRT->MeasureText(m_strText.c_str(), start + len, &through);
    if (start == 0) before.cx = 0;
    const RECT sel{rc.left + before.cx, rc.top, rc.left + through.cx, rc.bottom};
    pRT->FillSolidRect(&sel, RGBA(0xCC, 0xE4, 0xF7, 0xFF));
  }
  CRect rcText = rc;
  DrawText(pRT, m_strText, rcText, m_uTextFormat);
  AfterPaint(pRT, painter);
  DrawFrame(pRT, GetClientRect(), RGBA(0x80, 0x80, 0x80, 0xFF));
}

void SDateTimePicker::OnLButtonDown(UINT nFlags, CPoint pt) {
  SWindow::OnLButtonDown(nFlags, pt);
  const int x = pt.x - GetLayoutRect().left;
  m_field = kNone;
  for (int f = 0; f < FieldCount(); ++f) {
    int start = 0, len = 0;
    FieldSpan(f, &start, &len);
    // The field runs to the start of the next one (separators included).
    const int end = MeasureWindowText(this, m_strText.Mid(0, start + len + 1)).cx;
    m_field = f;
    if (x < end) break;
  }
  m_typed = 0;
  Invalidate();
}

void SDateTimePicker::OnKeyDown(UINT nChar, UINT, UINT) {
  switch (nChar) {
    case VK_UP: Step(1); break;
    case VK_DOWN: Step(-1); break;
    case VK_LEFT:
      m_field = m_field <= 0 ? 0 : m_field - 1;
      m_typed = 0;
      Invalidate();
      break;
    case VK_RIGHT:
      m_field = std::min(FieldCount() - 1, m_field + 1);
      m_typed = 0;
      Invalidate();
      break;
    default: SetMsgHandled(FALSE);
  }
}

void SDateTimePicker::OnChar(UINT nChar, UINT, UINT) {
  if (nChar < L'0' || nChar > L'9' || m_field == kNone) {
    SetMsgHandled(FALSE);
    return;
  }
  int start = 0, len = 0;
  FieldSpan(m_field, &start, &len);
  m_typedValue = (m_typed == 0 ? 0 : m_typedValue * 10) + static_cast<int>(nChar - L'0');
  ++m_typed;
  if (m_typed < len) return;  // the field takes effect when all its digits are in
  const FieldRange ranges[6] = {{1601, 9999}, {1, 12}, {1, 31}, {0, 23}, {0, 59}, {0, 59}};
  const FieldRange r = ranges[m_field];
  m_typed = 0;
  if (m_typedValue < r.lo || m_typedValue > r.hi) return;
  SetField(m_field, m_typedValue);
  if (m_field + 1 < FieldCount()) ++m_field;
}

BOOL SDateTimePicker::OnMouseWheel(UINT, short zDelta, CPoint) {
  Step(zDelta > 0 ? 1 : -1);
  return TRUE;
}

void SDateTimePicker::OnKillFocus(SWindow *pNewFocus) {
  m_typed = 0;
  SWindow::OnKillFocus(pNewFocus);
}

HRESULT SDateTimePicker::SetAttribute(const SStringW &name, const SStringW &value, BOOL bLoading) {
  if (name.CompareNoCase(L"timeEnable") == 0) {
    bool flag = false;
    if (!ParseBool(value, &flag)) return E_FAIL;
    m_bTimeEnable = flag;
    if (m_field >= FieldCount()) m_field = kNone;
    UpdateText();
    return S_OK;
  }
  if (name.CompareNoCase(L"text") == 0) return S_OK;  // the text is the time's
  return SWindow::SetAttribute(name, value, bLoading);
}

}  // namespace SOUI
