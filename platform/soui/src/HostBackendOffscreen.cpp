/*
 * Stands in for a display when hosts run without an X server. The back-end accepts every call and
 * does nothing, so creation succeeds and no picture is copied anywhere. The screen's one piece of
 * state is the pointer position, which SetCursorPos and NotePointer set and CursorPos reads back.
 */
#include "HostBackend.h"

#include <algorithm>

namespace SOUI {
namespace {

// The desktop hosts are placed on when there is no X server.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

class OffscreenBackend : public IHostBackend {
 public:
  bool Create(HWND, const HostCreateParams &) override { return true; }
  void Destroy() override {}
  void SetTitle(const SStringW &) override {}
  void SetLook(const HostLook &) override {}
  void Show(bool, bool) override {}
  void Iconify() override {}
  void Move(const CRect &) override {}
  void Present(cairo_surface_t *, const CRect &) override {}
  void SetCursor(const SStringW &) override {}
  // As an owner in HostCreateParams, 0 means none.
  unsigned long NativeHandle() const override { return 0; }
};

class OffscreenScreen : public IHostScreen {
 public:
  CRect Bounds() override { return CRect(0, 0, kScreenWidth, kScreenHeight); }
  CRect WorkArea() override { return Bounds(); }
  POINT CursorPos() override { return m_pointer; }
  bool SetCursorPos(POINT pt) override {
    const CRect bounds = Bounds();
    // The right and bottom edges are excluded, so the last valid position is one less: x = 5000
    // becomes 1919.
    m_pointer.x = std::clamp<LONG>(pt.x, bounds.left, bounds.right - 1);
    m_pointer.y = std::clamp<LONG>(pt.y, bounds.top, bounds.bottom - 1);
    return true;
  }
  // Stored unclamped, unlike in SetCursorPos.
  void NotePointer(POINT pt) override { m_pointer = pt; }

 private:
  POINT m_pointer{0, 0};
};

}  // namespace

std::unique_ptr<IHostBackend> CreateOffscreenBackend() { return std::make_unique<OffscreenBackend>(); }
std::unique_ptr<IHostScreen> CreateOffscreenScreen() { return std::make_unique<OffscreenScreen>(); }

}  // namespace SOUI
