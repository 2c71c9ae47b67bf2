// The gallery host off screen with the list controls registered, driven by
// the kit driver.
#pragma once

#include "soui/SHostWnd.h"
#include "soui/controls/ListControlsReg.h"

#include "../probe_window.h"
#include "support/kit_driver.h"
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
    RegisterTestWidgets();
    m_host = std::make_unique<RecordingHost>(L"LAYOUT:XML_GALLERY");
    ASSERT_NE(m_host->Create(nullptr), nullptr);
    m_host->ShowWindow(SW_SHOW);
    m_host->UpdateWindow();
    drive = KitDriver(m_host.get());
  }
  void TearDown() override {
    if (m_host && m_host->GetHwnd()) m_host->DestroyWindow();
    m_host.reset();
    UiFixture::TearDown();
  }

  // Widget classes of a test's own, registered before the gallery is built.
  virtual void RegisterTestWidgets() {}

  std::unique_ptr<RecordingHost> m_host;
  KitDriver drive{nullptr};
};

// Records the events a window fires on its own event set, with their
// payload as text, e.g. L"on_tab_sel_changed old=0 new=1".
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
