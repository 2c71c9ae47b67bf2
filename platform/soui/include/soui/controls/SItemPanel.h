// Item panels: the row windows of list views. A panel is a window tree of
// its own, not a child of the list: it is laid out in its own coordinates
// (0,0 at its top-left corner), painted by the list at the row's place with
// the render target's origin moved there, and given the mouse input that
// lands on its row with the point made relative to it. Invalidation,
// capture and focus inside it are passed to the list, which owns it.
//
// Events of windows inside a panel that nobody handled reach the list as
// EventOfPanel (10006) carrying the panel and the original event; the panel
// itself raises EventItemPanelClick (10007), EventItemPanelDbclick (10008)
// and EventItemPanelRclick (10009), and on a left release over it its
// command (EventCmd), its other events muted during the release. The list
// sets a panel's hover (1) and check (4) states with ModifyItemState,
// which raises no events. UI thread only.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

class SItemPanel;

// What a panel needs of the list that shows it.
struct IItemContainer {
  // A window of the panel took (TRUE) or gave up the mouse capture.
  virtual void OnItemSetCapture(SItemPanel *pItem, BOOL bCapture) = 0;
  // The panel's row in host-client pixels; FALSE when the row is not shown.
  virtual BOOL OnItemGetRect(const SItemPanel *pItem, CRect &rcItem) const = 0;
  // TRUE: a change inside a panel is painted with the host's next paint;
  // FALSE: at once.
  virtual BOOL IsItemRedrawDelay() const = 0;
  // A window of the panel asked to be laid out again.
  virtual void OnItemRequestRelayout(SItemPanel *pItem) = 0;

 protected:
  ~IItemContainer() = default;
};

class EventOfPanel : public TplEventArgs<EventOfPanel> {
  SOUI_CLASS_NAME(EventOfPanel, L"on_event_of_panel")
 public:
  enum { EventID = 10006 };
  explicit EventOfPanel(IObject *pSender) : TplEventArgs<EventOfPanel>(pSender) {}
  SItemPanel *pPanel = nullptr;
  EventArgs *pOrgEvt = nullptr;
};

class EventItemPanelClick : public TplEventArgs<EventItemPanelClick> {
  SOUI_CLASS_NAME(EventItemPanelClick, L"on_itemparem_click")
 public:
  enum { EventID = 10007 };
  explicit EventItemPanelClick(IObject *pSender) : TplEventArgs<EventItemPanelClick>(pSender) {}
};

class EventItemPanelDbclick : public TplEventArgs<EventItemPanelDbclick> {
  SOUI_CLASS_NAME(EventItemPanelDbclick, L"on_itemparem_dbclick")
 public:
  enum { EventID = 10008 };
  explicit EventItemPanelDbclick(IObject *pSender) : TplEventArgs<EventItemPanelDbclick>(pSender) {}
};

class EventItemPanelRclick : public TplEventArgs<EventItemPanelRclick> {
  SOUI_CLASS_NAME(EventItemPanelRclick, L"on_itemparem_rclick")
 public:
  enum { EventID = 10009 };
  explicit EventItemPanelRclick(IObject *pSender) : TplEventArgs<EventItemPanelRclick>(pSender) {}
};

class SItemPanel : public SWindow, public ISwndContainer {
  SOUI_CLASS_NAME(SItemPanel, L"itempanel")

 public:
  // `pFrameHost` is the list (the panel's owner); `pContainer` answers for
  // it. Both outlive the panel.
  SItemPanel(SWindow *pFrameHost, IItemContainer *pContainer);
  // A new panel (one reference, the caller's), built from `xmlNode` when it
  // is not empty.
  static SItemPanel *Create(SWindow *pFrameHost, pugi::xml_node xmlNode, IItemContainer *pItemContainer);
  ~SItemPanel() override;

  void SetItemIndex(LPARAM lp) { m_lpItemIndex = lp; }
  LPARAM GetItemIndex() const { return m_lpItemIndex; }
  // The row's rectangle in host-client pixels (empty when not shown).
  CRect GetItemRect() const;
  // Sizes the panel (its own coordinates) and lays it out.
  void SetPanelSize(CSize size);
  // Paints the panel at `rcItem` (host-client), limited to `rcDirty`.
  void Draw(IRenderTarget *pRT, const CRect &rcItem, LPCRECT rcDirty);
  // Gives a mouse message whose point is in host-client pixels to the
  // window of the panel under it (or the one holding the capture).
  void DoFrameEvent(UINT uMsg, WPARAM wParam, LPARAM lParam);
  COLORREF GetSelectedColor() const { return m_crSelected; }
  // Changes the panel's state (repainting it) with its events muted.
  void ModifyItemState(DWORD dwStateAdd, DWORD dwStateRemove);
  // `pt` in host-client pixels, as DoFrameEvent's: passed on to the
  // panel's window under the pointer.
  void OnMouseRest(CPoint pt) override;
  BOOL OnUpdateToolTip(CPoint pt, SStringW &strTip) override;
  // The cursor for the pointer at `pt` (host-client pixels, as above): asked
  // of the panel's window holding the capture, else the one under the
  // pointer, then of their parents up to the panel itself. FALSE when none
  // of them names a cursor. For lists that pass cursor requests on to
  // their rows.
  BOOL OnSetCursor(const CPoint &pt) override;

  SOUI_ATTRS_BEGIN()
    ATTR_COLOR(L"colorHover", m_crHover, kAttrNone)
    ATTR_COLOR(L"colorSelected", m_crSelected, kAttrNone)
    // Row heights are the list's.
    ATTR_IGNORE(L"itemHeight")
    ATTR_IGNORE(L"defHeight")
  SOUI_ATTRS_END()
  BOOL OnRelayEvent(EventArgs &evt) override;

  // ---- ISwndContainer
  HWND GetHostHwnd() override { return m_pFrmHost->GetHostHwnd(); }
  void OnInvalidate(LPCRECT rc) override;
  void OnRequestRelayout() override;
  SWindow *GetCapture() override { return m_pCapture; }
  SWindow *SetCapture(SWindow *pWnd) override;
  BOOL ReleaseCapture(SWindow *pWnd) override;
  SWindow *GetFocus() override { return m_pFocus; }
  void SetFocus(SWindow *pWnd) override;
  void OnWindowGone(SWindow *pWnd) override;
  SStringW GetTranslatorContext() override;
  int GetScale() override { return m_pFrmHost->GetScale(); }
  // The list's host ticks for the panel's windows.
  BOOL RegisterTimelineHandler(ITimelineHandler *pHandler) override;
  BOOL UnregisterTimelineHandler(ITimelineHandler *pHandler) override;

 protected:
  BOOL OnEraseBkgnd(IRenderTarget *pRT) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;

 private:
  SWindow *m_pFrmHost;
  IItemContainer *m_pItemContainer;
  LPARAM m_lpItemIndex = -1;
  SWindow *m_pCapture = nullptr;
  SWindow *m_pFocus = nullptr;
  SWindow *m_pHover = nullptr;
  bool m_bLayoutDirty = true;
  COLORREF m_crHover = CR_INVALID;
  COLORREF m_crSelected = CR_INVALID;
};

}  // namespace SOUI
