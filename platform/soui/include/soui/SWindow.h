// The window tree of a host window.
//
// A SWindow is a rectangle of a host window (no system window of its own)
// with children; later siblings lie above earlier ones. Rectangles and
// mouse points are in host-client pixels. A parent owns its children and
// deletes them with itself. Windows are built from layout XML
// (InitFromXml, CreateChildren) and live on the UI thread only.
//
// Events a window fires go first to its own event set, then, unless a
// subscriber handled them, up the owner chain (the parent by default) to
// the host window's event map.
#pragma once

#include "soui/EventArgs.h"
#include "soui/EventMap.h"
#include "soui/SAttr.h"
#include "soui/SEventSet.h"
#include "soui/SMsgMap.h"
#include "soui/SObjRef.h"
#include "soui/SObject.h"
#include "soui/SSkin.h"
#include "soui/SString.h"
#include "soui/SwndLayout.h"
#include "soui/render/IRender.h"
#include "soui/render/geometry.h"

#include <pugixml.hpp>

#include <windows.h>

#include <functional>
#include <vector>

namespace SOUI {

class SWindow;
class STimeline;

// Called once per animation frame of a host window while registered with
// it (ISwndContainer::RegisterTimelineHandler): spin repeats, animations.
// The registration ends at the latest with the handler's life, whatever
// became of the container it was made through (soui/STimeline.h).
struct ITimelineHandler {
  virtual void OnNextFrame() = 0;

 protected:
  ITimelineHandler() = default;
  ITimelineHandler(const ITimelineHandler &) = delete;
  ITimelineHandler &operator=(const ITimelineHandler &) = delete;
  ~ITimelineHandler();

 private:
  friend class STimeline;
  STimeline *m_pTimeline = nullptr;  // the timeline it is on, null when none
};

// What a window tree lives in: its host window. The host implements it.
struct ISwndContainer {
  virtual HWND GetHostHwnd() = 0;
  // Marks part of the host (host-client pixels) for repainting.
  virtual void OnInvalidate(LPCRECT rc) = 0;
  // Asks for the tree to be laid out again before the next paint.
  virtual void OnRequestRelayout() = 0;
  virtual SWindow *GetCapture() = 0;
  // Returns the previous capture window.
  virtual SWindow *SetCapture(SWindow *pWnd) = 0;
  virtual BOOL ReleaseCapture(SWindow *pWnd) = 0;
  virtual SWindow *GetFocus() = 0;
  // Moves the keyboard focus (null: no window has it).
  virtual void SetFocus(SWindow *pWnd) = 0;
  // A window of the tree is going away: forget it.
  virtual void OnWindowGone(SWindow *pWnd) = 0;
  // The translator context of the host's texts.
  virtual SStringW GetTranslatorContext() = 0;
  virtual int GetScale() = 0;
  // Frame ticks, every 10 ms of the window timers' clock while any handler
  // is registered. Registering twice is a no-op (FALSE); a handler may
  // unregister itself, or others, from OnNextFrame. A handler is registered
  // with one host at most; unregistering it through any container ends its
  // registration wherever it is.
  virtual BOOL RegisterTimelineHandler(ITimelineHandler *pHandler) = 0;
  virtual BOOL UnregisterTimelineHandler(ITimelineHandler *pHandler) = 0;

