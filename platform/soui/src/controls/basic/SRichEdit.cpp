/*
 * An edit box for one or more lines that keeps its text in a single string and its state as
 * character offsets: an anchor and a caret that span the selection, plus scroll offsets in pixels.
 * Typing, pasting and the delete keys end in Insert, which filters the input, replaces the
 * selection, scrolls and notifies. Painting, caret movement and hit testing share LineStarts and
 * the measuring of ShownText, so offsets and pixels agree between them.
 */
#include "soui/controls/SRichEdit.h"

#include "DrawHelpers.h"
#include "soui/controls/BasicEvents.h"

#include <algorithm>

namespace SOUI {
namespace {

// One string shared by all edits in the process; being a function-local static, it is constructed
// on first use.
SStringW &Clipboard() {
  static SStringW text;
  return text;
}

// Ctrl with a letter reaches OnChar as the letter's place in the alphabet, so Ctrl+C is 3.
constexpr wchar_t kCtrlA = 1, kCtrlC = 3, kCtrlV = 22, kCtrlX = 24;

}  // namespace

void SetClipboardText(const SStringW &text) { Clipboard() = text; }
SStringW GetClipboardText() { return Clipboard(); }

SRichEdit::SRichEdit() {
  m_evtSet.addEvent(EventRENotify::EventID, EventRENotify::GetClassName());
  m_bFocusable = TRUE;
  m_strCursor = L"ibeam";
  m_rcPadding = RECT{3, 2, 3, 2};
}

// ---- text and selection

void SRichEdit::SetWindowText(LPCWSTR text) {
  // Compared before the text is replaced. Setting an equal text still resets caret and scrolling
  // but sends no notification.
  const bool changed = m_strText != (text ? text : L"");
  SetTextQuietly(text ? text : L"");
  if (changed) OnTextChanged();
}

// Replaces the text without firing EN_CHANGE. Old offsets mean nothing in the new text, so the
// selection collapses to its end and scrolling restarts from zero.
void SRichEdit::SetTextQuietly(const SStringW &text) {
  SWindow::SetWindowText(text);
  m_nCaret = m_nAnchor = m_strText.GetLength();
  m_nScrollX = m_nScrollY = 0;
  ScrollToCaret();
}

void SRichEdit::SetSel(long nStart, long nEnd, BOOL) {
  const long len = m_strText.GetLength();
  // A negative start drops the selection and puts the caret at the end; a negative end alone means
  // up to the end of the text.
  if (nStart < 0) {
    m_nAnchor = m_nCaret = len;
  } else {
    m_nAnchor = std::min(nStart, len);
    m_nCaret = nEnd < 0 ? len : std::min(nEnd, len);
  }
  ScrollToCaret();
  Invalidate();
}

void SRichEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
  // Each half goes through short to keep its sign: 0xFFFF0000 unpacks to start 0 and end -1, which
  // selects everything.
  SetSel(static_cast<long>(static_cast<short>(LOWORD(dwSelection))),
         static_cast<long>(static_cast<short>(HIWORD(dwSelection))), bNoScroll);
}

void SRichEdit::GetSel(long *pnStart, long *pnEnd) const {
  const long len = m_strText.GetLength();
  // The anchor lies after the caret when selecting backwards, so the pair is sorted: anchor 5 and
  // caret 2 give 2 and 5. Equal results mean no selection.
  if (pnStart) *pnStart = std::min(std::min(m_nAnchor, m_nCaret), len);
  if (pnEnd) *pnEnd = std::min(std::max(m_nAnchor, m_nCaret), len);
}

void SRichEdit::ReplaceSel(LPCWSTR text, BOOL) { Insert(text ? text : L""); }

BOOL SRichEdit::SetReadOnly(BOOL bReadOnly) {
  m_bReadOnly = bReadOnly;
  Invalidate();
  return TRUE;
}

DWORD SRichEdit::SetEventMask(DWORD dwMask) {
  const DWORD old = m_dwEventMask;
  m_dwEventMask = dwMask;
  return old;
}

void SRichEdit::OnTextChanged() {
  // The owner hears of changes only after setting ENM_CHANGE through the event mask or the notify
  // attribute.
  if (!(m_dwEventMask & ENM_CHANGE)) return;
  EventRENotify evt(this);
  evt.iNotify = EN_CHANGE;
  FireEvent(evt);
}

