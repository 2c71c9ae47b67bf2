/*
 * Loads a browser engine from a shared library at run time and shows its pages in a window with a
 * scroll bar drawn here. The loader keeps the engine's create and destroy functions in file-wide
 * pointers, so Init has to succeed before a window is constructed for that window to get a view.
 * Setting a URL starts the load and registers for frame callbacks, which pull in new content until
 * loading ends. Painting, thumb geometry and mouse input share one offset, m_scrollY, clamped to
 * the scrollable range.
 */
#include "soui/SWkeWebkit.h"

#include "render/Utf8.h"
#include "soui/SApplication.h"

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <utility>

namespace SOUI {
namespace {

// Init picks these out by index when casting, so the order here and the casts there must change
// together.
constexpr const char *kEntryPoints[] = {"wkeInit", "wkeShutdown", "wkeCreateWebView", "wkeDestroyWebView"};

// The loaded engine's view factory, while a loader holds the engine.
wkeCreateWebViewFunction g_createView = nullptr;
wkeDestroyWebViewFunction g_destroyView = nullptr;
std::function<SWkeLoader::FetchRules()> g_fetchRules;

constexpr COLORREF kTrackColor = RGBA(0xF0, 0xF0, 0xF0, 0xFF);
constexpr COLORREF kThumbColor = RGBA(0xC1, 0xC1, 0xC1, 0xFF);
constexpr int kThumbMinimum = 20;

// Where to look for the library `name` names, in order.
std::vector<std::string> Candidates(const SStringW &name) {
  const std::string utf8 = WideToUtf8(name);
  // A name with a slash counts as a path and is tried as it stands.
  if (utf8.find('/') != std::string::npos) return {utf8};
  std::string file = utf8;
  const std::string dll = ".dll";
  // "wke.dll" becomes "libwke.so"; the match is case-sensitive, and a bare ".dll" is left alone.
  if (file.size() > dll.size() && file.compare(file.size() - dll.size(), dll.size(), dll) == 0)
    file = "lib" + file.substr(0, file.size() - dll.size()) + ".so";
  const std::wstring folder = win32::GetProgramFolder();
  std::vector<std::string> paths;
  // Joined without a separator, so this relies on the folder ending in one.
  if (!folder.empty()) paths.push_back(WideToUtf8(folder.c_str()) + file);
  paths.push_back(file);
  return paths;
}

}  // namespace

// The pointers are cleared first, so later calls to CreateWebView and DestroyWebView do nothing
// rather than jump into unloaded code. Shutdown lives in the library and must run before dlclose.
SWkeLoader::~SWkeLoader() {
  if (m_library == nullptr) return;
  g_createView = nullptr;
  g_destroyView = nullptr;
  g_fetchRules = nullptr;
  m_shutdown();
  dlclose(m_library);
}

// Members and globals are set only once all four entry points are found, so a failed call can be
// repeated with another name. Once loaded, further calls return TRUE whatever the name.
BOOL SWkeLoader::Init(LPCWSTR pszDll) {
  if (m_library != nullptr) return TRUE;
  if (pszDll == nullptr) return FALSE;
  void *library = nullptr;
  for (const std::string &path : Candidates(pszDll)) {
    // RTLD_NOW makes unresolved functions fail here, where the next candidate can still be tried,
    // not at some later call.
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) break;
  }
  if (library == nullptr) return FALSE;
  void *entries[4];
  for (int i = 0; i < 4; ++i) {
    entries[i] = dlsym(library, kEntryPoints[i]);
    if (entries[i] == nullptr) {
      dlclose(library);
      return FALSE;
    }
  }
  m_library = library;
  m_shutdown = reinterpret_cast<wkeShutdownFunction>(entries[1]);
  g_createView = reinterpret_cast<wkeCreateWebViewFunction>(entries[2]);
  g_destroyView = reinterpret_cast<wkeDestroyWebViewFunction>(entries[3]);
  reinterpret_cast<wkeInitFunction>(entries[0])();
  return TRUE;
}

wkeWebView SWkeLoader::CreateWebView() { return g_createView != nullptr ? g_createView() : nullptr; }

void SWkeLoader::DestroyWebView(wkeWebView view) {
  if (view != nullptr && g_destroyView != nullptr) g_destroyView(view);
}

// The source is called again for each URL load, so changed rules apply from the next load on.
void SWkeLoader::SetFetchRulesSource(std::function<FetchRules()> source) { g_fetchRules = std::move(source); }

SWkeWebkit::SWkeWebkit() : m_view(SWkeLoader::CreateWebView()) {
  SApplication *application = SApplication::getSingletonPtr();
  if (m_view != nullptr && application != nullptr) m_view->SetRenderFactory(application->GetRenderFactory());
}

SWkeWebkit::~SWkeWebkit() {
  if (m_following && m_pContainer != nullptr) m_pContainer->UnregisterTimelineHandler(this);
  SWkeLoader::DestroyWebView(m_view);
}

HRESULT SWkeWebkit::OnAttrUrl(const SStringW &value, BOOL) {
  m_strUrl = value;
  m_scrollY = 0;
  if (m_view != nullptr) {
    if (g_fetchRules) {
      const SWkeLoader::FetchRules rules = g_fetchRules();
      m_view->SetFetchRules(rules.trustFile.c_str(), rules.timeLimitMs);
    }
    m_view->LoadUrl(WideToUtf8(value.c_str()).c_str());
    FollowLoading();
  }
  Invalidate();
  return S_OK;
}

// The bar's strip is left out even when no thumb is needed, so the page width doesn't jump as
// content grows.
CRect SWkeWebkit::PageRect() const {
  CRect rc = GetClientRect();
  rc.right = std::max(rc.left, rc.right - kScrollBarWidth);
  return rc;
}