 protected:
  ~ISwndContainer() = default;
};

// OnShowWindow's nStatus when an ancestor was shown or hidden.
enum { ShowStatus_Parent = 1 };

enum { GSW_FIRSTCHILD = 0, GSW_LASTCHILD, GSW_PREVSIBLING, GSW_NEXTSIBLING, GSW_PARENT, GSW_OWNER };

// Window state bits; the low three select the skin state drawn.
enum {
  WndState_Normal = 0,
  WndState_Hover = 1,
  WndState_PushDown = 2,
  WndState_Check = 4,
  WndState_Invisible = 8,
  WndState_Disable = 16,
};

// What a window answers to WM_GETDLGCODE: the keys it takes for itself
// instead of leaving them to its host (Tab moves the focus; Alt
// combinations, WM_SYSKEYDOWN, go to the host's message map only).
enum {
  SC_WANTARROWS = 0x0001,
  SC_WANTTAB = 0x0002,
  SC_WANTRETURN = 0x0004,
  SC_WANTCHARS = 0x0008,
  SC_WANTALLKEYS = 0xFFFF,
  SC_WANTSYSKEY = 0x80000000,
};

// InsertChild positions.
#define ICWND_FIRST (reinterpret_cast<SOUI::SWindow *>(0))
#define ICWND_LAST (reinterpret_cast<SOUI::SWindow *>(-1))

// The kit's window events.
class EventSetFocus : public TplEventArgs<EventSetFocus> {
  SOUI_CLASS_NAME(EventSetFocus, L"on_setfocus")
 public:
  enum { EventID = 8100 };
  explicit EventSetFocus(IObject *pSender) : TplEventArgs<EventSetFocus>(pSender) {}
};
class EventKillFocus : public TplEventArgs<EventKillFocus> {
  SOUI_CLASS_NAME(EventKillFocus, L"on_killfocus")
 public:
  enum { EventID = 8101 };
  explicit EventKillFocus(IObject *pSender) : TplEventArgs<EventKillFocus>(pSender) {}
};
class EventLButtonDown : public TplEventArgs<EventLButtonDown> {
  SOUI_CLASS_NAME(EventLButtonDown, L"on_mouse_lbutton_down")
 public:
  enum { EventID = 8107 };
  explicit EventLButtonDown(IObject *pSender) : TplEventArgs<EventLButtonDown>(pSender) {}
  POINT pt{0, 0};
};
class EventLButtonUp : public TplEventArgs<EventLButtonUp> {
  SOUI_CLASS_NAME(EventLButtonUp, L"on_mouse_lbutton_up")
 public:
  enum { EventID = 8108 };
  explicit EventLButtonUp(IObject *pSender) : TplEventArgs<EventLButtonUp>(pSender) {}
  POINT pt{0, 0};
};
// The pointer came to rest over the window (see SWindow::OnMouseRest).
class EventSwndMouseHover : public TplEventArgs<EventSwndMouseHover> {
  SOUI_CLASS_NAME(EventSwndMouseHover, L"on_mouse_hover")
 public:
  enum { EventID = 9000 };
  explicit EventSwndMouseHover(IObject *pSender) : TplEventArgs<EventSwndMouseHover>(pSender) {}
};
// The pointer moved over the window (or, captured, anywhere). Raised on
// the window's own event set only: a move of a pixel would flood the
// host's event map.
class EventSwndMouseMove : public TplEventArgs<EventSwndMouseMove> {
  SOUI_CLASS_NAME(EventSwndMouseMove, L"on_mouse_move")
 public:
  enum { EventID = 9002 };
  explicit EventSwndMouseMove(IObject *pSender) : TplEventArgs<EventSwndMouseMove>(pSender) {}
  POINT pt{0, 0};
  UINT uFlags = 0;  // MK_* keys and buttons held
};
// A check box, radio box or switch changed its check state.
class EventSwndStateChanged : public TplEventArgs<EventSwndStateChanged> {
  SOUI_CLASS_NAME(EventSwndStateChanged, L"on_state_changed")
 public:
  enum { EventID = 8106 };
  explicit EventSwndStateChanged(IObject *pSender) : TplEventArgs<EventSwndStateChanged>(pSender) {}
  DWORD dwOldState = 0;
  DWORD dwNewState = 0;
};
class EventSwndMouseLeave : public TplEventArgs<EventSwndMouseLeave> {
  SOUI_CLASS_NAME(EventSwndMouseLeave, L"on_mouse_leave")
 public:
  enum { EventID = 9001 };
  explicit EventSwndMouseLeave(IObject *pSender) : TplEventArgs<EventSwndMouseLeave>(pSender) {}
};
class EventCmd : public TplEventArgs<EventCmd> {
  SOUI_CLASS_NAME(EventCmd, L"on_command")
 public:
  enum { EventID = EVT_CMD };
  explicit EventCmd(IObject *pSender) : TplEventArgs<EventCmd>(pSender) {}
};
class EventCtxMenu : public TplEventArgs<EventCtxMenu> {
  SOUI_CLASS_NAME(EventCtxMenu, L"on_context_menu")
 public:
  enum { EventID = 10001 };
  explicit EventCtxMenu(IObject *pSender) : TplEventArgs<EventCtxMenu>(pSender) {}
  POINT pt{0, 0};
  BOOL bCancel = FALSE;
};

// The paint state BeforePaint saves and AfterPaint restores.
struct SPainter {
  RefPtr<IRenderObj> oldFont;
  COLORREF oldTextColor = CR_INVALID;
};

class SWindow : public TObjRefImpl<SObject> {
  SOUI_CLASS_NAME_EX(SWindow, L"window", Window)

