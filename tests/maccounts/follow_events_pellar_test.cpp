// The follow module as Pellar builds it: the same connection fires the
// follower events with Pellar's numbers and names.
#include <gtest/gtest.h>

#include "maccounts/follow_fixture.h"

namespace {

TEST(PellarFollowEventsTest, PellarNumbersTheFollowerEventsFromOne) {
  struct Row {
    int id;
    std::wstring name;
    SOUI::EventArgs *event;
  };
  // The ids are written out instead of read from each class's EventID, so a renumbered event fails
  // here.
  const Row rows[] = {
      {10000001, L"on_event_accountst", new EventAccountST(nullptr)},
      {10000002, L"on_event_position", new EventPosition(nullptr)},
      {10000003, L"on_event_order", new EventOrder(nullptr)},
      {10000004, L"on_event_trade", new EventTrade(nullptr)},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(row.event->GetID(), row.id);
    EXPECT_EQ(std::wstring(row.event->GetName()), row.name);
    // Drops the reference that new gave the row; the checks above are EXPECT, so a mismatch still
    // gets here.
    row.event->Release();
  }
}

using PellarFollowTest = FollowTest;

TEST_F(PellarFollowTest, StatusChangesArriveAsEventOne) {
  FollowFront front;
  CAccountNodify nodify;
  nodify.Connect(Account(1, L"A1", L"pw", front.Port()));
  ASSERT_TRUE(PumpUntilState(L"登陆成功"));
  ASSERT_FALSE(host.events.empty());
  // PumpUntilState matches on EventAccountST::EventID, so only this literal pins the number; a
  // position, order or trade event recorded by now would fail too.
  for (const auto &d : host.events) EXPECT_EQ(d.id, 10000001);
}

}  // namespace
