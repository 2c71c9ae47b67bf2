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

// How the window manager is to treat the window.
struct HostLook {
  bool toolWindow = false;      // a utility window kept off the task bar
  BYTE alpha = 0xFF;            // the whole window's opacity
  std::vector<char> iconPng;    // the window icon as PNG bytes, or empty
};

class IHostBackend {
 public:
  virtual ~IHostBackend() = default;
  // Opens the window at `rc` (screen pixels), hidden. False when the
  // back-end cannot (no X server).
  virtual bool Create(HWND hwnd, const CRect &rc, const SStringW &title, bool resizable) = 0;
  virtual void Destroy() = 0;
  virtual void SetTitle(const SStringW &title) = 0;
  virtual void SetLook(const HostLook &look) = 0;
  virtual void Show(bool show) = 0;
  virtual void Iconify() = 0;
  virtual void Move(const CRect &rc) = 0;
  // Copies the part `rc` (host-client pixels) of the host's picture out.
  virtual void Present(cairo_surface_t *picture, const CRect &rc) = 0;
  virtual void SetCursor(const SStringW &name) = 0;
  // The usable part of the screen (screen pixels).
  virtual CRect WorkArea() = 0;
  virtual unsigned long NativeHandle() const = 0;
};

std::unique_ptr<IHostBackend> CreateOffscreenBackend();
// Null when the X11 back-end cannot connect to $DISPLAY.
std::unique_ptr<IHostBackend> CreateX11Backend();

}  // namespace SOUI
