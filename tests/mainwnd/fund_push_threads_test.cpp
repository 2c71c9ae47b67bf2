// The fund push's figures cross threads without a lock: the trade session
// writes them into CUserInfo on its network thread and then fires the
// event; the main window reads them on the UI thread. Run under
// ThreadSanitizer this shows the figures are safe to read while the next
// push writes them.
#include "mainwnd/trade_session_fixture.h"

#include <soui/SMessageLoop.h>

#include <atomic>
#include <thread>

namespace {

class FundPushThreadsTest : public TradeSessionFixture {};

TEST_F(FundPushThreadsTest, PushesWrittenOnAnotherThreadAreShownAsTheyArrive) {
  OpenMainWindow();
  constexpr int kPushes = 300;
  std::atomic<bool> done{false};
  std::thread session([&] {
    for (int i = 1; i <= kPushes; ++i) {
      CUserInfo *user = CUserInfo::GetInstance();
      user->SetAvailable(i);
      user->SetEquity(i * 2);
      user->SetRisk(i % 100);
      auto *push = new EventFundUpdate(nullptr);
      SOUI::SNotifyCenter::getSingleton().FireEventAsync(push);
      push->Release();
    }
    done = true;
  });
  while (!done) SOUI::SMessageLoop::PumpMessages();
  session.join();
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(TextIn(L"lay_status", L"txt_kyzj"), L"300.00");
  EXPECT_EQ(TextIn(L"lay_status_chart", L"txt_yhqy"), L"600.00");
}

}  // namespace
