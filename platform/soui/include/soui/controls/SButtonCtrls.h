// Clickable controls: buttons, image windows, check and radio boxes, switch.
//
// A click (press and release over the control) raises EventCmd (10000);
// every release raises EventLButtonUp (8108). Check boxes, radio boxes and
// switches change their state before EventCmd is raised, except the switch,
// whose command handler sees the position it had before the click. A change
// of check state also raises EventSwndStateChanged (8106).
// UI thread only; the window tree owns them.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

// "button": text centred over its skin (a drawn button when it has none).
// Space or Enter on a focused button clicks it.
class SButton : public SWindow {
  SOUI_CLASS_NAME(SButton, L"button")

 public:
  SButton();
  ~SButton() override;

 protected:
  BOOL OnEraseBkgnd(IRenderTarget *pRT) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  // The look of a button without a skin (null for image buttons).
  ISkinObj *m_pDefaultSkin = nullptr;  // owned reference
};

// "imgbtn": a button drawn only by its skin's states.
class SImageButton : public SButton {
  SOUI_CLASS_NAME(SImageButton, L"imgbtn")

 public:
  SImageButton();
};

// "img": one picture of a multi-picture skin ("skin", "iconIndex"/"iIcon"),
// or a bitmap given by code.
class SImageWnd : public SWindow {
  SOUI_CLASS_NAME(SImageWnd, L"img")

 public:
  // Shows picture `iIcon` of the skin; FALSE when the skin has no such one.
  BOOL SetIcon(int iIcon);
  int GetIcon() const { return m_iIcon; }
  // Shows `pBitmap` (the window takes a reference) instead of the skin.
  void SetImage(IBitmap *pBitmap);
  ISkinObj *GetSkin() const { return m_pSkin; }
  SOUI_ATTRS_BEGIN()
    ATTR_SKIN(L"skin", m_pSkin, kAttrRelayout)
    ATTR_INT_RANGE(L"iconIndex", m_iIcon, 0, INT_MAX, kAttrRepaint)
    ATTR_INT_RANGE(L"iIcon", m_iIcon, 0, INT_MAX, kAttrRepaint)
  SOUI_ATTRS_END()
  SIZE GetDesiredSize() override;

 protected:
  void OnPaint(IRenderTarget *pRT) override;

  ISkinObj *m_pSkin = nullptr;  // held by the skin pool
  int m_iIcon = 0;
  RefPtr<IBitmap> m_image;
};

// The common part of check and radio boxes: a box ("skin": states normal,
// hover, pushed, disabled, then the same four checked; drawn when absent)
// followed by the text. "checked"/"check" sets the state.
class SCheckableBase : public SWindow {
  SOUI_CLASS_NAME(SCheckableBase, L"checkable")

 public:
  SCheckableBase();
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"checked", OnAttrChecked)
    ATTR_CUSTOM(L"check", OnAttrChecked)
    ATTR_SKIN(L"focusSkin", m_pFocusSkin, kAttrNone)
  SOUI_ATTRS_END()
  // Sets the state quietly (no EventCmd); raises EventSwndStateChanged when
  // it changes.
  virtual void SetCheckState(BOOL bCheck);

 protected:
  HRESULT OnAttrChecked(const SStringW &value, BOOL bLoading);
  // The skin is the box's, not the background's.
  BOOL OnEraseBkgnd(IRenderTarget *pRT) override;
  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  // What a click does to the state.
  virtual void OnClicked() = 0;
  virtual void DrawBox(IRenderTarget *pRT, const CRect &rcBox) = 0;
  SIZE GetDesiredSize() override;
  static constexpr int kBox = 13;

  ISkinObj *m_pFocusSkin = nullptr;
  bool m_bQuiet = false;  // applying the layout: no state event
};

// "check": a click toggles the state.
class SCheckBox : public SCheckableBase {
  SOUI_CLASS_NAME(SCheckBox, L"check")

 protected:
  void OnClicked() override;
  void DrawBox(IRenderTarget *pRT, const CRect &rcBox) override;
};

// "radio": checking one unchecks the other radio boxes of its group: its
// siblings (radio or radio2) from the nearest one before it marked
// group="1" (or the first) up to the next one so marked.
class SRadioBox : public SCheckableBase {
  SOUI_CLASS_NAME(SRadioBox, L"radio")

 public:
  void SetCheckState(BOOL bCheck) override;
  SOUI_ATTRS_BEGIN()
    ATTR_BOOL(L"group", m_bGroupStart, kAttrNone)
  SOUI_ATTRS_END()
  bool StartsGroup() const { return m_bGroupStart; }

 protected:
  void OnClicked() override;
  void DrawBox(IRenderTarget *pRT, const CRect &rcBox) override;

 private:
  bool m_bGroupStart = false;
};

// "radio2": a checkable tool button: its skin is drawn over the whole window
// (the pushed picture while checked), its text and child windows on top;
// grouped like radio boxes. The child windows are the button's face: a
// press on them is the button's.
class SRadioBox2 : public SRadioBox {
  SOUI_CLASS_NAME(SRadioBox2, L"radio2")

 public:
  SWindow *SwndFromPoint(POINT pt) override { return IsContainPoint(pt, FALSE) ? this : nullptr; }

 protected:
  BOOL OnEraseBkgnd(IRenderTarget *pRT) override;
  void OnPaint(IRenderTarget *pRT) override;
  SIZE GetDesiredSize() override { return SWindow::GetDesiredSize(); }
};

// "switch": on/off ("open" 0/1) drawn as a sliding knob ("skin": two
// pictures, off then on, when given).
class SSwitch : public SWindow {
  SOUI_CLASS_NAME(SSwitch, L"switch")

 public:
  SSwitch();
  BOOL IsOpen() const { return IsChecked(); }
  void SetOpen(BOOL bOpen);
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"open", OnAttrOpen)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrOpen(const SStringW &value, BOOL bLoading);
  BOOL OnEraseBkgnd(IRenderTarget *pRT) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;

 private:
  COLORREF m_crOn = RGBA(0x2E, 0x9B, 0x4A, 0xFF);
  COLORREF m_crOff = RGBA(0x80, 0x80, 0x80, 0xFF);
};

}  // namespace SOUI
