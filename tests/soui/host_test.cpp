// Host windows and modal dialogs off screen: DoModal's nested loop, the
// message box, message-map chaining, geometry, and the routing of injected
// mouse and keyboard input.
#include "soui/SHostDialog.h"
#include "soui/SMessageBox.h"
#include "soui/SMessageLoop.h"
#include "soui/SNotifyCenter.h"
#include "soui/TAutoEventMapReg.h"

#include "probe_window.h"
#include "support/kit_driver.h"
#include "support/scratch_folder.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

using namespace SOUI;

namespace {

constexpr UINT UM_HTTP_RESPONSE = 0x501;

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class TestAsyncEvent : public TplEventArgs<TestAsyncEvent> {
  SOUI_CLASS_NAME(TestAsyncEvent, L"on_test_async")

 public:
  enum { EventID = 10000900 };
  explicit TestAsyncEvent(IObject *sender) : TplEventArgs<TestAsyncEvent>(sender) {}
  int code = 0;
};

// A dialog as the program writes them: a message map chained to the
// dialog's, an event map, and the notify centre's events for its lifetime.
class TestDialog : public SHostDialog, public TAutoEventMapReg<TestDialog> {
 public:
  TestDialog() : SHostDialog(L"LAYOUT:XML_DIALOG") {}

  int initCount = 0;
  int timerTicks = 0;
  std::vector<std::wstring> order;

  EVENT_MAP_BEGIN()
    EVENT_HANDLER(TestAsyncEvent::EventID, OnAsync)
    EVENT_NAME_COMMAND(L"btn_other", OnOther)
  EVENT_MAP_END()

  BEGIN_MSG_MAP_EX(TestDialog)
    MSG_WM_INITDIALOG(OnInitDialog)
    MESSAGE_HANDLER_EX(UM_HTTP_RESPONSE, OnHttpResponse)
    MSG_WM_TIMER(OnTimer)
    MESSAGE_HANDLER_EX(WM_USER + 1, OnFirst)
    MESSAGE_HANDLER_EX(WM_USER + 1, OnSecond)
    CHAIN_MSG_MAP(SHostDialog)
  END_MSG_MAP()

 protected:
  BOOL OnInitDialog(HWND, LPARAM) {
    ++initCount;
    return TRUE;
  }
  LRESULT OnHttpResponse(UINT, WPARAM wParam, LPARAM) {
    EndDialog(static_cast<INT_PTR>(wParam));
    return 0;
  }
  void OnTimer(UINT_PTR id) {
    if (id != 9) {
      SetMsgHandled(FALSE);
      return;
    }
    if (++timerTicks == 3) {
      KillTimer(9);
      EndDialog(300);
    }
  }
  // The first handler passes the message on; the second takes it.
  LRESULT OnFirst(UINT, WPARAM, LPARAM) {
    order.push_back(L"first");
    SetMsgHandled(FALSE);
    return 1;
  }
  LRESULT OnSecond(UINT, WPARAM, LPARAM) {
    order.push_back(L"second");
    return 2;
  }
  void OnAsync(EventArgs *e) { EndDialog(static_cast<TestAsyncEvent *>(e)->code); }
  void OnOther() { EndDialog(77); }
};

class HostTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    m_app->RegisterFactory(TplSObjectFactory<SProbe>());
    m_notify = std::make_unique<SNotifyCenter>();
    m_notify->addEvent(TestAsyncEvent::EventID, L"on_test_async");
  }
  void TearDown() override {
    SHostDialog::SetModalHook(nullptr);
    SHostWnd::SetMessageHook(nullptr);
    SetMessageBoxHook(nullptr);
    SMessageLoop::PumpMessages();
    m_notify.reset();
    UiFixture::TearDown();
  }
  std::unique_ptr<SNotifyCenter> m_notify;
};

TEST_F(HostTest, DoModalReturnsTheEndDialogCode) {
  TestDialog dlg;
  SHostDialog::SetModalHook([](SHostDialog *d) { d->EndDialog(42); });
  EXPECT_EQ(dlg.DoModal(), 42);
  EXPECT_EQ(dlg.initCount, 1);
  EXPECT_EQ(dlg.GetHwnd(), nullptr);  // destroyed on the way out
}

TEST_F(HostTest, ButtonsWithIdsOneAndTwoEndTheDialog) {
  struct Case {
    int x, y;
    INT_PTR code;
  } cases[] = {{50, 95, IDOK}, {150, 95, IDCANCEL}, {50, 25, 77}};
  for (const Case &c : cases) {
    TestDialog dlg;
    SHostDialog::SetModalHook([&](SHostDialog *d) {
      d->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(c.x, c.y));
      d->PostMessage(WM_LBUTTONUP, 0, At(c.x, c.y));
    });
    EXPECT_EQ(dlg.DoModal(), c.code) << c.x << "," << c.y;
  }
  TestDialog closed;
  SHostDialog::SetModalHook([](SHostDialog *d) { d->PostMessage(WM_CLOSE); });
  EXPECT_EQ(closed.DoModal(), IDCANCEL);
}