 public:
  // Declares the standard window events (focus, press, release, move,
  // hover, leave, state, command, context menu) so owners may subscribe to
  // them on any window.
  SWindow();
  // Deletes the children. A window inside a tree is destroyed through its
  // parent (DestroyChild), never deleted directly.
  ~SWindow() override;

  // ---- tree
  SWindow *GetParent() const { return m_pParent; }
  SWindow *GetRoot() const;
  // GSW_* relatives; null when there is none.
  SWindow *GetWindow(int uCode) const;
  UINT GetChildrenCount() const { return static_cast<UINT>(m_children.size()); }
  // Takes ownership of `child`, placing it after `after` (ICWND_FIRST,
  // ICWND_LAST or a child).
  void InsertChild(SWindow *child, SWindow *after = ICWND_LAST);
  // Detaches a child without deleting it (the caller owns it again).
  BOOL RemoveChild(SWindow *child);
  BOOL DestroyChild(SWindow *child);
  // The first window of that name or id below this one, nearest level
  // first, searching `nDeep` levels (-1: all).
  SWindow *FindChildByName(LPCWSTR name, int nDeep = -1) const;
  SWindow *FindChildByID(int id, int nDeep = -1) const;
  template <class T>
  T *FindChildByName2(LPCWSTR name, int nDeep = -1) const {
    return sobj_cast<T>(FindChildByName(name, nDeep));
  }
  template <class T>
  T *FindChildByID2(int id, int nDeep = -1) const {
    return sobj_cast<T>(FindChildByID(id, nDeep));
  }

  // ---- identity and content
  int GetID() const override { return m_nID; }
  void SetID(int id) { m_nID = id; }
  LPCWSTR GetName() const override { return m_strName; }
  // Sets the name; a window without an id of its own takes the named-id
  // table's id of the name.
  void SetName(LPCWSTR name);
  ULONG_PTR GetUserData() const { return m_uData; }
  ULONG_PTR SetUserData(ULONG_PTR data);
  SStringW GetWindowText() const { return m_strText; }
  virtual void SetWindowText(LPCWSTR text);
  SStringW GetToolTipText() const { return m_strToolTip; }
  // The text the tooltip shows once the pointer rests on the window (as
  // the "tip" attribute; empty: none).
  void SetToolTipText(LPCWSTR tip) { m_strToolTip = tip; }
  SStringW GetCursorName() const { return m_strCursor; }

  // ---- state
  // Own flag, or with bCheckParent whether it and all its parents are shown.
  BOOL IsVisible(BOOL bCheckParent = FALSE) const;
  void SetVisible(BOOL bVisible, BOOL bUpdate = FALSE);
  BOOL IsDisabled(BOOL bCheckParent = FALSE) const;
  void EnableWindow(BOOL bEnable, BOOL bUpdate = FALSE);
  BOOL IsMsgTransparent() const { return m_bMsgTransparent; }
  BOOL IsDisplay() const { return m_bDisplay; }
  DWORD GetState() const { return m_dwState; }
  DWORD ModifyState(DWORD add, DWORD remove, BOOL bUpdate = FALSE);
  BOOL IsChecked() const { return (m_dwState & WndState_Check) != 0; }
  void SetCheck(BOOL bCheck);

  // ---- geometry
  CRect GetWindowRect() const { return m_rcWindow; }
  void GetWindowRect(LPRECT rc) const { *rc = m_rcWindow; }
  // The window rectangle less the margin (non-client border).
  CRect GetClientRect() const;
  void GetClientRect(LPRECT rc) const { *rc = GetClientRect(); }
  // Places the window by code; the layout leaves it there afterwards.
  void Move(LPCRECT rc);
  void Move(int x, int y, int cx = -1, int cy = -1);
  // Whether `pt` hits the window (its client part with bClientOnly).
  virtual BOOL IsContainPoint(POINT pt, BOOL bClientOnly) const;
  // The topmost visible, not message-transparent window under `pt` in this
  // subtree (this one when no child is hit), or null when `pt` misses it.
  virtual SWindow *SwndFromPoint(POINT pt);
  int GetScale() const;
  void RequestRelayout();
  // Places the children by their layout inside the client rectangle.
  virtual void UpdateChildrenPosition();
  // The size the content wants (text plus padding and margin).
  virtual SIZE GetDesiredSize();

