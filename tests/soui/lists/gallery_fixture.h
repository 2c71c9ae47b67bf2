// The gallery host off screen, with the list controls registered, input
// helpers and a recorder of the events reaching the host's event map.
#pragma once

#include "soui/SHostWnd.h"
#include "soui/controls/ListControlsReg.h"

#include "../probe_window.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ListGalleryTest : public UiFixture {
 public:
  void SetUp() override {
    UiFixture::SetUp();
    SOUI::RegisterListControls(*m_app);
    m_host = std::make_unique<RecordingHost>(L"LAYOUT:XML_GALLERY");
    ASSERT_NE(m_host->Create(nullptr), nullptr);
    m_host->ShowWindow(SW_SHOW);
    m_host->UpdateWindow();
  }
  void TearDown() override {
    if (m_host && m_host->GetHwnd()) m_host->DestroyWindow();
    m_host.reset();
    UiFixture::TearDown();
  }

  template <class T>
  T *Find(const wchar_t *name) {
    T *w = m_host->FindChildByName2<T>(name);
    EXPECT_NE(w, nullptr) << "no " << std::string(name, name + wcslen(name));
    return w;
  }
  void Click(int x, int y) {
    m_host->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    m_host->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    m_host->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    m_host->UpdateWindow();
  }
  void DoubleClick(int x, int y) {
    Click(x, y);
    m_host->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    m_host->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    m_host->UpdateWindow();
  }
  void RightClick(int x, int y) {
    m_host->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
    m_host->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(x, y));
  }
  void Drag(int x0, int y0, int x1, int y1) {
    m_host->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x0, y0));
    m_host->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y0));
    m_host->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x1, y1));
    m_host->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x1, y1));
    m_host->UpdateWindow();
  }
  void Wheel(int x, int y, int delta) {
    m_host->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), MAKELPARAM(x, y));
    m_host->UpdateWindow();
  }
  void Key(UINT vk) {
    m_host->SendMessage(WM_KEYDOWN, vk, 0);
    m_host->SendMessage(WM_KEYUP, vk, 0);
    m_host->UpdateWindow();
  }
  // The recorded events ("<id> <sender name>") since the last call.
  std::vector<std::wstring> TakeEvents() {
    std::vector<std::wstring> out;
    out.swap(m_host->events);
    return out;
  }
  COLORREF Pixel(int x, int y) { return m_host->GetRenderTarget()->GetPixel(x, y) & 0x00FFFFFF; }

  std::unique_ptr<RecordingHost> m_host;
};

// Records the events a window fires on its own event set, with their
// payload as text, e.g. L"11001 old=0 new=1".
class EventWatch {
 public:
  void Watch(SOUI::SWindow *w, std::initializer_list<int> ids) {
    for (int id : ids) {
      w->GetEventSet()->addEvent(static_cast<DWORD>(id), nullptr);
      w->GetEventSet()->subscribeEvent(static_cast<DWORD>(id), &EventWatch::On, this);
    }
  }
  std::vector<std::wstring> Take() {
    std::vector<std::wstring> out;
    out.swap(log);
    return out;
  }
  std::vector<std::wstring> log;

 private:
  bool On(SOUI::EventArgs *e);
};
