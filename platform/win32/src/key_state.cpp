#include "key_state.h"

#include "win32/winuser.h"

namespace win32::detail {
namespace {

// Per key: bit 0x80 held, bit 0x01 toggled. UI thread only, as the queue.
BYTE g_keys[256];

void Press(WPARAM vk) {
  BYTE &k = g_keys[vk & 0xFF];
  if (!(k & 0x80)) k ^= 0x01;  // auto-repeat does not toggle
  k |= 0x80;
}

void Release(WPARAM vk) { g_keys[vk & 0xFF] &= static_cast<BYTE>(~0x80); }

}  // namespace

void NoteInputMessage(const MSG &msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: Press(msg.wParam); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: Release(msg.wParam); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: Press(VK_LBUTTON); break;
    case WM_LBUTTONUP: Release(VK_LBUTTON); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: Press(VK_RBUTTON); break;
    case WM_RBUTTONUP: Release(VK_RBUTTON); break;
    case WM_MBUTTONDOWN: Press(VK_MBUTTON); break;
    case WM_MBUTTONUP: Release(VK_MBUTTON); break;
    default: break;
  }
}

}  // namespace win32::detail

SHORT GetKeyState(int nVirtKey) {
  const BYTE k = win32::detail::g_keys[nVirtKey & 0xFF];
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}