  // ---- painting
  void Invalidate();
  void InvalidateRect(LPCRECT rc);
  // Paints the window and its subtree, clipped to each window's rectangle
  // and to `rcDirty`.
  void RedrawRegion(IRenderTarget *pRT, LPCRECT rcDirty);
  // Selects the window's font and text colour for its state.
  void BeforePaint(IRenderTarget *pRT, SPainter &painter);
  void AfterPaint(IRenderTarget *pRT, SPainter &painter);
  // Selects the window's font and text colour into a render target made
  // outside painting (to measure text), keeping nothing to restore.
  void BeforePaintEx(IRenderTarget *pRT);
  // The size of `text` in the window's font, callable at any time on the
  // UI thread; an empty text gives the height of a line and width 0.
  SIZE MeasureText(const SStringW &text);
  ISkinObj *GetBkgndSkin() const { return m_pBgSkin; }
  COLORREF GetTextColor() const;
  // The colours the "colorText" (normal state) and "colorBkgnd" attributes
  // set, for owners that change them on every update: no text is parsed,
  // and a colour the window already has repaints nothing.
  void SetTextColor(COLORREF cr);
  void SetBkgndColor(COLORREF cr);
  IFont *GetFont() const;

  // ---- attributes
  // Sets one layout attribute through the class's attribute table (a
  // "@string/x" value is resolved first); E_FAIL for an unknown name or an
  // unreadable value. With bLoading the tree is not laid out again (the
  // loader does it once at the end).
  HRESULT SetAttribute(const SStringW &name, const SStringW &value, BOOL bLoading = FALSE);
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"name", OnAttrName)
    ATTR_CUSTOM(L"id", OnAttrID)
    ATTR_CUSTOM(L"text", OnAttrText)
    ATTR_STRINGW(L"tip", m_strToolTip, kAttrNone)
    ATTR_INT(L"data", m_uData, kAttrNone)
    ATTR_CUSTOM(L"show", OnAttrVisible)
    ATTR_CUSTOM(L"visible", OnAttrVisible)
    ATTR_BOOL(L"display", m_bDisplay, kAttrRelayout)
    ATTR_CUSTOM(L"enable", OnAttrEnable)
    ATTR_BOOL(L"msgTransparent", m_bMsgTransparent, kAttrNone)
    ATTR_BOOL(L"focusable", m_bFocusable, kAttrNone)
    ATTR_STRINGW(L"cursor", m_strCursor, kAttrNone)
    ATTR_CUSTOM(L"class", OnAttrClass)
    ATTR_SKIN(L"skin", m_pBgSkin, kAttrRepaint)
    ATTR_SKIN(L"ncSkin", m_pNcSkin, kAttrRepaint)
    ATTR_COLOR(L"colorBkgnd", m_crBkgnd, kAttrRepaint)
    // The margin's colour: a border where no ncSkin draws it.
    ATTR_COLOR(L"colorBorder", m_crBorder, kAttrRepaint)
    ATTR_COLOR(L"colorText", m_crText[0], kAttrRepaint)
    ATTR_COLOR(L"colorTextHover", m_crText[1], kAttrRepaint)
    ATTR_COLOR(L"colorTextPush", m_crText[2], kAttrRepaint)
    ATTR_COLOR(L"colorTextDisable", m_crText[3], kAttrRepaint)
    ATTR_FONT(L"font", m_strFont[0], kAttrRelayout)
    ATTR_FONT(L"fontHover", m_strFont[1], kAttrRelayout)
    ATTR_FONT(L"fontPush", m_strFont[2], kAttrRelayout)
    ATTR_FONT(L"fontDisable", m_strFont[3], kAttrRelayout)
    ATTR_INT(L"textMode", m_uTextFormat, kAttrRepaint)
    ATTR_CUSTOM(L"pos", OnAttrPos)
    ATTR_CUSTOM(L"size", OnAttrSize)
    ATTR_CUSTOM(L"width", OnAttrWidth)
    ATTR_CUSTOM(L"height", OnAttrHeight)
    ATTR_RECT(L"margin", m_rcMargin, kAttrRelayout)
    ATTR_RECT(L"padding", m_rcPadding, kAttrRelayout)
    ATTR_RECT(L"inset", m_rcPadding, kAttrRelayout)  // the older name of padding
    ATTR_RECT_X(L"margin-x", m_rcMargin, kAttrRelayout)
    ATTR_RECT_Y(L"margin-y", m_rcMargin, kAttrRelayout)
    ATTR_CUSTOM(L"layout", OnAttrLayout)
    ATTR_INT(L"interval", m_nInterval, kAttrRelayout)
    ATTR_BOOL(L"hideOverflow", m_bHideOverflow, kAttrRelayout)
    ATTR_FLOAT_RANGE(L"weight", m_fWeight, 0.0f, 1e9f, kAttrRelayout)
    ATTR_CUSTOM(L"align", OnAttrAlign)
    ATTR_CUSTOM(L"valign", OnAttrAlign)
    // Children are always cut at their parent's rectangle.
    ATTR_IGNORE(L"clipClient")
  SOUI_ATTRS_END()
  // Repaints and, after loading, lays out again as `effect` says.
  void OnAttributeEffect(unsigned effect, BOOL bLoading) override;
  // Applies the element's attributes (element defaults, then its style
  // class, then its own) and text, then builds its children.
  virtual BOOL InitFromXml(pugi::xml_node xmlNode);
  virtual BOOL CreateChildren(pugi::xml_node xmlNode);
  // Builds children from a fragment of XML (one or several elements);
  // FALSE when the text is not XML.
  BOOL CreateChildren(LPCWSTR xmlText);