// A window that takes Enter for itself, as a multi-line edit does.
class EnterKeeper : public SWindow {
 public:
  EnterKeeper() { m_bFocusable = TRUE; }
  int enters = 0;

 protected:
  void OnKeyDown(UINT nChar, UINT, UINT) override {
    if (nChar == VK_RETURN) ++enters;
    else SetMsgHandled(FALSE);
  }
};

// Enter and Esc that the focused window leaves click the dialog's windows
// with ids 1 and 2; Esc closes a dialog without a cancel window.
TEST_F(HostTest, EnterAndEscClickTheDefaultAndCancelWindows) {
  constexpr INT_PTR kLeftOpen = 99;
  struct Case {
    const char *name;
    UINT key;
    std::function<void(SHostDialog &)> before;
    INT_PTR result;
  };
  const Case cases[] = {
      {"Enter", VK_RETURN, [](SHostDialog &) {}, IDOK},
      {"Esc", VK_ESCAPE, [](SHostDialog &) {}, IDCANCEL},
      {"Enter, the default disabled", VK_RETURN,
       [](SHostDialog &d) { d.FindChildByName(L"btn_ok")->EnableWindow(FALSE); }, kLeftOpen},
      {"Esc without a cancel window", VK_ESCAPE,
       [](SHostDialog &d) { d.FindChildByName(L"btn_cancel")->SetVisible(FALSE); }, IDCANCEL},
      {"Enter kept by the focused window", VK_RETURN,
       [](SHostDialog &d) {
         auto *keeper = new EnterKeeper;
         d.InsertChild(keeper);
         keeper->SetFocus();
       },
       kLeftOpen},
      {"another key", 'A', [](SHostDialog &) {}, kLeftOpen},
  };
  for (const Case &c : cases) {
    TestDialog dlg;
    SHostDialog::SetModalHook([&](SHostDialog *d) {
      c.before(*d);
      d->PostMessage(WM_KEYDOWN, c.key, 1);
      d->PostMessage(WM_KEYUP, c.key, 1);
      SMessageLoop::PumpMessages();
      if (d->IsWindowVisible()) d->EndDialog(kLeftOpen);
    });
    EXPECT_EQ(dlg.DoModal(), c.result) << c.name;
  }
}

TEST_F(HostTest, ModalLoopDeliversWorkerPostsTimersAndAsyncEvents) {
  {
    TestDialog dlg;
    std::thread worker;
    SHostDialog::SetModalHook([&](SHostDialog *d) {
      const HWND hwnd = d->GetHwnd();
      worker = std::thread([hwnd] { PostMessageW(hwnd, UM_HTTP_RESPONSE, 5, 0); });
    });
    EXPECT_EQ(dlg.DoModal(), 5);
    worker.join();
  }
  {
    TestDialog dlg;
    SHostDialog::SetModalHook([](SHostDialog *d) { d->SetTimer(9, 10); });
    EXPECT_EQ(dlg.DoModal(), 300);
    EXPECT_EQ(dlg.timerTicks, 3);
  }
  {
    TestDialog dlg;
    std::thread worker;
    SHostDialog::SetModalHook([&](SHostDialog *) {
      worker = std::thread([] {
        auto *e = new TestAsyncEvent(nullptr);
        e->code = 61;
        SNotifyCenter::getSingleton().FireEventAsync(e);
        e->Release();
      });
    });
    EXPECT_EQ(dlg.DoModal(), 61);
    worker.join();
  }
}

TEST_F(HostTest, DoModalOnACreatedDialogDoesNotInitialiseTwice) {
  TestDialog dlg;
  ASSERT_NE(dlg.Create(nullptr), nullptr);
  dlg.SendMessage(WM_INITDIALOG);
  SHostDialog::SetModalHook([](SHostDialog *d) { d->EndDialog(3); });
  EXPECT_EQ(dlg.DoModal(), 3);
  EXPECT_EQ(dlg.initCount, 1);
}