CRect SWkeWebkit::TrackRect() const {
  CRect rc = GetClientRect();
  rc.left = std::max(rc.left, rc.right - kScrollBarWidth);
  return rc;
}

int SWkeWebkit::GetScrollMax() const {
  if (m_view == nullptr) return 0;
  return std::max(0, m_view->ContentHeight() - PageRect().Height());
}

CRect SWkeWebkit::ThumbRect() const {
  const CRect track = TrackRect();
  const int content = m_view != nullptr ? m_view->ContentHeight() : 0;
  if (content <= track.Height() || track.Height() <= 0) return CRect();
  // With a track of 200 and content of 1000 the thumb is 40 long, leaving room for 160; offset 400
  // of 800 puts it at 80. The products are 64-bit so that tall pages don't overflow.
  const int length = std::max(kThumbMinimum, static_cast<int>(static_cast<int64_t>(track.Height()) * track.Height() / content));
  const int room = track.Height() - length;
  const int top = GetScrollMax() > 0 ? static_cast<int>(static_cast<int64_t>(room) * m_scrollY / GetScrollMax()) : 0;
  return CRect(track.left, track.top + top, track.right, track.top + top + length);
}

void SWkeWebkit::SetScrollPos(int y) {
  const int clamped = std::clamp(y, 0, GetScrollMax());
  if (clamped == m_scrollY) return;
  m_scrollY = clamped;
  Invalidate();
}

void SWkeWebkit::OnPaint(IRenderTarget *pRT) {
  SWindow::OnPaint(pRT);
  if (m_view == nullptr) return;
  const CRect page = PageRect();
  m_view->Paint(pRT, page, page.left, page.top - m_scrollY);
  const CRect thumb = ThumbRect();
  if (thumb.IsRectEmpty()) return;
  const CRect track = TrackRect();
  pRT->FillSolidRect(&track, kTrackColor);
  CRect inner = thumb;
  inner.DeflateRect(2, 0);
  pRT->FillSolidRect(&inner, kThumbColor);
}

void SWkeWebkit::OnSize(UINT nType, CSize size) {
  SWindow::OnSize(nType, size);
  if (m_view == nullptr) return;
  const CRect page = PageRect();
  m_view->Resize(page.Width(), page.Height());
  // The new size can shrink the scroll range, so the clamp has to follow Resize.
  m_scrollY = std::clamp(m_scrollY, 0, GetScrollMax());
}

BOOL SWkeWebkit::OnMouseWheel(UINT, short zDelta, CPoint) {
  if (GetScrollMax() == 0) return FALSE;
  // Multiplying before dividing keeps partial notches: a delta of 60 moves half of kWheelStep.
  SetScrollPos(m_scrollY - zDelta * kWheelStep / WHEEL_DELTA);
  return TRUE;
}

void SWkeWebkit::OnLButtonDown(UINT nFlags, CPoint pt) {
  SWindow::OnLButtonDown(nFlags, pt);
  const CRect thumb = ThumbRect();
  if (thumb.IsRectEmpty() || !TrackRect().PtInRect(pt)) return;
  if (thumb.PtInRect(pt)) {
    // Zero or more while dragging; -1 means no drag.
    m_dragOffset = pt.y - thumb.top;
    return;
  }
  // A click beside the thumb moves one page less a wheel step, so some content stays in view.
  const int page = std::max(1, PageRect().Height() - kWheelStep);
  SetScrollPos(m_scrollY + (pt.y < thumb.top ? -page : page));
}

void SWkeWebkit::OnLButtonUp(UINT nFlags, CPoint pt) {
  m_dragOffset = -1;
  SWindow::OnLButtonUp(nFlags, pt);
}

void SWkeWebkit::OnMouseMove(UINT nFlags, CPoint pt) {
  SWindow::OnMouseMove(nFlags, pt);
  // The button test ignores moves after a release this window never received.
  if (m_dragOffset < 0 || (nFlags & MK_LBUTTON) == 0) return;
  const CRect track = TrackRect();
  const int room = track.Height() - ThumbRect().Height();
  if (room <= 0) return;
  const int top = std::clamp(static_cast<int>(pt.y) - m_dragOffset - track.top, 0, room);
  // Inverts ThumbRect: top 80 of room 160 with a range of 800 gives offset 400.
  SetScrollPos(static_cast<int>(static_cast<int64_t>(top) * GetScrollMax() / room));
}

// m_following is set only if registration succeeds, so a refused one can be tried again and an
// accepted one isn't doubled.
void SWkeWebkit::FollowLoading() {
  if (!m_following && m_pContainer != nullptr && m_view != nullptr && m_view->IsLoading())
    m_following = m_pContainer->RegisterTimelineHandler(this) != FALSE;
}

void SWkeWebkit::OnNextFrame() {
  if (m_view == nullptr) return;
  if (m_view->Update()) {
    m_scrollY = std::clamp(m_scrollY, 0, GetScrollMax());
    Invalidate();
  }
  if (!m_view->IsLoading() && m_following) {
    m_following = false;
    m_pContainer->UnregisterTimelineHandler(this);
  }
}

// Registration belongs to one container, so it is dropped from the old and renewed on the new
// while loading lasts. This also picks up a URL set before the window had a container.
void SWkeWebkit::OnContainerChanged(ISwndContainer *pOld, ISwndContainer *pNew) {
  if (m_following && pOld != nullptr) pOld->UnregisterTimelineHandler(this);
  m_following = false;
  SWindow::OnContainerChanged(pOld, pNew);
  if (pNew != nullptr) FollowLoading();
}

}  // namespace SOUI
