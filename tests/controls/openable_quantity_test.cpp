// The openable quantity of the order boards: the quantity rule as a table,
// the process-wide listener list, and the "floatprofittext" cells in a window
// recomputing on a broadcast.
#include "controls/FloatProfitText.h"
#include "controls/OpenableQuantity.h"

#include "quote_cells_fixture.h"
#include "Utils/UserInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

// The quantity is available / rate / bail, cut towards zero: 100000 / 7 / 3000 is 4.76 and shows
// 4, and -33.3 shows -33. A margin of zero or less gives "--" whatever is shown. A rate of zero or
// less gives quantity 0, so -1 leaves a shown "0" alone instead of writing -33. Results beyond int
// stop at its limits.
TEST(OpenableQuantity, FundsOverRateOverMargin) {
  const struct {
    float available, rate, bail;
    const wchar_t *shown;
    std::optional<std::wstring> text;  // nothing: the text stays
  } cases[] = {
      {100000, 1, 3000, L"0", L"33"},
      {100000, 7, 3000, L"0", L"4"},
      {100000, 1, 0, L"33", L"--"},
      {100000, 1, -5, L"--", L"--"},
      {100000, 0, 3000, L"33", L"0"},
      {100000, -1, 3000, L"0", std::nullopt},
      {-100000, 1, 3000, L"0", L"-33"},
      {100000, 1, 3000, L"33", std::nullopt},
      {100000, 1, 3000, L"33 lots", std::nullopt},  // the leading number counts
      {0, 1, 3000, L"--", std::nullopt},             // "--" reads as 0
      {0, 1, 3000, L"可开", std::nullopt},
      {3e12f, 1, 0.001f, L"0", std::to_wstring(INT_MAX)},
      {-3e12f, 1, 0.001f, L"0", std::to_wstring(INT_MIN)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.available) + " " + std::to_string(c.rate) + " " + std::to_string(c.bail));
    EXPECT_EQ(OpenableQuantityText(c.available, c.rate, c.bail, c.shown), c.text);
  }
}

TEST(OpenableQuantity, FactorTexts) {
  // Starts at a value that none of the texts holds, so the first check shows a real write; the
  // later ones show that a refused text leaves the last good value.
  float value = 5;
  EXPECT_TRUE(ParseOpenableFactor(L"3000.000000", &value));
  EXPECT_EQ(value, 3000.0f);
  EXPECT_FALSE(ParseOpenableFactor(L"margin", &value));
  EXPECT_EQ(value, 3000.0f);
  EXPECT_FALSE(ParseOpenableFactor(L"", &value));
  EXPECT_EQ(value, 3000.0f);
}

// A listener that records the calls it gets, and leaves the list at the end.
class Listener : public CFloatProfitNotify {
 public:
  Listener(std::vector<std::string> *calls, std::string name) : m_calls(calls), m_name(std::move(name)) {}
  // The list is process-wide and would keep pointing at a listener that is gone. Tests may have
  // removed it already, so Remove has to accept one that is not on the list.
  ~Listener() { CFloatProfitNotifyList::GetInstance().Remove(this); }
  void OnFloatProfit(float) override { m_calls->push_back(m_name); }

 private:
  std::vector<std::string> *m_calls;
  std::string m_name;
};

TEST(FloatProfitNotifyList, OneEntryPerListenerCalledInTheOrderAdded) {
  std::vector<std::string> calls;
  Listener a(&calls, "a"), b(&calls, "b");
  CFloatProfitNotifyList &list = CFloatProfitNotifyList::GetInstance();
  // Added in the opposite order to their declaration, so the expected "b", "a" can only come from
  // the order of adding. The second Add of b neither calls it twice nor moves it to the end.
  list.Add(&b);
  list.Add(&a);
  list.Add(&b);
  list.Broadcast(1.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
  list.Remove(&b);
  list.Broadcast(1.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "a"}));
}

// A listener that leaves the list when it is called.
class LeavingListener : public Listener {
 public:
  using Listener::Listener;
  void OnFloatProfit(float profit) override {
    Listener::OnFloatProfit(profit);
    CFloatProfitNotifyList::GetInstance().Remove(this);
  }
};

TEST(FloatProfitNotifyList, AListenerLeavingDuringABroadcastMakesNoOtherMissIt) {
  std::vector<std::string> calls;
  // Added first on purpose: when it drops out in mid-broadcast the entries behind it move up, and
  // a plain index loop would then skip "a".
  LeavingListener leaving(&calls, "leaving");
  Listener a(&calls, "a"), b(&calls, "b");
  CFloatProfitNotifyList &list = CFloatProfitNotifyList::GetInstance();
  list.Add(&leaving);
  list.Add(&a);
  list.Add(&b);
  list.Broadcast(2.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"leaving", "a", "b"}));
  list.Broadcast(2.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"leaving", "a", "b", "a", "b"}));
}