// Only edits the string and collapses the selection to where it began. Callers check for read-only
// beforehand, and scroll, repaint and notify afterwards.
void SRichEdit::DeleteSelection() {
  long a = 0, b = 0;
  GetSel(&a, &b);
  if (a == b) return;
  std::wstring s = m_strText.str();
  s.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
  m_strText = s.c_str();
  m_nCaret = m_nAnchor = a;
}

// The common path for user edits. Filtering comes first, then the selection is replaced and the
// caret ends up behind the new text. Empty input with a selection is a plain deletion, which is
// how the Delete and Backspace keys use it.
void SRichEdit::Insert(const SStringW &raw) {
  if (m_bReadOnly) return;
  std::wstring text;
  for (wchar_t c : raw.str()) {
    if (m_bNumber && (c < L'0' || c > L'9')) continue;  // digits only, typed or pasted
    if (!m_bMultiLines && (c == L'\r' || c == L'\n')) continue;
    // Lines are separated by a lone \n, so a pasted \r\n shrinks to one character.
    if (c == L'\r') continue;
    text.push_back(c);
  }
  if (text.empty() && !HasSelection()) return;
  DeleteSelection();
  std::wstring s = m_strText.str();
  // Read after DeleteSelection, which has moved the caret to the start of the removed part.
  const long at = std::min(m_nCaret, static_cast<long>(s.size()));
  s.insert(static_cast<size_t>(at), text);
  m_strText = s.c_str();
  m_nCaret = m_nAnchor = at + static_cast<long>(text.size());
  ScrollToCaret();
  Invalidate();
  OnTextChanged();
}

void SRichEdit::Copy() {
  long a = 0, b = 0;
  GetSel(&a, &b);
  // A password never leaves the control.
  if (a == b || m_bPassword) return;
  SetClipboardText(m_strText.Mid(a, b - a));
}

void SRichEdit::Cut() {
  // Copy does nothing for a password, so cutting one would lose the text without storing it; hence
  // the check here too.
  if (m_bReadOnly || m_bPassword || !HasSelection()) return;
  Copy();
  DeleteSelection();
  ScrollToCaret();
  Invalidate();
  OnTextChanged();
}

void SRichEdit::Paste() { Insert(GetClipboardText()); }

// ---- geometry of the text

SStringW SRichEdit::ShownText() const {
  if (!m_bPassword) return m_strText;
  // The mask has as many characters as the real text, so offsets are valid in both strings.
  return SStringW(std::wstring(static_cast<size_t>(m_strText.GetLength()), m_chPassword).c_str());
}

// Returns the offset at which each line begins, with 0 always first, so the result is never empty.
// "ab\ncd" gives 0 and 3; a line ends one before the next start, here at 2, which is the \n
// itself.
std::vector<long> SRichEdit::LineStarts() const {
  std::vector<long> starts{0};
  if (!m_bMultiLines) return starts;
  for (long i = 0; i < m_strText.GetLength(); ++i)
    if (m_strText.str()[static_cast<size_t>(i)] == L'\n') starts.push_back(i + 1);
  return starts;
}

int SRichEdit::LineOf(long pos, const std::vector<long> &starts) const {
  int line = 0;
  for (size_t i = 0; i < starts.size(); ++i)
    if (starts[i] <= pos) line = static_cast<int>(i);
  return line;
}

int SRichEdit::LineHeight() {
  const SIZE sz = MeasureText(L"");
  // The fallback keeps the height above zero, since PosFromPoint divides by it.
  return sz.cy > 0 ? sz.cy : 16;
}

// Distance in pixels from the start of the line, before scrolling. It measures the shown text, so
// a password caret follows the mask characters.
int SRichEdit::XOf(long pos, const std::vector<long> &starts) {
  const long start = starts[static_cast<size_t>(LineOf(pos, starts))];
  if (pos <= start) return 0;
  return MeasureText(ShownText().Mid(start, pos - start)).cx;
}

CRect SRichEdit::TextRect() const { return GetLayoutRect(); }

// A single line stands in the middle of the edit. The fonts' ascent leaves
// room above the glyphs, so a centred logical line still shows its text
// low (and cut at the bottom in a cell as short as the line); the line is
// centred on a digit's ink instead, which centres figures, capitals and
// CJK text alike and does not move as the text changes.
int SRichEdit::FirstLineTop(IRenderTarget *rt, const CRect &rc) const {
  RECT ink;
  if (m_bMultiLines || !rt->MeasureTextInk(L"0", 1, &ink)) return rc.top;
  // With a height of 20 and ink from 4 to 14, the top is offset by 5 - 4 = 1, leaving 5 pixels
  // above and below the digit.
  return rc.top + (rc.Height() - (ink.bottom - ink.top)) / 2 - ink.top;
}

