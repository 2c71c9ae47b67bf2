// The quick board's automatic close-then-open with the follow switch on:
// every close and the open go through the one order entry, which posts the
// order (request 9) and hands it to the follow manager, so a logged-in
// follower receives each as its own order, in the board's order, with the
// direction, offset and hands the follow rules give it.
#include <gtest/gtest.h>

#include "Utils/HttpRequestId.h"
#include "maccounts/main_window_follower.h"
#include "mainwnd/board_fixture.h"
#include "mainwnd/positions_reply.h"

#include <string>
#include <vector>

namespace {

// What the follower's front receives of one order.
struct FollowedOrder {
  char direction;      // '0' buy, '1' sell
  const char *offset;  // "0" open, "1" close
  int volume;
};

using QuickBoardFollowTest = WithLoggedInFollower<BoardFixture>;

TEST_F(QuickBoardFollowTest, EachCloseAndTheOpenReachTheFollowerAsItsOwnOrder) {
  struct Case {
    const char *what;
    const wchar_t *area;
    std::vector<std::string> positions;
    std::vector<SentOrder> posted;
    std::vector<FollowedOrder> followed;
  };
  const Case cases[] = {
      {"buy 5 against shorts of 2 and 1 around a long",
       L"lay_quick_mairu",
       {PositionJson("P1", "SHFE", "2502", 'S', 2, "al"), PositionJson("P2", "SHFE", "2502", 'B', 7, "al"),
        PositionJson("P3", "SHFE", "2502", 'S', 1, "al")},
       {{'B', 'C', '2', 2, 100.5}, {'B', 'C', '2', 1, 100.5}, {'B', 'O', '2', 2, 100.5}},
       {{'0', "1", 2}, {'0', "1", 1}, {'0', "0", 2}}},
      {"sell 5 against longs of 2 then 4",
       L"lay_quick_maichu",
       {PositionJson("P1", "SHFE", "2502", 'B', 2, "al"), PositionJson("P2", "SHFE", "2502", 'B', 4, "al")},
       {{'S', 'C', '2', 2, 100.5}, {'S', 'C', '2', 3, 100.5}},
       {{'1', "1", 2}, {'1', "1", 3}}},
  };
  AccountNodifySetFollow(true);
  Find(L"chk_quick_cpauto")->SetCheck(TRUE);
  SelectMode(L"cbv_quick_price", 3);  // "最新价": the last price, 100.5
  SetText(L"edt_quick_quantity", L"5");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(HoldPositions(c.positions));
    const size_t before = SettledOrderCount();
    Push(c.area);
    EXPECT_EQ(Orders(), c.posted);
    for (size_t i = 0; i < c.followed.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "followed order " << i);
      const auto order = Order(before + i);
      EXPECT_EQ(order.instrumentid(), "al2502");
      EXPECT_EQ(order.exchangeid(), "SHFE");
      EXPECT_EQ(order.orderpricetype(), '2');
      EXPECT_EQ(order.limitprice(), 100.5);
      EXPECT_EQ(order.direction(), c.followed[i].direction);
      EXPECT_EQ(order.comboffsetflag(), c.followed[i].offset);
      EXPECT_EQ(order.volumetotaloriginal(), c.followed[i].volume);
    }
    EXPECT_EQ(SettledOrderCount(), before + c.followed.size());  // and nothing more
  }
}

}  // namespace