class FloatProfitTextTest : public QuoteCellsFixture {
 protected:
  void SetUp() override {
    QuoteCellsFixture::SetUp();
    CUserInfo::GetInstance()->SetAvailable(100000);
    // Only "buy" gets a margin and a rate; "sell" has neither, so it shows what a broadcast does
    // to a cell without them.
    Build(L"<floatprofittext name=\"buy\" pos=\"0,0,@80,@20\" text=\"0\" bail=\"3000.000000\" rate=\"1.000000\"/>"
          L"<floatprofittext name=\"sell\" pos=\"80,0,@80,@20\" text=\"0\"/>");
    buy = Find<CFloatProfitText>(L"buy");
    sell = Find<CFloatProfitText>(L"sell");
  }
  void TearDown() override {
    // The funds live in a process-wide object, so they are put back to zero for the tests that
    // follow.
    CUserInfo::GetInstance()->SetAvailable(0);
    QuoteCellsFixture::TearDown();
  }
  static void Broadcast() { CFloatProfitNotifyList::GetInstance().Broadcast(-250.0f); }
  static std::wstring Text(CFloatProfitText *t) { return t->GetWindowText().str(); }

  CFloatProfitText *buy = nullptr;
  CFloatProfitText *sell = nullptr;
};

TEST_F(FloatProfitTextTest, IsMadeFromItsElementAsAStaticText) {
  EXPECT_TRUE(buy->IsClass(L"text"));
  EXPECT_STREQ(buy->GetObjectClass(), L"floatprofittext");
  EXPECT_EQ(Text(buy), L"0");  // attributes write no text
}

TEST_F(FloatProfitTextTest, ABroadcastRecomputesFromTheAvailableFunds) {
  CFloatProfitNotifyList::GetInstance().Add(buy);
  CFloatProfitNotifyList::GetInstance().Add(sell);
  Broadcast();
  EXPECT_EQ(Text(buy), L"33");
  EXPECT_EQ(Text(sell), L"--");  // no margin known

  // An attribute only stores the new factor; the text follows with the next broadcast, when 100000
  // / 7 / 3000 gives 4.
  buy->SetAttribute(L"rate", L"7.000000");
  EXPECT_EQ(Text(buy), L"33");
  Broadcast();
  EXPECT_EQ(Text(buy), L"4");

  EXPECT_EQ(buy->SetAttribute(L"bail", L"no margin"), E_FAIL);
  Broadcast();
  EXPECT_EQ(Text(buy), L"4");  // the margin stayed 3000

  buy->SetAttribute(L"rate", L"0");
  Broadcast();
  EXPECT_EQ(Text(buy), L"0");

  CUserInfo::GetInstance()->SetAvailable(-100000);
  // The rate was 0 from the step before, which would keep the quantity at 0 whatever the funds
  // are.
  buy->SetAttribute(L"rate", L"1");
  Broadcast();
  EXPECT_EQ(Text(buy), L"-33");
}

// A text that counts the writes of its text.
class CountingText : public CFloatProfitText {
 public:
  // Counts every write, the test's own included, so the expected totals below start from those.
  void SetWindowText(LPCWSTR text) override {
    ++writes;
    CFloatProfitText::SetWindowText(text);
  }
  int writes = 0;
};

TEST_F(FloatProfitTextTest, AnEqualQuantityIsNotWrittenAgain) {
  auto *text = new CountingText;
  m_host->InsertChild(text);
  text->SetAttribute(L"rate", L"1");
  text->SetAttribute(L"bail", L"8000");  // 100000 / 8000: 12
  text->SetWindowText(L"12");
  CFloatProfitNotifyList::GetInstance().Add(text);
  Broadcast();
  // The one write is the test's own "12"; the broadcast computed 12 again and wrote nothing.
  EXPECT_EQ(text->writes, 1);
  EXPECT_EQ(Text(text), L"12");

  CUserInfo::GetInstance()->SetAvailable(0);
  text->SetWindowText(L"--");
  // Without funds the quantity is 0, and "--" also reads as 0, so the dashes stay and the count
  // holds at the test's second write.
  Broadcast();
  EXPECT_EQ(text->writes, 2);
  EXPECT_EQ(Text(text), L"--");
}

TEST_F(FloatProfitTextTest, ADestroyedTextIsNotReached) {
  CFloatProfitNotifyList::GetInstance().Add(buy);
  CFloatProfitNotifyList::GetInstance().Add(sell);
  // A repeated Add must not leave a second entry behind that survives the destruction of the text.
  CFloatProfitNotifyList::GetInstance().Add(buy);
  m_host->DestroyChild(buy);
  Broadcast();  // under the address sanitizer a reached text would fail here
  // "sell" changed from "0" to "--", which proves that the broadcast did run past the place of the
  // destroyed text.
  EXPECT_EQ(Text(sell), L"--");
}

}  // namespace