long SRichEdit::PosFromPoint(CPoint pt) {
  const CRect rc = TextRect();
  const std::vector<long> starts = LineStarts();
  const int lineHeight = LineHeight();
  int line = m_bMultiLines ? (pt.y - rc.top + m_nScrollY) / lineHeight : 0;
  // Points above or below the text, common while dragging, fall on the first or last line.
  line = std::clamp(line, 0, static_cast<int>(starts.size()) - 1);
  const long start = starts[static_cast<size_t>(line)];
  const long end = line + 1 < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(line) + 1] - 1
                                                               : m_strText.GetLength();
  const int x = pt.x - rc.left + m_nScrollX;
  const SStringW shown = ShownText();
  // The nearest gap between characters.
  long best = start;
  int prev = 0;
  for (long p = start + 1; p <= end; ++p) {
    const int w = MeasureText(shown.Mid(start, p - start)).cx;
    // A gap wins once x reaches the middle of the character before it. With characters 10 wide, x
    // = 4 stays at the start and x = 5 moves behind the first one.
    if (x >= (prev + w) / 2) best = p;
    else break;
    prev = w;
  }
  return best;
}

void SRichEdit::MoveCaret(long pos, bool extend) {
  // Clamping here lets the arrow keys pass caret - 1 or caret + 1 without checking the ends.
  m_nCaret = std::clamp(pos, 0L, static_cast<long>(m_strText.GetLength()));
  // Leaving the anchor alone is what extends the selection; moving it along collapses the
  // selection.
  if (!extend) m_nAnchor = m_nCaret;
  ScrollToCaret();
  Invalidate();
}

void SRichEdit::ScrollToCaret() {
  const CRect rc = TextRect();
  // Not laid out yet: OnSize scrolls once the edit has its size.
  if (m_pContainer == nullptr || rc.IsRectEmpty()) return;
  const std::vector<long> starts = LineStarts();
  const int x = XOf(std::min(m_nCaret, static_cast<long>(m_strText.GetLength())), starts);
  // Scrolls just far enough to show the one pixel wide caret: at x = 130 in a width of 100 the
  // offset becomes 31, which puts the caret in the last column, 99.
  if (x - m_nScrollX > rc.Width() - 1) m_nScrollX = x - rc.Width() + 1;
  if (x < m_nScrollX) m_nScrollX = x;
  if (m_bMultiLines) {
    const int lineHeight = LineHeight();
    const int y = LineOf(m_nCaret, starts) * lineHeight;
    if (y + lineHeight - m_nScrollY > rc.Height()) m_nScrollY = y + lineHeight - rc.Height();
    // Comes second so that the top of the line wins when the edit is shorter than one line.
    if (y < m_nScrollY) m_nScrollY = y;
  }
}

void SRichEdit::OnSize(UINT, CSize) {
  // The old offsets were worked out for the previous size, so scrolling starts afresh from the
  // caret.
  m_nScrollX = m_nScrollY = 0;
  ScrollToCaret();
}

// ---- painting

void SRichEdit::OnPaint(IRenderTarget *pRT) {
  const CRect rc = TextRect();
  SPainter painter;
  BeforePaint(pRT, painter);
  // Scrolled text reaches past the text area, so everything up to PopClip is cut to it.
  pRT->PushClipRect(&rc, RGN_AND);
  const int lineHeight = LineHeight();
  const int top = FirstLineTop(pRT, rc);
  // The cue appears only while the edit is empty and unfocused; its colour is put back before the
  // real text is drawn.
  if (m_strText.IsEmpty() && !IsFocused() && !m_strCueText.IsEmpty()) {
    const COLORREF old = pRT->SetTextColor(m_crCue);
    pRT->TextOut(rc.left, top, m_strCueText.c_str(), m_strCueText.GetLength());
    pRT->SetTextColor(old);
  }
  const SStringW shown = ShownText();
  const std::vector<long> starts = LineStarts();
  long selA = 0, selB = 0;
  GetSel(&selA, &selB);
  for (size_t i = 0; i < starts.size(); ++i) {
    const long start = starts[i];
    const long end = i + 1 < starts.size() ? starts[i + 1] - 1 : shown.GetLength();
    const int y = top + static_cast<int>(i) * lineHeight - m_nScrollY;
    // Lines wholly outside the visible height are skipped before anything is measured.
    if (y + lineHeight < rc.top || y > rc.bottom) continue;
    const int x0 = rc.left - m_nScrollX;
    // The part of the selection on this line. Selecting 1 to 5 in "ab\ncd" gives 1 to 2 on the
    // first line and 3 to 5 on the second, so the line break gets no highlight.
    const long a = std::max(selA, start), b = std::min(selB, end);
    if (a < b && IsFocused()) {
      const int xa = x0 + MeasureText(shown.Mid(start, a - start)).cx;
      const int xb = x0 + MeasureText(shown.Mid(start, b - start)).cx;
      const RECT sel{xa, y, xb, y + lineHeight};
      // Filled before the text is drawn, or it would cover the glyphs.
      pRT->FillSolidRect(&sel, m_crSelBkgnd);
    }
    if (end > start) pRT->TextOut(x0, y, shown.c_str() + start, static_cast<int>(end - start));
  }
  if (IsFocused()) {
    const int line = LineOf(m_nCaret, starts);
    const int x = rc.left - m_nScrollX + XOf(m_nCaret, starts);
    const int y = top + line * lineHeight - m_nScrollY;
    const RECT caret{x, y, x + 1, y + lineHeight};
    pRT->FillSolidRect(&caret, GetTextColor());
  }
  pRT->PopClip();
  AfterPaint(pRT, painter);
}

