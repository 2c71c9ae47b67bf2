// The gallery host off screen, with the list controls registered, input
// helpers and a recorder of the events reaching the host's event map.
#pragma once

#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "soui/SResProvider.h"
#include "soui/controls/ListControlsReg.h"

#include "../probe_window.h"
#include "support/private_runtime_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Host windows open this process's session socket; keep it private.
inline PrivateRuntimeFolder g_galleryRuntimeFolder;

class GalleryTest : public ::testing::Test {
 public:
  void SetUp() override {
    SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostOffscreen);
    m_app = std::make_unique<SOUI::SApplication>();
    SOUI::IObjRef *obj = nullptr;
    ASSERT_TRUE(SOUI::CreateResProvider(SOUI::RES_PE, &obj));
    auto *provider = static_cast<SOUI::IResProvider *>(obj);
    provider->Init(0, 0);
    m_app->AddResProvider(provider, L"uidef:xml_init");
    provider->Release();
    SOUI::RegisterListControls(*m_app);
    m_host = std::make_unique<RecordingHost>(L"LAYOUT:XML_GALLERY");
    ASSERT_NE(m_host->Create(nullptr), nullptr);
    m_host->ShowWindow(SW_SHOW);
    m_host->UpdateWindow();
  }
  void TearDown() override {
    if (m_host && m_host->GetHwnd()) m_host->DestroyWindow();
    m_host.reset();
    m_app.reset();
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

  std::unique_ptr<SOUI::SApplication> m_app;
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
