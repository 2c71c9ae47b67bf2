// The follower log: its time texts, every line kept in writing order (also
// lines of one millisecond), writers on many threads, and the lines every
// follower connection writes at its sign-in states, before each state's
// event (the lines of refusals: account_nodify_test).
#include <gtest/gtest.h>
#include <win32/systemtime.h>

#include <string>
#include <thread>
#include <vector>

#include "Window/MAccounts/FollowerLog.h"
#include "maccounts/follow_fixture.h"

namespace {

constexpr int64_t kMarch5At090708045 = SteppingWallClock::kMarch5At090708045;

std::vector<std::wstring> Texts(const CFollowerLog::Lines &lines) {
  std::vector<std::wstring> texts;
  for (const auto &[time, text] : lines) texts.emplace_back(text.c_str());
  return texts;
}

class FollowerLogTest : public FollowTest {
 protected:
  FollowerLogTest() { Script(front); }

  FollowFront front;
};

TEST_F(FollowerLogTest, LinesAreStampedWithTheLocalTimeToTheMillisecond) {
  win32::SetWallClock([] { return kMarch5At090708045; });
  CFollowerLog followerLog;
  followerLog.AddLog(L"A001 认证成功");
  win32::SetWallClock({});
  const CFollowerLog::Lines lines = followerLog.GetLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.begin()->first, SOUI::SStringW(L"2024-3-5 09:07:08.045"));
  EXPECT_EQ(lines.begin()->second, SOUI::SStringW(L"A001 认证成功"));
}

// Lines of one millisecond are all kept, and the order is the order of
// writing, also when the clock was set back in between.
TEST_F(FollowerLogTest, EveryLineIsKeptInWritingOrder) {
  CFollowerLog followerLog;
  win32::SetWallClock([] { return kMarch5At090708045; });
  followerLog.AddLog(L"A001 连接服务器成功");
  followerLog.AddLog(L"A002 连接服务器成功");
  followerLog.AddLog(L"A001 认证成功");
  win32::SetWallClock([] { return kMarch5At090708045 - 1000; });
  followerLog.AddLog(L"A002 认证成功");
  win32::SetWallClock({});
  const CFollowerLog::Lines lines = followerLog.GetLines();
  EXPECT_EQ(Texts(lines), (std::vector<std::wstring>{L"A001 连接服务器成功", L"A002 连接服务器成功", L"A001 认证成功",
                                                     L"A002 认证成功"}));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].first, SOUI::SStringW(L"2024-3-5 09:07:08.045"));
  EXPECT_EQ(lines[3].first, SOUI::SStringW(L"2024-3-5 09:07:07.045"));
}

TEST_F(FollowerLogTest, WritersOnManyThreadsLoseNoLine) {
  SteppingWallClock clock;
  CFollowerLog followerLog;
  constexpr int kThreads = 4, kLines = 250;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&followerLog, t] {
      for (int i = 0; i < kLines; ++i) {
        SOUI::SStringW line;
        line.Format(L"A%03d 登陆成功 %d", t, i);
        followerLog.AddLog(line);
        followerLog.GetLines();  // readers meet the writers
      }
    });
  }
  for (std::thread &writer : writers) writer.join();
  const CFollowerLog::Lines lines = followerLog.GetLines();
  EXPECT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
}

TEST_F(FollowerLogTest, EverySignInStateIsLoggedBeforeItsEventArrives) {
  SteppingWallClock clock;
  // Whether the log held the state's line when its event reached the UI
  // thread.
  struct LineAtEvent {
    bool OnState(EventAccountST *e) {
      bool found = false;
      for (const auto &[time, text] : FollowerLog().GetLines()) found |= text == SOUI::SStringW(L"A001 ") + e->m_state;
      logged.push_back(found);
      return false;
    }
    std::vector<bool> logged;
  } lineAtEvent;
  center.subscribeEvent(EventAccountST::EventID, &LineAtEvent::OnState, &lineAtEvent);
  const CFollowerLog::Lines before = FollowerLog().GetLines();
  CAccountNodify nodify;
  ASSERT_NO_FATAL_FAILURE(SignIn(nodify, front, Account(7, L"A001", L"pass-A-word", front.Port())));
  ASSERT_TRUE(PumpUntilState(L"登陆成功"));
  nodify.Disconnect();

  EXPECT_EQ(FollowerLogTextsSince(before),
            (std::vector<std::wstring>{L"A001 连接服务器成功", L"A001 认证成功", L"A001 登陆成功"}));
  EXPECT_EQ(lineAtEvent.logged, (std::vector<bool>{true, true, true}));
}

}  // namespace