// ---- input

void SRichEdit::OnLButtonDown(UINT nFlags, CPoint pt) {
  SWindow::OnLButtonDown(nFlags, pt);
  // With Shift held, a click extends the selection from the existing anchor. m_bShift follows the
  // Shift key messages this edit receives.
  MoveCaret(PosFromPoint(pt), m_bShift);
  m_bSelecting = true;
}

void SRichEdit::OnLButtonUp(UINT nFlags, CPoint pt) {
  m_bSelecting = false;
  SWindow::OnLButtonUp(nFlags, pt);
}

void SRichEdit::OnMouseMove(UINT, CPoint pt) {
  // The anchor stays where the button went down, so dragging either way selects from there.
  if (m_bSelecting) MoveCaret(PosFromPoint(pt), true);
}

void SRichEdit::OnKeyDown(UINT nChar, UINT, UINT) {
  const std::vector<long> starts = LineStarts();
  const int line = LineOf(m_nCaret, starts);
  // The end of a line that has a successor is the offset of its \n, so End stops before the break.
  const long lineEnd = line + 1 < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(line) + 1] - 1
                                                                  : m_strText.GetLength();
  switch (nChar) {
    case VK_SHIFT: m_bShift = true; break;
    case VK_LEFT: MoveCaret(m_nCaret - 1, m_bShift); break;
    case VK_RIGHT: MoveCaret(m_nCaret + 1, m_bShift); break;
    case VK_HOME: MoveCaret(starts[static_cast<size_t>(line)], m_bShift); break;
    case VK_END: MoveCaret(lineEnd, m_bShift); break;
    case VK_UP:
    case VK_DOWN: {
      const int target = line + (nChar == VK_UP ? -1 : 1);
      // With no line to move to, the key is reported as unhandled instead of being swallowed.
      if (!m_bMultiLines || target < 0 || target >= static_cast<int>(starts.size())) {
        SetMsgHandled(FALSE);
        break;
      }
      const long column = m_nCaret - starts[static_cast<size_t>(line)];
      const long tStart = starts[static_cast<size_t>(target)];
      const long tEnd = target + 1 < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(target) + 1] - 1
                                                                     : m_strText.GetLength();
      // The column is counted in characters, not pixels, and cut to the target's length: from
      // column 5 to a line of 2 characters, the caret lands at its end.
      MoveCaret(std::min(tStart + column, tEnd), m_bShift);
      break;
    }
    case VK_DELETE:
      // Checked before the anchor moves; Insert would refuse the edit and leave a stray
      // one-character selection behind.
      if (m_bReadOnly) break;
      if (!HasSelection()) {
        if (m_nCaret >= m_strText.GetLength()) break;
        // Selects the character after the caret, so that inserting nothing removes it.
        m_nAnchor = m_nCaret + 1;
      }
      Insert(L"");
      break;
    case VK_BACK:
      if (m_bReadOnly) break;
      if (!HasSelection()) {
        if (m_nCaret == 0) break;
        // Same trick as Delete, with the character before the caret; DeleteSelection then moves
        // the caret back to it.
        m_nAnchor = m_nCaret - 1;
      }
      Insert(L"");
      break;
    case VK_RETURN:
      // Enter belongs to the dialog unless the edit takes lines.
      if (!m_bMultiLines) SetMsgHandled(FALSE);
      break;
    default: SetMsgHandled(FALSE);
  }
}