  // ---- focus, capture
  void SetFocus();
  void KillFocus();
  BOOL IsFocused() const;
  virtual BOOL IsFocusable() const { return m_bFocusable; }
  void SetCapture();
  void ReleaseCapture();

  // ---- events
  SEventSet *GetEventSet() { return &m_evtSet; }
  // Returns whether someone handled it.
  BOOL FireEvent(EventArgs &evt);
  BOOL FireCommand();
  BOOL FireCtxMenu(POINT pt);
  SWindow *GetOwner() const { return m_pOwner ? m_pOwner : m_pParent; }
  void SetOwner(SWindow *pOwner) { m_pOwner = pOwner; }
  // An event fired below this window on its way up to the host.
  virtual BOOL OnRelayEvent(EventArgs &evt);

  // ---- changes of the whole program's look, passed down the tree: each
  // window hears of them, then its children. Windows that hold windows
  // outside the tree (list rows) pass them on to those as well (and so for
  // DoColorize below).
  // The scale (100 = 100 %) the windows are to be drawn at.
  virtual void OnScaleChanged(int nScale);
  // The translator changed: texts taken from the translator are to be
  // taken again. S_OK.
  virtual HRESULT OnLanguageChanged();

  // ---- the resting pointer
  // The pointer has rested at `pt` over this window for the host's rest
  // period: raises EventSwndMouseHover. (The hover state is set as soon as
  // the pointer enters, by WM_MOUSEHOVER.) A window that routes the pointer
  // to windows of its own passes this on to the one under it.
  virtual void OnMouseRest(CPoint pt);
  // The tooltip text for the pointer resting at `pt`: the window's tip
  // translated in its host's context. FALSE when it has none.
  virtual BOOL OnUpdateToolTip(CPoint pt, SStringW &strTip);