// DoModal centres the dialog on the window it runs over, also one created
// (and placed at the origin) before: an owner away from the origin shows
// the difference.
TEST_F(HostTest, DoModalCentresTheDialogOnItsOwnerWhoeverCreatedIt) {
  SHostWnd owner(L"LAYOUT:XML_INPUT");
  ASSERT_NE(owner.Create(nullptr, 100, 100, 0, 0), nullptr);  // 300 x 200
  CRect placed;
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    placed = d->GetWindowRect();
    d->EndDialog(IDOK);
  });
  for (bool createdBefore : {false, true}) {
    SCOPED_TRACE(createdBefore);
    placed = CRect();
    TestDialog dlg;
    if (createdBefore) {
      ASSERT_NE(dlg.Create(nullptr), nullptr);
      dlg.SendMessage(WM_INITDIALOG);
    }
    dlg.DoModal(owner.GetHwnd());
    EXPECT_TRUE(placed.EqualRect(CRect(150, 140, 350, 260)));
  }
}

// A host that counts the keys and presses its own message map is handed.
class CountingHost : public SHostWnd {
 public:
  CountingHost() : SHostWnd(L"LAYOUT:XML_INPUT") {}
  int keys = 0;
  int presses = 0;

  BEGIN_MSG_MAP_EX(CountingHost)
    if (uMsg == WM_KEYDOWN) ++keys;
    if (uMsg == WM_LBUTTONDOWN) ++presses;
    CHAIN_MSG_MAP(SHostWnd)
  END_MSG_MAP()
};

// While a modal dialog runs over its owner, a key or a click that reaches
// the owner (the X server sends keys to the window under the pointer) is
// not the owner's: Enter closing a box must not also reach the main
// window's hot keys.
TEST_F(HostTest, AnOwnerUnderAModalDialogTakesNoKeysOrClicks) {
  CountingHost owner;
  ASSERT_NE(owner.Create(nullptr, 100, 100, 0, 0), nullptr);
  auto strike = [&] {
    owner.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    owner.PostMessage(WM_KEYUP, VK_RETURN, 1);
    owner.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    owner.PostMessage(WM_LBUTTONUP, 0, At(10, 10));
    SMessageLoop::PumpMessages();
  };
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    strike();
    d->EndDialog(IDOK);
  });
  TestDialog dlg;
  dlg.DoModal(owner.GetHwnd());
  EXPECT_EQ(owner.keys, 0);
  EXPECT_EQ(owner.presses, 0);
  strike();
  EXPECT_EQ(owner.keys, 1);
  EXPECT_EQ(owner.presses, 1);
}

// Dialogs over one owner nest: a box the owner opens and closes while its
// first dialog runs leaves the owner without input; it comes back when the
// last dialog over it ends, as on the platform the kit imitates.
TEST_F(HostTest, AnOwnerTakesInputAgainOnlyWhenItsLastDialogEnds) {
  CountingHost owner;
  ASSERT_NE(owner.Create(nullptr, 100, 100, 0, 0), nullptr);
  KitDriver drive(&owner);
  auto press = [&] {
    drive.Key(VK_RETURN);
    drive.ClickAt(10, 10);
  };
  int shown = 0;
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    if (++shown == 1) {
      TestDialog box;
      box.DoModal(owner.GetHwnd());
      press();
      EXPECT_FALSE(owner.IsInputEnabled());
    }
    d->EndDialog(IDOK);
  });
  TestDialog dlg;
  dlg.DoModal(owner.GetHwnd());
  SHostDialog::SetModalHook(nullptr);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(owner.keys, 0);
  EXPECT_EQ(owner.presses, 0);
  EXPECT_TRUE(owner.IsInputEnabled());
  press();
  EXPECT_EQ(owner.keys, 1);
  EXPECT_EQ(owner.presses, 1);
}

TEST_F(HostTest, ADestroyedHostIsBuiltAfreshFromItsLayoutWhenCreatedAgain) {
  auto count = [](const SWindow &root) {
    int n = 0;
    for (SWindow *w = root.GetWindow(GSW_FIRSTCHILD); w != nullptr; w = w->GetWindow(GSW_NEXTSIBLING)) ++n;
    return n;
  };
  SHostWnd host(L"LAYOUT:XML_DIALOG");
  for (int round = 0; round < 2; ++round) {
    ASSERT_NE(host.Create(nullptr), nullptr);
    EXPECT_EQ(count(host), 3) << round;
    EXPECT_EQ(host.FindChildByName(L"added"), nullptr) << round;
    auto *added = new SWindow;
    added->SetName(L"added");
    host.InsertChild(added);
    host.SetCapture(added);
    host.DestroyWindow();
    EXPECT_EQ(host.GetWindow(GSW_FIRSTCHILD), nullptr) << round;
    EXPECT_EQ(host.GetCapture(), nullptr) << round;
  }
}

