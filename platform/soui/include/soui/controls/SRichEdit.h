// Text entry: "richedit" (SRichEdit) and "edit" (SEdit, the same control).
//
// Single line by default; multiLines="1" takes Enter as a new line.
// password="1" shows every character as passwordChar ('*'); readOnly="1"
// refuses changes (the caret, selection and copy still work); number="1"
// takes digits only (typed or pasted); cueText is shown grey while the edit
// is empty and unfocused; notifyChange="1" is EM_SETEVENTMASK with
// ENM_CHANGE.
//
// With ENM_CHANGE in the event mask, every change of the text (typed,
// pasted, deleted, or set by SetWindowText) raises EventRENotify (16000)
// with iNotify EN_CHANGE (0x300). Focus raises 8100/8101. Ctrl+C, Ctrl+X,
// Ctrl+V and Ctrl+A (the control characters they type) copy, cut, paste and
// select all through the kit's clipboard, which lives in this process.
// UI thread only; the window tree owns the control.
#pragma once

#include "soui/SWindow.h"

#ifndef EM_GETSEL
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_REPLACESEL 0x00C2
#define EM_SETREADONLY 0x00CF
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_SETEVENTMASK (WM_USER + 69)
#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define EN_CHANGE 0x0300
#endif

namespace SOUI {

// The kit's clipboard: text copied by one control and pasted by another in
// this process.
void SetClipboardText(const SStringW &text);
SStringW GetClipboardText();

class SRichEdit : public SWindow {
  SOUI_CLASS_NAME(SRichEdit, L"richedit")

 public:
  SRichEdit();

  // Replaces the text (caret to the end, no selection); raises EN_CHANGE
  // when the text differs.
  void SetWindowText(LPCWSTR text) override;
  // Selection as character positions; nEnd -1 means the end of the text.
  // nStart -1 removes the selection and puts the caret at the end.
  void SetSel(long nStart, long nEnd, BOOL bNoScroll = FALSE);
  // The kit's packed form: MAKELONG(start, end), each a 16-bit signed
  // position (-1 as above). SetSel(-1) puts the caret at the end.
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
  void GetSel(long *pnStart, long *pnEnd) const;
  // Replaces the selection (inserts at the caret), as if typed.
  void ReplaceSel(LPCWSTR text, BOOL bCanUndo = TRUE);
  long GetCaretPos() const { return m_nCaret; }

  BOOL GetReadOnly() const { return m_bReadOnly; }
  BOOL SetReadOnly(BOOL bReadOnly);
  DWORD GetEventMask() const { return m_dwEventMask; }
  // Returns the previous mask.
  DWORD SetEventMask(DWORD dwMask);
  void Copy();
  void Cut();
  void Paste();

  SOUI_ATTRS_BEGIN()
    ATTR_BOOL(L"multiLines", m_bMultiLines, kAttrRepaint)
    ATTR_BOOL(L"password", m_bPassword, kAttrRepaint)
    ATTR_BOOL(L"number", m_bNumber, kAttrRepaint)
    ATTR_CUSTOM(L"readOnly", OnAttrReadOnly)
    ATTR_CUSTOM(L"notifyChange", OnAttrNotifyChange)
    ATTR_CUSTOM(L"wantReturn", OnAttrWantReturn)
    ATTR_CUSTOM(L"passwordChar", OnAttrPasswordChar)
    ATTR_STRINGW(L"cueText", m_strCueText, kAttrRepaint)
    ATTR_COLOR(L"colorCueText", m_crCue, kAttrRepaint)
    ATTR_COLOR(L"colorSelBkgnd", m_crSelBkgnd, kAttrRepaint)
    ATTR_CUSTOM(L"text", OnAttrText)
  SOUI_ATTRS_END()
  // A change of the text's look keeps the caret in view.
  void OnAttributeEffect(unsigned effect, BOOL bLoading) override;
  BOOL ProcessSwndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult) override;

 protected:
  HRESULT OnAttrReadOnly(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrNotifyChange(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrWantReturn(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrPasswordChar(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrText(const SStringW &value, BOOL bLoading);
  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnSize(UINT nType, CSize size) override;

  // Every change of the text; raises EN_CHANGE when the event mask asks.
  virtual void OnTextChanged();

 public:
  // Sets the text without telling anyone (combo boxes showing their item).
  void SetTextQuietly(const SStringW &text);

 private:
  // The text as shown (password characters in place of the text).
  SStringW ShownText() const;
  // Lines of the shown text: start positions (multi-line splits at '\n').
  std::vector<long> LineStarts() const;
  int LineOf(long pos, const std::vector<long> &starts) const;
  int LineHeight();
  // The x offset of `pos` within its line, in pixels.
  int XOf(long pos, const std::vector<long> &starts);
  long PosFromPoint(CPoint pt);
  void MoveCaret(long pos, bool extend);
  void ScrollToCaret();
  void Insert(const SStringW &text);
  void DeleteSelection();
  bool HasSelection() const { return m_nAnchor != m_nCaret; }
  CRect TextRect() const;
  // Top of the first line as `rt` paints it in `rc`.
  int FirstLineTop(IRenderTarget *rt, const CRect &rc) const;

  long m_nCaret = 0;
  long m_nAnchor = 0;  // the other end of the selection
  int m_nScrollX = 0;
  int m_nScrollY = 0;
  bool m_bMultiLines = false;
  bool m_bPassword = false;
  wchar_t m_chPassword = L'*';
  bool m_bNumber = false;
  BOOL m_bReadOnly = FALSE;
  bool m_bSelecting = false;
  bool m_bShift = false;
  DWORD m_dwEventMask = ENM_NONE;
  SStringW m_strCueText;
  COLORREF m_crCue = RGBA(0xA0, 0xA0, 0xA0, 0xFF);
  COLORREF m_crSelBkgnd = RGBA(0x33, 0x99, 0xFF, 0xFF);
};

class SEdit : public SRichEdit {
  SOUI_CLASS_NAME(SEdit, L"edit")
};

}  // namespace SOUI