  // ---- messages
  LRESULT SSendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0, BOOL *pbMsgHandled = nullptr);
  virtual BOOL ProcessSwndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult);
  void SetMsgHandled(BOOL bHandled) { m_bMsgHandled = bHandled; }
  BOOL IsMsgHandled() const { return m_bMsgHandled; }

  // ---- colourising
  // Re-colours this window and its subtree towards `cr` (soui/render/color.h
  // Colorize): each window's OnColorize decides which of its colours follow.
  void DoColorize(COLORREF cr);
  // A plain window keeps its colours.
  virtual void OnColorize(COLORREF) {}

  ISwndContainer *GetContainer() const { return m_pContainer; }
  // Sets the container of this window and its subtree; each window whose
  // container changes hears of it through OnContainerChanged.
  void SetContainer(ISwndContainer *pContainer);
  HWND GetHostHwnd() const;

 protected:
  // Default message handlers; the message map of a derived class comes
  // first.
  virtual void OnPaint(IRenderTarget *pRT);
  virtual BOOL OnEraseBkgnd(IRenderTarget *pRT);
  virtual void OnLButtonDown(UINT nFlags, CPoint pt);
  virtual void OnLButtonUp(UINT nFlags, CPoint pt);
  virtual void OnLButtonDbClick(UINT nFlags, CPoint pt);
  virtual void OnRButtonDown(UINT nFlags, CPoint pt);
  virtual void OnRButtonUp(UINT nFlags, CPoint pt);
  virtual void OnMouseMove(UINT nFlags, CPoint pt);
  virtual void OnMouseHover(UINT nFlags, CPoint pt);
  virtual void OnMouseLeave();
  virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnSetFocus(SWindow *pOldFocus);
  virtual void OnKillFocus(SWindow *pNewFocus);
  virtual void OnSize(UINT nType, CSize size);
  // WM_SHOWWINDOW: whether the window is now shown, because its own flag
  // changed (nStatus 0) or an ancestor's (ShowStatus_Parent). Sent by
  // SetVisible when it changes what is on screen; the default passes it to
  // the children whose own flag is set.
  virtual void OnShowWindow(BOOL bShow, UINT nStatus);
  // The window moves to another container (null: it leaves the tree, is
  // about to be destroyed with its host or its row). Whatever it registered
  // with `pOld` (timeline handlers) must be unregistered here: `pOld` is
  // still alive, and nothing may reach the window through it afterwards.
  virtual void OnContainerChanged(ISwndContainer * /*pOld*/, ISwndContainer * /*pNew*/) {}
  // WM_GETDLGCODE: the SC_WANT* keys the window takes (none by default).
  virtual UINT OnGetDlgCode() { return 0; }
  // WM_SETCURSOR with the pointer at `pt`: sets the window's "cursor"
  // (SetCursor) and returns TRUE, or FALSE when it names none and the
  // parent is to be asked.
  virtual BOOL OnSetCursor(const CPoint &pt);
  // The rectangle the layout gives the window.
  virtual void OnRelayout(const CRect &rcWnd);
  // Draws the text in the client rectangle less the padding.
  virtual void DrawText(IRenderTarget *pRT, const SStringW &text, CRect rc, UINT format);

  CRect GetLayoutRect() const;  // client less padding: where children go
  SWindow *PrevLayoutSibling(const SWindow *child) const;
  // The first window below this one that `match` accepts, nearest level
  // first, searching `nDeep` levels (-1: all).
  SWindow *FindChild(const std::function<bool(const SWindow &)> &match, int nDeep) const;
  CRect CalcChildRect(SWindow *child, const CRect &rcParent) const;
  void LayoutLinear(const CRect &rcParent, bool vertical);
  void SetWindowRect(const CRect &rc);
  void ApplyAttributes(pugi::xml_node node, bool skipClass);

  // Attribute handlers of the table above.
  HRESULT OnAttrName(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrID(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrText(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrVisible(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrEnable(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrClass(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrPos(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrSize(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrWidth(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrHeight(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrLayout(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrAlign(const SStringW &value, BOOL bLoading);

  BOOL m_bMsgHandled = FALSE;
  SWindow *m_pParent = nullptr;
  SWindow *m_pOwner = nullptr;
  std::vector<SWindow *> m_children;  // owned; paint order
  ISwndContainer *m_pContainer = nullptr;

  int m_nID = 0;
  bool m_bOwnID = false;  // the id came from an id attribute or SetID
  SStringW m_strName;
  SStringW m_strText;
  SStringW m_strToolTip;
  SStringW m_strCursor;
  ULONG_PTR m_uData = 0;
  DWORD m_dwState = WndState_Normal;
  BOOL m_bVisible = TRUE;
  BOOL m_bDisplay = TRUE;
  BOOL m_bMsgTransparent = FALSE;
  BOOL m_bFocusable = FALSE;
  bool m_bFloat = false;  // placed by Move, not by the layout

  CRect m_rcWindow;
  SwndLayout m_layout;
  RECT m_rcMargin{0, 0, 0, 0};
  RECT m_rcPadding{0, 0, 0, 0};
  SStringW m_strLayoutKind;  // "", "vbox" or "hbox"
  int m_nInterval = 0;
  // In a box: the children from the first that does not fit whole get no
  // room (they keep their visibility), rather than running past the edge.
  BOOL m_bHideOverflow = FALSE;
  float m_fWeight = 0;
  int m_nAlign = 0;  // cross-axis placement in a box: 0 start, 1 centre, 2 end

  ISkinObj *m_pBgSkin = nullptr;  // held by the skin pool
  ISkinObj *m_pNcSkin = nullptr;
  COLORREF m_crBkgnd = CR_INVALID;
  COLORREF m_crBorder = CR_INVALID;
  COLORREF m_crText[4] = {CR_INVALID, CR_INVALID, CR_INVALID, CR_INVALID};
  SStringW m_strFont[4];
  UINT m_uTextFormat = DT_LEFT | DT_TOP | DT_WORDBREAK;

  SEventSet m_evtSet;
};

}  // namespace SOUI