// A name matches whole: neither a prefix of it nor a longer name that
// starts with it; the nearest level comes first, within the depth asked.
TEST_F(HostTest, ChildrenAreFoundByTheirWholeName) {
  SHostWnd host(L"LAYOUT:XML_DIALOG");
  ASSERT_NE(host.Create(nullptr), nullptr);
  auto add = [](SWindow &parent, const wchar_t *name) {
    auto *child = new SWindow;
    child->SetName(name);
    parent.InsertChild(child);
    return child;
  };
  SWindow *panel = add(host, L"panel");
  SWindow *deep = add(*panel, L"btn");
  EXPECT_EQ(host.FindChildByName(L"btn"), deep);
  EXPECT_STREQ(host.FindChildByName(L"btn_ok")->GetName(), L"btn_ok");
  EXPECT_EQ(host.FindChildByName(L"bt"), nullptr);
  EXPECT_EQ(host.FindChildByName(L"btn_ok2"), nullptr);
  EXPECT_EQ(host.FindChildByName(L"btn", 1), nullptr);
  SWindow *nearer = add(host, L"btn");
  EXPECT_EQ(host.FindChildByName(L"btn"), nearer);
  EXPECT_EQ(host.FindChildByName(L""), nullptr);
  EXPECT_EQ(host.FindChildByName(nullptr), nullptr);
  host.DestroyWindow();
}

// The hook sees a message the map takes (WM_INITDIALOG) as well as one it
// passes on, with its parameters, and nothing once removed.
TEST_F(HostTest, TheMessageHookSeesEveryMessageBeforeTheMap) {
  TestDialog dlg;
  ASSERT_NE(dlg.Create(nullptr), nullptr);
  struct Seen {
    SHostWnd *host;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Seen> seen;
  SHostWnd::SetMessageHook([&](SHostWnd *host, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG || message == WM_USER + 2) seen.push_back({host, message, wParam, lParam});
  });
  dlg.SendMessage(WM_INITDIALOG, 5, 6);
  dlg.SendMessage(WM_USER + 2, 7, 8);
  SHostWnd::SetMessageHook(nullptr);
  dlg.SendMessage(WM_INITDIALOG, 5, 6);
  EXPECT_EQ(dlg.initCount, 2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].host, &dlg);
  EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_INITDIALOG));
  EXPECT_EQ(seen[0].wParam, 5u);
  EXPECT_EQ(seen[0].lParam, 6);
  EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_USER + 2));
  EXPECT_EQ(seen[1].wParam, 7u);
  EXPECT_EQ(seen[1].lParam, 8);
  dlg.DestroyWindow();
}

// A process-long window (a pop-up) is destroyed and created again; its
// widgets are those of the new creation alone.
TEST_F(HostTest, AHostCreatedAgainBuildsItsTreeAfresh) {
  TestDialog dlg;
  ASSERT_NE(dlg.Create(nullptr), nullptr);
  const UINT children = dlg.GetChildrenCount();
  ASSERT_GT(children, 0u);
  dlg.DestroyWindow();
  ASSERT_NE(dlg.Create(nullptr), nullptr);
  EXPECT_EQ(dlg.GetChildrenCount(), children);
  dlg.DestroyWindow();
}

TEST_F(HostTest, MessageMapEntriesFallThroughInOrder) {
  TestDialog dlg;
  ASSERT_NE(dlg.Create(nullptr), nullptr);
  EXPECT_EQ(dlg.SendMessage(WM_USER + 1), 2);
  EXPECT_EQ(dlg.order, (std::vector<std::wstring>{L"first", L"second"}));
  // A timer the map passes on reaches the host's own handling quietly.
  dlg.SendMessage(WM_TIMER, 4);
  EXPECT_EQ(dlg.timerTicks, 0);
  dlg.DestroyWindow();
}

