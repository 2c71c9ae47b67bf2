// Pellar on a display of its own (a private Xvfb): the show commands its
// caller sends from another process open the follower windows there.
#include <cstdlib>
#include <ostream>

#include "program_fixture.h"
#include "support/private_runtime_folder.h"
// Last: Xlib's macros would rename what the headers above declare.
#include "support/xvfb_display.h"

namespace {

PrivateRuntimeFolder g_runtimeFolder;

// Pellar's windows of one size on the display (they share one title): how
// many exist and how many of them are shown.
struct Seen {
  int made = 0;
  int shown = 0;
  bool operator==(const Seen &other) const { return made == other.made && shown == other.shown; }
};

std::ostream &operator<<(std::ostream &out, const Seen &seen) {
  return out << seen.made << " made, " << seen.shown << " shown";
}

class PellarDisplayTest : public PellarProgramTest {
 protected:
  void SetUp() override {
    if (XvfbDisplay::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(m_display.Start(static_cast<int>(kWaitMs), &error)) << error;
  }

  // The three windows' sizes, from their layouts.
  struct Size {
    int width, height;
  };
  static constexpr Size kBridge{400, 400}, kAccounts{560, 650}, kOrders{1020, 400};

  Seen Windows(Size size) const {
    Display *peer = m_display.Peer();
    XSync(peer, False);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Seen seen;
    if (!XQueryTree(peer, DefaultRootWindow(peer), &root, &parent, &children, &count)) return seen;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attrs;
      if (!XGetWindowAttributes(peer, children[i], &attrs)) continue;
      if (attrs.width != size.width || attrs.height != size.height) continue;
      ++seen.made;
      if (attrs.map_state == IsViewable) ++seen.shown;
    }
    if (children != nullptr) XFree(children);
    return seen;
  }

  XvfbDisplay m_display;
  peers::PellarCaller m_caller;
};

// The bridge window stays hidden; ShowAccounts twice shows one account
// window, ShowOrders the orders window; all go with Pellar.
TEST_F(PellarDisplayTest, TheCallersShowCommandsOpenTheFollowerWindowsOnce) {
  const pid_t pid = m_caller.Start(m_program, m_caller.CommandLine(InstanceKey(L"k1"), L"7001"),
                                   {std::string("DISPLAY=") + std::getenv("DISPLAY")});
  const HWND bridge = m_caller.WaitHello(kWaitMs);
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(Windows(kBridge), (Seen{1, 0}));
  EXPECT_EQ(Windows(kAccounts), (Seen{0, 0})) << "made on the first show";
  EXPECT_EQ(Windows(kOrders), (Seen{0, 0}));

  EXPECT_EQ(m_caller.Send(bridge, Code(BridgeCommand::ShowAccounts), nullptr, 0), 0);
  EXPECT_EQ(m_caller.Send(bridge, Code(BridgeCommand::ShowAccounts), nullptr, 0), 0);
  EXPECT_EQ(m_caller.Send(bridge, Code(BridgeCommand::ShowOrders), nullptr, 0), 0);
  // Shown in the order asked: once the orders window shows, both account
  // shows have been handled.
  ASSERT_TRUE(m_caller.PumpUntil([&] { return Windows(kOrders).shown == 1; }, kWaitMs));
  EXPECT_EQ(Windows(kAccounts), (Seen{1, 1}));
  EXPECT_EQ(Windows(kOrders), (Seen{1, 1}));
  EXPECT_EQ(Windows(kBridge), (Seen{1, 0}));

  m_caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0);
  EXPECT_EQ(m_caller.WaitExit(pid, kWaitMs), 0);
  EXPECT_EQ(Windows(kAccounts).made + Windows(kOrders).made + Windows(kBridge).made, 0);
}

}  // namespace
