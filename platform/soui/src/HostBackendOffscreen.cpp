#include "HostBackend.h"

namespace SOUI {
namespace {

// A screen of this size stands in for the monitor when centring windows.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

class OffscreenBackend : public IHostBackend {
 public:
  bool Create(HWND, const CRect &, const SStringW &, bool) override { return true; }
  void Destroy() override {}
  void SetTitle(const SStringW &) override {}
  void SetLook(const HostLook &) override {}
  void Show(bool) override {}
  void Iconify() override {}
  void Move(const CRect &) override {}
  void Present(cairo_surface_t *, const CRect &) override {}
  void SetCursor(const SStringW &) override {}
  CRect WorkArea() override { return CRect(0, 0, kScreenWidth, kScreenHeight); }
  unsigned long NativeHandle() const override { return 0; }
};

}  // namespace

std::unique_ptr<IHostBackend> CreateOffscreenBackend() { return std::make_unique<OffscreenBackend>(); }

}  // namespace SOUI