TEST_F(HostTest, MessageBoxAnswersAreScriptedAndRecorded) {
  struct Call {
    HWND owner;
    std::wstring text, caption;
    UINT type;
  };
  std::vector<Call> calls;
  SetMessageBoxHook([&](HWND owner, const SStringW &text, const SStringW &caption, UINT type) {
    calls.push_back({owner, text.str(), caption.str(), type});
    return IDYES;
  });
  EXPECT_EQ(MessageBoxW(nullptr, L"删除该条件单？", L"提示", MB_YESNO | MB_ICONQUESTION), IDYES);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, L"删除该条件单？");
  EXPECT_EQ(calls[0].caption, L"提示");
  EXPECT_EQ(calls[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(HostTest, MessageBoxRunsAsAKitDialogWithTranslatedButtons) {
  ITranslatorMgr *trans = nullptr;
  ASSERT_TRUE(CreateTranslatorMgr(&trans));
  m_app->SetTranslator(trans);
  pugi::xml_document doc;
  ASSERT_TRUE(m_app->LoadXmlDocment(doc, L"lang_cn", L"translator"));
  ITranslator *lang = nullptr;
  trans->CreateTranslator(&lang);
  pugi::xml_node language = doc.child("language");
  lang->Load(&language, LD_XML);
  trans->InstallTranslator(lang);
  lang->Release();
  trans->Release();

  SetMessageBoxHook([](HWND, const SStringW &, const SStringW &, UINT) { return 0; });
  std::wstring okText, cancelText, title;
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    SWindow *ok = d->FindChildByID(IDOK);
    SWindow *cancel = d->FindChildByID(IDCANCEL);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    okText = ok->GetWindowText().str();
    cancelText = cancel->GetWindowText().str();
    title = d->GetTitle().str();
    d->UpdateWindow();
    const CPoint c = cancel->GetWindowRect().CenterPoint();
    d->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(c.x, c.y));
    d->PostMessage(WM_LBUTTONUP, 0, At(c.x, c.y));
  });
  EXPECT_EQ(MessageBoxW(nullptr, L"text", L"caption", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(okText, L"确定");
  EXPECT_EQ(cancelText, L"取消");
  EXPECT_EQ(title, L"caption");
}

// Enter takes a box's first button, whichever it is, as the platform's
// boxes do; Esc its cancel button.
TEST_F(HostTest, EnterInAMessageBoxTakesItsFirstButton) {
  constexpr int kLeftOpen = 99;
  SetMessageBoxHook([](HWND, const SStringW &, const SStringW &, UINT) { return 0; });
  UINT key = VK_RETURN;
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    d->PostMessage(WM_KEYDOWN, key, 1);
    d->PostMessage(WM_KEYUP, key, 1);
    SMessageLoop::PumpMessages();
    if (d->IsWindowVisible()) d->EndDialog(kLeftOpen);
  });
  const std::pair<UINT, int> kFirst[] = {{MB_OK, IDOK},          {MB_OKCANCEL, IDOK},
                                         {MB_YESNO, IDYES},      {MB_YESNOCANCEL, IDYES},
                                         {MB_RETRYCANCEL, IDRETRY}, {MB_ABORTRETRYIGNORE, IDABORT}};
  for (const auto &[type, first] : kFirst) EXPECT_EQ(MessageBoxW(nullptr, L"text", L"caption", type), first) << type;
  key = VK_ESCAPE;
  EXPECT_EQ(MessageBoxW(nullptr, L"text", L"caption", MB_YESNOCANCEL), IDCANCEL);
}

TEST_F(HostTest, GeometryMinimiseMaximiseRestoreAndCentre) {
  SHostWnd owner(L"LAYOUT:XML_INPUT");
  ASSERT_NE(owner.Create(nullptr, 100, 100, 0, 0), nullptr);
  EXPECT_TRUE(owner.GetWindowRect().EqualRect(CRect(100, 100, 400, 300)));  // the layout's size
  EXPECT_FALSE(owner.IsWindowVisible());
  owner.ShowWindow(SW_SHOW);
  EXPECT_TRUE(owner.IsWindowVisible());

  SHostWnd child(L"LAYOUT:XML_DIALOG");
  ASSERT_NE(child.Create(owner.GetHwnd()), nullptr);
  child.CenterWindow();
  EXPECT_TRUE(child.GetWindowRect().EqualRect(CRect(150, 140, 350, 260)));

  owner.MoveWindow(0, 0, 500, 400);
  owner.UpdateWindow();
  EXPECT_TRUE(owner.FindChildByName(L"base")->GetWindowRect().EqualRect(CRect(0, 0, 500, 400)));
  owner.ShowWindow(SW_MAXIMIZE);
  EXPECT_TRUE(owner.IsZoomed());
  EXPECT_EQ(owner.GetWindowRect().Width(), 1920);
  owner.ShowWindow(SW_RESTORE);
  EXPECT_FALSE(owner.IsZoomed());
  EXPECT_TRUE(owner.GetWindowRect().EqualRect(CRect(0, 0, 500, 400)));
  owner.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_TRUE(owner.IsIconic());
  owner.ShowWindow(SW_RESTORE);
  EXPECT_FALSE(owner.IsIconic());
  owner.SendMessage(WM_CLOSE);
  EXPECT_EQ(owner.GetHwnd(), nullptr);
}

class XmlHost : public SHostWnd {
 public:
  explicit XmlHost(const wchar_t *xml) { m_strLayoutXml = xml; }
};