void SRichEdit::OnKeyUp(UINT nChar, UINT, UINT) {
  if (nChar == VK_SHIFT) m_bShift = false;
  // Even a released Shift is passed on, as this edit only records it.
  SetMsgHandled(FALSE);
}

void SRichEdit::OnChar(UINT nChar, UINT, UINT) {
  switch (nChar) {
    // The L suffixes matter: with plain ints the second argument would match BOOL exactly and pick
    // the packed DWORD overload.
    case kCtrlA: SetSel(0L, -1L); return;
    case kCtrlC: Copy(); return;
    case kCtrlX: Cut(); return;
    case kCtrlV: Paste(); return;
    case VK_BACK: return;  // handled as a key
    case L'\r':
      // Enter arrives as \r, which Insert drops, so it is stored as \n.
      if (m_bMultiLines) Insert(L"\n");
      else SetMsgHandled(FALSE);
      return;
    default: break;
  }
  // Other control characters are never inserted, and are left for someone else to handle.
  if (nChar < 0x20 || nChar == 0x7F) {
    SetMsgHandled(FALSE);
    return;
  }
  const wchar_t text[2] = {static_cast<wchar_t>(nChar), 0};
  Insert(text);
}

BOOL SRichEdit::ProcessSwndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult) {
  switch (uMsg) {
    case EM_SETEVENTMASK: lResult = static_cast<LRESULT>(SetEventMask(static_cast<DWORD>(lParam))); return TRUE;
    case EM_GETEVENTMASK: lResult = static_cast<LRESULT>(m_dwEventMask); return TRUE;
    case EM_SETSEL: SetSel(static_cast<long>(wParam), static_cast<long>(lParam)); return TRUE;
    case EM_GETSEL: {
      long a = 0, b = 0;
      GetSel(&a, &b);
      // Start goes in the low word and end in the high word, so 2 and 5 give 0x00050002.
      lResult = MAKELONG(a, b);
      return TRUE;
    }
    case EM_REPLACESEL: ReplaceSel(reinterpret_cast<LPCWSTR>(lParam)); return TRUE;
    case EM_SETREADONLY: SetReadOnly(static_cast<BOOL>(wParam)); lResult = TRUE; return TRUE;
    default: return SWindow::ProcessSwndMessage(uMsg, wParam, lParam, lResult);
  }
}

void SRichEdit::OnAttributeEffect(unsigned effect, BOOL bLoading) {
  SWindow::OnAttributeEffect(effect, bLoading);
  // An attribute may have changed text or metrics, so the caret is brought back into view once the
  // base class has applied it.
  ScrollToCaret();
}

HRESULT SRichEdit::OnAttrReadOnly(const SStringW &value, BOOL) {
  bool flag = false;
  if (AttrReadBool(value, &flag) != S_OK) return E_FAIL;
  SetReadOnly(flag);
  return S_OK;
}

HRESULT SRichEdit::OnAttrNotifyChange(const SStringW &value, BOOL) {
  bool flag = false;
  if (AttrReadBool(value, &flag) != S_OK) return E_FAIL;
  // Touches only the ENM_CHANGE bit and leaves the rest of the mask as it was.
  SetEventMask(flag ? (m_dwEventMask | ENM_CHANGE) : (m_dwEventMask & ~ENM_CHANGE));
  return S_OK;
}

HRESULT SRichEdit::OnAttrWantReturn(const SStringW &value, BOOL) {
  bool flag = false;
  if (AttrReadBool(value, &flag) != S_OK) return E_FAIL;
  // Can only switch multi-line on; a false value does not undo it.
  m_bMultiLines = m_bMultiLines || flag;
  return S_OK;
}

HRESULT SRichEdit::OnAttrPasswordChar(const SStringW &value, BOOL) {
  // Exactly one character is accepted, because ShownText replaces each character by one mask
  // character.
  if (value.GetLength() != 1) return E_FAIL;
  m_chPassword = value[0];
  Invalidate();
  return S_OK;
}

HRESULT SRichEdit::OnAttrText(const SStringW &value, BOOL bLoading) {
  const HRESULT hr = SWindow::OnAttrText(value, bLoading);
  // Offsets are taken after the base class has handled the text, so that the caret matches the
  // resulting length.
  m_nCaret = m_nAnchor = m_strText.GetLength();
  return hr;
}

}  // namespace SOUI
