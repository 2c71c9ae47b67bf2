// Where a host window appears: the off-screen back-end keeps only the
// host's picture; the X11 back-end shows it in a window and turns the X
// server's input into the host's messages (posted to its HWND, so they go
// through the same routing as injected input).
#pragma once

#include "soui/SString.h"
#include "soui/render/geometry.h"

#include <cairo.h>

#include <windows.h>

#include <memory>
#include <vector>

namespace SOUI {

// What a back-end window is created with.
struct HostCreateParams {
  CRect rc;                 // screen pixels
  SStringW title;
  bool resizable = false;
  // The picture's alpha is kept where the X server offers an ARGB visual,
  // so the parts a shadow skin leaves transparent show what lies below;
  // without one the picture is drawn over white, opaque.
  bool translucent = false;
  unsigned long owner = 0;  // the owner's native window, kept below this one; 0 for none
};

// How the window manager is to treat the window.
struct HostLook {
  bool toolWindow = false;      // a utility window kept off the task bar
  BYTE alpha = 0xFF;            // the whole window's opacity
  std::vector<char> iconPng;    // the window icon as PNG bytes, or empty
};

class IHostBackend {
 public:
  virtual ~IHostBackend() = default;
  // Opens the window, hidden. False when the back-end cannot (no X server).
  virtual bool Create(HWND hwnd, const HostCreateParams &params) = 0;
  virtual void Destroy() = 0;
  virtual void SetTitle(const SStringW &title) = 0;
  virtual void SetLook(const HostLook &look) = 0;
  // Maps or unmaps the window; one shown without `activate` asks the window
  // manager not to give it the focus (a drop-down, a tooltip).
  virtual void Show(bool show, bool activate) = 0;
  virtual void Iconify() = 0;
  virtual void Move(const CRect &rc) = 0;
  // Copies the part `rc` (host-client pixels) of the host's picture out.
  virtual void Present(cairo_surface_t *picture, const CRect &rc) = 0;
  virtual void SetCursor(const SStringW &name) = 0;
  virtual unsigned long NativeHandle() const = 0;
};

// The screen the hosts are on, and its pointer (screen pixels). UI thread.
class IHostScreen {
 public:
  virtual ~IHostScreen() = default;
  virtual CRect Bounds() = 0;
  // The usable part: the screen less the desktop's panels.
  virtual CRect WorkArea() = 0;
  virtual POINT CursorPos() = 0;
  virtual bool SetCursorPos(POINT pt) = 0;
  // Input a host received at `pt`: where the pointer now is, for a screen
  // that cannot ask a real pointer.
  virtual void NotePointer(POINT pt) = 0;
};

std::unique_ptr<IHostBackend> CreateOffscreenBackend();
// Null when the X11 back-end cannot connect to $DISPLAY.
std::unique_ptr<IHostBackend> CreateX11Backend();

// The screen of the default back-end: the X server's when hosts go there and
// $DISPLAY can be opened, else a fixed 1920 x 1080 desktop whose pointer is
// where SetCursorPos or the last host input put it. UI thread.
IHostScreen &CurrentScreen();
std::unique_ptr<IHostScreen> CreateOffscreenScreen();
// Null when $DISPLAY cannot be opened.
std::unique_ptr<IHostScreen> CreateX11Screen();

}  // namespace SOUI