// The root's margin is the frame a shadow draws in around a restored
// window; maximised, the content fills the work area, and the margin is
// back once the window is restored, however often. Size reports follow
// the state, whatever the X server calls them.
// Records the size type of every WM_SIZE its map sees.
class SizeRecordingHost : public XmlHost {
 public:
  using XmlHost::XmlHost;
  BOOL ProcessWindowMessage(HWND, UINT msg, WPARAM wp, LPARAM, LRESULT &, DWORD) override {
    if (msg == WM_SIZE) sizes.push_back(wp);
    return FALSE;
  }
  std::vector<WPARAM> sizes;
};

TEST_F(HostTest, AMaximisedHostDropsTheRootMarginUntilRestored) {
  SizeRecordingHost host(L"<SOUI size=\"200,100\" margin=\"10,10,10,10\"><window name=\"content\" pos=\"0,0,-0,-0\"/></SOUI>");
  ASSERT_NE(host.Create(nullptr, 0, 0), nullptr);
  host.UpdateWindow();
  SWindow *content = host.FindChildByName(L"content");
  ASSERT_TRUE(content->GetWindowRect().EqualRect(CRect(10, 10, 190, 90)));
  for (int round = 0; round < 2; ++round) {
    host.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    host.UpdateWindow();
    const CRect screen = host.GetWindowRect();
    EXPECT_TRUE(content->GetWindowRect().EqualRect(CRect(0, 0, screen.Width(), screen.Height()))) << round;
    // The X server reports the new size as a restored one: the map still
    // learns that the host is maximised.
    host.sizes.clear();
    host.PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(screen.Width(), screen.Height()));
    SMessageLoop::PumpMessages();
    EXPECT_EQ(host.sizes, std::vector<WPARAM>{SIZE_MAXIMIZED}) << round;
    // Maximising again changes nothing.
    host.ShowWindow(SW_MAXIMIZE);
    host.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    host.UpdateWindow();
    EXPECT_TRUE(content->GetWindowRect().EqualRect(CRect(10, 10, 190, 90))) << round;
    host.sizes.clear();
    host.PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100));
    SMessageLoop::PumpMessages();
    EXPECT_EQ(host.sizes, std::vector<WPARAM>{SIZE_RESTORED}) << round;
  }
  host.DestroyWindow();
}

// A translucent host's picture keeps the alpha of what is painted on it,
// on screen and in its saved picture: the parts left bare stay clear; an
// opaque host starts white.
TEST_F(HostTest, TranslucentHostKeepsTheAlphaOfItsPixels) {
  const wchar_t *const kBody =
      L"<window pos=\"10,10,@40,@20\" colorBkgnd=\"#FF000080\"/>"
      L"<window pos=\"60,10,@20,@20\" colorBkgnd=\"#0000FF\"/></SOUI>";
  XmlHost glass((std::wstring(L"<SOUI size=\"100,40\" translucent=\"1\">") + kBody).c_str());
  XmlHost plain((std::wstring(L"<SOUI size=\"100,40\">") + kBody).c_str());
  ASSERT_NE(glass.Create(nullptr, 0, 0), nullptr);
  ASSERT_NE(plain.Create(nullptr, 0, 0), nullptr);
  glass.UpdateWindow();
  plain.UpdateWindow();
  IRenderTarget *rt = glass.GetRenderTarget();
  EXPECT_EQ(GetAValue(rt->GetPixel(2, 2)), 0);
  const COLORREF half = rt->GetPixel(20, 20);
  EXPECT_NEAR(GetAValue(half), 0x80, 1);
  EXPECT_EQ(half & 0xFFFFFF, RGB(0xFF, 0, 0));
  EXPECT_EQ(rt->GetPixel(70, 20), RGBA(0, 0, 0xFF, 0xFF));
  EXPECT_EQ(plain.GetRenderTarget()->GetPixel(2, 2), RGBA(0xFF, 0xFF, 0xFF, 0xFF));
  // Half red over white on the opaque host.
  const COLORREF mixed = plain.GetRenderTarget()->GetPixel(20, 20);
  EXPECT_EQ(GetAValue(mixed), 0xFF);
  EXPECT_NEAR(GetGValue(mixed), 0x7F, 1);

  // The saved picture has the same alpha.
  ScratchFolder scratch;
  const std::string png = scratch.File("glass.png");
  ASSERT_TRUE(glass.SaveAsPng(std::wstring(png.begin(), png.end()).c_str()));
  IRenderFactory *factory = m_app->GetRenderFactory();
  RefPtr<IBitmap> bmp;
  ASSERT_TRUE(factory->CreateBitmap(bmp.Receive()));
  ASSERT_TRUE(bmp->LoadFromFile(std::wstring(png.begin(), png.end()).c_str()));
  RefPtr<IRenderTarget> loaded;
  ASSERT_TRUE(factory->CreateRenderTarget(bmp->Width(), bmp->Height(), loaded.Receive()));
  loaded->DrawBitmap(CRect(0, 0, bmp->Width(), bmp->Height()), bmp.get(), 0, 0);
  EXPECT_EQ(GetAValue(loaded->GetPixel(2, 2)), 0);
  EXPECT_NEAR(GetAValue(loaded->GetPixel(20, 20)), 0x80, 1);
  EXPECT_EQ(loaded->GetPixel(70, 20), RGBA(0, 0, 0xFF, 0xFF));
}

class InputTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    m_host = std::make_unique<RecordingHost>(L"LAYOUT:XML_INPUT");
    ASSERT_NE(m_host->Create(nullptr), nullptr);
    m_host->ShowWindow(SW_SHOW);
    drive = KitDriver(m_host.get());
  }
  void TearDown() override {
    m_host.reset();
    HostTest::TearDown();
  }
  SProbe *Probe(const wchar_t *name) { return drive.Find<SProbe>(name); }
  std::unique_ptr<RecordingHost> m_host;
  KitDriver drive{nullptr};
};

bool Has(const std::vector<std::wstring> &log, const std::wstring &entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

TEST_F(InputTest, ClicksReachTheUpperSiblingUnlessItIsTransparent) {
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 80));
  drive.Post(WM_LBUTTONUP, 0, MAKELPARAM(80, 80));
  EXPECT_TRUE(Has(Probe(L"upper")->log, L"down 80,80"));
  EXPECT_FALSE(Has(Probe(L"lower")->log, L"down 80,80"));
  // The click reached the host's event map as down, up and command.
  EXPECT_TRUE(Has(m_host->events, L"on_mouse_lbutton_down upper"));
  EXPECT_TRUE(Has(m_host->events, L"on_command upper"));

  ASSERT_EQ(Probe(L"upper")->SetAttribute(L"msgTransparent", L"1"), S_OK);
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(81, 81));
  drive.Post(WM_LBUTTONUP, 0, MAKELPARAM(81, 81));
  EXPECT_TRUE(Has(Probe(L"lower")->log, L"down 81,81"));
  EXPECT_FALSE(Has(Probe(L"upper")->log, L"down 81,81"));

  // A transparent window on top from the start.
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
  drive.Post(WM_LBUTTONUP, 0, MAKELPARAM(15, 15));
  EXPECT_TRUE(Has(Probe(L"lower")->log, L"down 15,15"));
  EXPECT_TRUE(Probe(L"glass")->log.empty());

  // A disabled window takes no clicks.
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(210, 55));
  drive.Post(WM_LBUTTONUP, 0, MAKELPARAM(210, 55));
  EXPECT_TRUE(Probe(L"off")->log.empty());
}

// A window that is hit only over its right half, as an overlay that lets
// clicks through except over its drawings.
class HalfHit : public SProbe {
  SOUI_CLASS_NAME(HalfHit, L"halfhit")

 public:
  BOOL IsContainPoint(POINT pt, BOOL bClientOnly) const override {
    return SWindow::IsContainPoint(pt, bClientOnly) && pt.x >= GetWindowRect().CenterPoint().x;
  }
};

TEST_F(InputTest, HitTestingAsksTheWindowsOwnPointTest) {
  m_app->RegisterFactory(TplSObjectFactory<HalfHit>());
  SWindow *base = m_host->FindChildByName(L"base");
  ASSERT_TRUE(base->CreateChildren(L"<halfhit name=\"overlay\" pos=\"0,0,@200,@200\"/>"));
  m_host->UpdateWindow();
  auto *overlay = m_host->FindChildByName2<HalfHit>(L"overlay");
  ASSERT_NE(overlay, nullptr);
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));  // left half: through to "lower"
  drive.Post(WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
  EXPECT_TRUE(Has(Probe(L"lower")->log, L"down 50,50"));
  EXPECT_FALSE(Has(overlay->log, L"down 50,50"));
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 150));  // right half: the overlay on top
  drive.Post(WM_LBUTTONUP, 0, MAKELPARAM(150, 150));
  EXPECT_TRUE(Has(overlay->log, L"down 150,150"));
  EXPECT_FALSE(Has(Probe(L"upper")->log, L"down 150,150"));
}

TEST_F(InputTest, CaptureReceivesMovesOutside) {
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  EXPECT_EQ(m_host->GetCapture(), Probe(L"lower"));
  drive.Post(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(250, 150));
  EXPECT_TRUE(Has(Probe(L"lower")->log, L"move 250,150"));
  EXPECT_FALSE(Has(Probe(L"last")->log, L"move 250,150"));
  // Released outside: no command.
  drive.Post(WM_LBUTTONUP, 0, MAKELPARAM(250, 150));
  EXPECT_EQ(m_host->GetCapture(), nullptr);
  EXPECT_FALSE(Has(m_host->events, L"on_command lower"));
  drive.Post(WM_MOUSEMOVE, 0, MAKELPARAM(210, 105));
  EXPECT_TRUE(Has(Probe(L"last")->log, L"move 210,105"));
}

TEST_F(InputTest, HoverAndLeaveComeInPairs) {
  drive.Post(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
  drive.Post(WM_MOUSEMOVE, 0, MAKELPARAM(25, 25));
  drive.Post(WM_MOUSEMOVE, 0, MAKELPARAM(120, 120));  // into the upper sibling
  drive.Post(WM_MOUSEMOVE, 0, MAKELPARAM(290, 190));  // over the plain container
  drive.Post(WM_MOUSEMOVE, 0, MAKELPARAM(80, 80));
  drive.Post(WM_MOUSELEAVE);  // the pointer leaves the host
  auto hoverLog = [](const std::vector<std::wstring> &log) {
    std::vector<std::wstring> out;
    for (const auto &e : log)
      if (e == L"hover" || e == L"leave") out.push_back(e);
    return out;
  };
  EXPECT_EQ(hoverLog(Probe(L"lower")->log), (std::vector<std::wstring>{L"hover", L"leave"}));
  EXPECT_EQ(hoverLog(Probe(L"upper")->log), (std::vector<std::wstring>{L"hover", L"leave", L"hover", L"leave"}));
  // The hover event waits for the pointer to rest (rest_test.cpp).
  EXPECT_FALSE(Has(m_host->events, L"on_mouse_hover lower"));
  EXPECT_TRUE(Has(m_host->events, L"on_mouse_leave lower"));
}

TEST_F(InputTest, CursorFollowsTheWindowUnderThePointer) {
  drive.Post(WM_MOUSEMOVE, 0, MAKELPARAM(210, 15));
  EXPECT_EQ(m_host->GetCurrentCursor(), L"hand");
  drive.Post(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
  EXPECT_EQ(m_host->GetCurrentCursor(), L"arrow");
}

TEST_F(InputTest, WheelAndKeysReachTheirWindows) {
  drive.Post(WM_MOUSEWHEEL, 0, MAKELPARAM(20, 20));
  drive.Wheel(20, 20, -WHEEL_DELTA);
  EXPECT_TRUE(Has(Probe(L"lower")->log, L"wheel -120"));

  Probe(L"upper")->SetFocus();
  drive.Char(L'价');
  EXPECT_TRUE(Has(Probe(L"upper")->log, L"char 价"));
  EXPECT_FALSE(Has(Probe(L"lower")->log, L"char 价"));
}

TEST_F(InputTest, TabMovesTheFocusOverEnabledFocusableWindows) {
  auto focusName = [&] { return std::wstring(m_host->GetFocus() ? m_host->GetFocus()->GetName() : L""); };
  drive.Key(VK_TAB);
  EXPECT_EQ(focusName(), L"lower");
  drive.Key(VK_TAB);
  EXPECT_EQ(focusName(), L"upper");
  drive.Key(VK_TAB);
  EXPECT_EQ(focusName(), L"last");  // "off" is disabled
  drive.Key(VK_TAB);
  EXPECT_EQ(focusName(), L"lower");
  drive.Post(WM_KEYDOWN, VK_SHIFT, 1);
  drive.Key(VK_TAB);
  drive.Post(WM_KEYUP, VK_SHIFT, 1);
  EXPECT_EQ(focusName(), L"last");
  EXPECT_TRUE(Has(Probe(L"lower")->log, L"killfocus"));
  EXPECT_TRUE(Has(m_host->events, L"on_setfocus upper"));
  // Clicking a focusable window focuses it; hiding it gives the focus up.
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  drive.Post(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  EXPECT_EQ(focusName(), L"lower");
  Probe(L"lower")->SetVisible(FALSE);
  EXPECT_EQ(m_host->GetFocus(), nullptr);
}

TEST_F(InputTest, AModalDialogBlocksItsOwnersInput) {
  TestDialog dlg;
  // Posted while the dialog's own loop runs.
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    m_host->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    m_host->PostMessage(WM_LBUTTONUP, 0, At(20, 20));
    d->PostMessage(WM_CLOSE);
  });
  EXPECT_EQ(dlg.DoModal(m_host->GetHwnd()), IDCANCEL);
  EXPECT_FALSE(Has(Probe(L"lower")->log, L"down 20,20"));
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  EXPECT_TRUE(Has(Probe(L"lower")->log, L"down 20,20"));
}

}  // namespace
