// The REST service's queue and worker against a local peer that stands in for
// every REST service. Replies that must be freed by the worker (windows gone)
// are checked by the leak checker of the sanitizer builds.
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpService.h"
#include "Utils/HttpSettings.h"

#include "http/ReplyWindow.h"
#include "support/http_peer_test.h"
#include "support/private_runtime_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using peers::HttpPeer;
using peers::PeerReply;
using peers::RecordedRequest;
using namespace std::chrono_literals;

PrivateRuntimeFolder g_runtimeFolder;

constexpr char kAppId[] = "NorvikTestApp";

// Entities that count their destruction, which happens on the worker once
// the reply has been posted, so tests wait for the count.
std::atomic<int> g_destroyed{0};

class CountedTemplate final : public CTemplateHttpEntity {
 public:
  ~CountedTemplate() override { ++g_destroyed; }
};

class CountedRule final : public CPLHttpEntity {
 public:
  ~CountedRule() override { ++g_destroyed; }
};

CTemplateHttpEntity *NewTemplate(int tag = 0) {
  auto *e = new CountedTemplate();
  e->SetParam1(L"SHFE");
  e->SetToken(L"tok-1");
  e->Tag = tag;
  return e;
}

CHttpHttpEntity *NewRule() {
  auto *e = new CountedRule();
  e->SetExchangeNo(L"SHFE");
  e->SetCommodityType('F');
  e->SetCommodityNo(L"cu");
  e->SetContractNo(L"2101");
  e->SetMatchSide('B');
  e->SetToken(L"tok-1");
  return e;
}

// Waits (without pumping) until `done` holds; false after 20 seconds.
bool WaitFor(const std::function<bool()> &done) {
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

std::string Body(const ReceivedReply &r) { return r.reply && r.reply->Body ? r.reply->Body : "<none>"; }

class HttpServiceTest : public HttpPeerTest {
 protected:
  void SetUp() override {
    m_peer = std::make_unique<HttpPeer>(EnvelopeOptions(kAppId));
    const std::string base = m_peer->BaseUrl();
    UseServices({base, base, base, base}, kAppId);
    g_destroyed = 0;
    m_service = std::make_unique<CHttpService>();
  }

  void TearDown() override {
    m_service.reset();
    HttpPeerTest::TearDown();
  }

  std::vector<std::string> PeerPaths() const {
    std::vector<std::string> paths;
    for (const RecordedRequest &r : m_peer->Requests()) paths.push_back(r.path);
    return paths;
  }

  std::unique_ptr<HttpPeer> m_peer;
  std::unique_ptr<CHttpService> m_service;
};

TEST_F(HttpServiceTest, ServesRequestsOneAtATimeInPostingOrder) {
  // Earlier requests are slower: a worker that overlapped them would answer
  // the later ones first.
  struct Step {
    int id;
    const char *path;
    std::chrono::milliseconds delay;
  };
  const Step steps[] = {{TodayOrder, "/v1/order/today/order", 400ms},
                        {TodayCancel, "/v1/order/today/cancel", 300ms},
                        {UserPosition, "/v1/order/user/position", 200ms},
                        {OptionQuery, "/v1/user/option/query", 100ms},
                        {TodayFill, "/v1/order/today/fill", 0ms}};
  for (const Step &s : steps) m_peer->Script(s.path, PeerReply{200, std::string(R"({"code":0,"path":")") + s.path + "\"}", s.delay});

  ReplyWindow window;
  m_service->StartService();
  for (const Step &s : steps) m_service->PostRequest(s.id, window.Handle(), NewTemplate());
  ASSERT_TRUE(PumpUntil([&] { return window.replies.size() == std::size(steps); }));

  std::vector<std::string> expectedPaths;
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].path);
    EXPECT_EQ(window.replies[i].requestId, steps[i].id);
    EXPECT_EQ(Body(window.replies[i]), std::string(R"({"code":0,"path":")") + steps[i].path + "\"}");
    expectedPaths.push_back(steps[i].path);
  }
  EXPECT_EQ(PeerPaths(), expectedPaths);
  EXPECT_TRUE(WaitFor([&] { return g_destroyed == static_cast<int>(std::size(steps)); }));
}

TEST_F(HttpServiceTest, AnswersWithoutACallWhenTheIdOrEntityCannotMakeOne) {
  struct Case {
    int id;
    std::function<CHttpHttpEntity *()> make;
  };
  const Case cases[] = {
      {54, [] { return NewTemplate(); }},           // past the last id
      {-1, [] { return NewTemplate(); }},           // negative, so past the last id as well
      {OrderNew, [] { return nullptr; }},           // an id that reads an entity, given none
      {StopWinLossQuery, [] { return nullptr; }},
      {OrderNew, [] { return NewTemplate(); }},     // an entity of the wrong class
  };
  ReplyWindow window;
  m_service->StartService();
  int entities = 0;
  for (const Case &c : cases) {
    CHttpHttpEntity *entity = c.make();
    if (entity != nullptr) ++entities;
    m_service->PostRequest(c.id, window.Handle(), entity);
  }
  ASSERT_TRUE(PumpUntil([&] { return window.replies.size() == std::size(cases); }));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(window.replies[i].requestId, cases[i].id) << i;
    EXPECT_EQ(window.replies[i].reply, nullptr) << i;
  }
  EXPECT_TRUE(m_peer->Requests().empty());
  EXPECT_TRUE(WaitFor([&] { return g_destroyed == entities; }));
}

TEST_F(HttpServiceTest, CaptchaIdAndExchangeListNeedNoEntity) {
  m_peer->Script("/v1/verifycode/new", PeerReply{200, R"({"code":0,"data":{"id":"c1"}})", 0ms});
  m_peer->Script("/v1/user/all/exchange", PeerReply{200, R"({"code":0,"data":[]})", 0ms});
  ReplyWindow window;
  m_service->StartService();
  m_service->PostRequest(VerifyCodeNew, window.Handle(), nullptr);
  m_service->PostRequest(AllExchange, window.Handle(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return window.replies.size() == 2; }));
  EXPECT_EQ(window.replies[0].requestId, VerifyCodeNew);
  EXPECT_EQ(Body(window.replies[0]), R"({"code":0,"data":{"id":"c1"}})");
  EXPECT_EQ(window.replies[1].requestId, AllExchange);
  EXPECT_EQ(Body(window.replies[1]), R"({"code":0,"data":[]})");
  EXPECT_EQ(PeerPaths(), (std::vector<std::string>{"/v1/verifycode/new", "/v1/user/all/exchange"}));
}

TEST_F(HttpServiceTest, RepliesComeAsTheCallMadeThemAndTheWorkerGoesOn) {
  struct Case {
    int id;
    std::function<CHttpHttpEntity *()> make;
    const char *path;
    PeerReply peerReply;
    std::string body;  // expected Body
    int value;         // expected Value
  };
  const Case cases[] = {
      // A failed call: the window gets a reply with an empty Body.
      {TodayOrder, [] { return NewTemplate(); }, "/v1/order/today/order", {500, R"({"code":1})", 0ms}, "", 0},
      // Text that is not JSON where the reply is rewritten must not end the worker.
      {StopWinLossQuery, NewRule, "/v1/order/query/stopWinLoss", {200, "{not json", 0ms}, "", 0},
      // The reply's extras reach the window.
      {KlineData, [] { return NewTemplate(42); }, "/v1/kline/data", {200, R"({"code":0})", 0ms}, R"({"code":0})", 42},
      {AllExchange, [] { return nullptr; }, "/v1/user/all/exchange", {200, R"({"code":0,"data":[]})", 0ms},
       R"({"code":0,"data":[]})", 0},
  };
  ReplyWindow window;
  m_service->StartService();
  for (const Case &c : cases) {
    m_peer->Script(c.path, c.peerReply);
    m_service->PostRequest(c.id, window.Handle(), c.make());
  }
  ASSERT_TRUE(PumpUntil([&] { return window.replies.size() == std::size(cases); }));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].path);
    const ReceivedReply &r = window.replies[i];
    EXPECT_EQ(r.requestId, cases[i].id);
    ASSERT_NE(r.reply, nullptr);
    ASSERT_NE(r.reply->Body, nullptr);
    EXPECT_EQ(std::string(r.reply->Body), cases[i].body);
    EXPECT_EQ(r.reply->Value, cases[i].value);
  }
  EXPECT_EQ(m_peer->Requests().size(), std::size(cases));
  EXPECT_TRUE(WaitFor([] { return g_destroyed == 3; }));
}

TEST_F(HttpServiceTest, RepliesToClosedWindowsAreNotDelivered) {
  m_peer->Script("/v1/order/today/order", PeerReply{200, R"({"code":0})", 300ms});
  ReplyWindow closedBefore;
  ReplyWindow closedDuring;
  ReplyWindow live;
  closedBefore.Close();
  m_service->StartService();
  // A window that closed before its request was even taken up.
  m_service->PostRequest(VerifyCodeNew, closedBefore.Handle(), nullptr);
  // A window that closes while its request is on the wire.
  m_service->PostRequest(TodayOrder, closedDuring.Handle(), NewTemplate());
  ASSERT_TRUE(WaitFor([&] { return m_peer->Requests().size() == 2; }));
  closedDuring.Close();
  // Served after both, so once it is here both replies were dealt with.
  m_service->PostRequest(AllExchange, live.Handle(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return live.replies.size() == 1; }));
  PumpReady();

  EXPECT_EQ(live.replies[0].requestId, AllExchange);
  EXPECT_TRUE(closedBefore.replies.empty());
  EXPECT_TRUE(closedDuring.replies.empty());
  EXPECT_EQ(closedBefore.otherMessages + closedDuring.otherMessages + live.otherMessages, 0);
  EXPECT_EQ(m_peer->Requests().size(), 3u);
  EXPECT_TRUE(WaitFor([] { return g_destroyed == 1; }));
}

TEST_F(HttpServiceTest, StopFinishesTheRequestInHandAndSendsNothingMore) {
  m_peer->Script("/v1/order/today/order", PeerReply{200, R"({"code":0,"first":1})", 500ms});
  ReplyWindow window;
  m_service->StartService();
  m_service->PostRequest(TodayOrder, window.Handle(), NewTemplate());
  m_service->PostRequest(TodayCancel, window.Handle(), NewTemplate());
  m_service->PostRequest(UserPosition, window.Handle(), NewTemplate());
  ASSERT_TRUE(WaitFor([&] { return m_peer->Requests().size() == 1; }));

  m_service->StopService();
  // The stop returned only after the request in hand was answered: its reply
  // is already queued for the window.
  EXPECT_EQ(m_service->IsRunning(), 0);
  PumpReady();
  ASSERT_EQ(window.replies.size(), 1u);
  EXPECT_EQ(window.replies[0].requestId, TodayOrder);
  EXPECT_EQ(Body(window.replies[0]), R"({"code":0,"first":1})");
  // The two still queued were destroyed unsent.
  EXPECT_EQ(g_destroyed, 3);

  // A request posted after the stop is destroyed at once.
  m_service->PostRequest(TodayFill, window.Handle(), NewTemplate());
  EXPECT_EQ(g_destroyed, 4);

  EXPECT_EQ(PeerPaths(), std::vector<std::string>{"/v1/order/today/order"});
  PumpReady();
  EXPECT_EQ(window.replies.size(), 1u);
}

TEST_F(HttpServiceTest, DestroyingTheServiceDestroysWhatIsStillQueued) {
  ReplyWindow window;
  for (int i = 0; i < 3; ++i) m_service->PostRequest(TodayOrder, window.Handle(), NewTemplate());
  m_service.reset();
  EXPECT_EQ(g_destroyed, 3);
  EXPECT_TRUE(m_peer->Requests().empty());
}

TEST_F(HttpServiceTest, RequestsQueuedBeforeTheStartAreServedByIt) {
  ReplyWindow window;
  m_service->PostRequest(AllExchange, window.Handle(), nullptr);
  m_service->PostRequest(54, window.Handle(), nullptr);
  m_service->StartService();
  ASSERT_TRUE(PumpUntil([&] { return window.replies.size() == 2; }));
  EXPECT_EQ(window.replies[0].requestId, AllExchange);
  EXPECT_EQ(window.replies[1].requestId, 54);
}

TEST_F(HttpServiceTest, ARecorderTakesThePostedRequestsInsteadOfTheQueue) {
  ReplyWindow window;
  std::vector<int> ids;
  std::vector<std::unique_ptr<CHttpHttpEntity>> entities;
  SetHttpRequestRecorder([&](int id, HWND target, std::unique_ptr<CHttpHttpEntity> entity) {
    EXPECT_EQ(target, window.Handle());
    ids.push_back(id);
    entities.push_back(std::move(entity));
  });
  StartHttpService();
  PostHttpRequest(TodayOrder, window.Handle(), NewTemplate(7));
  PostHttpRequest(AllExchange, window.Handle(), nullptr);
  SetHttpRequestRecorder(nullptr);
  EXPECT_EQ(ids, (std::vector<int>{TodayOrder, AllExchange}));
  ASSERT_NE(dynamic_cast<CTemplateHttpEntity *>(entities[0].get()), nullptr);
  EXPECT_EQ(dynamic_cast<CTemplateHttpEntity *>(entities[0].get())->Tag, 7);
  EXPECT_EQ(entities[1], nullptr);
  entities.clear();
  EXPECT_EQ(g_destroyed, 1);  // the recorder owned it; nothing reached the queue
  StopHttpService();
  EXPECT_TRUE(m_peer->Requests().empty());
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST_F(HttpServiceTest, AnIdleWorkerSleepsBetweenLooksAtItsQueue) {
  ReplyWindow window;
  m_service->StartService();
  // A worker that spun on its empty queue would burn about a second of CPU
  // here; one that sleeps between looks burns next to nothing.
  const double before = ProcessCpuSeconds();
  std::this_thread::sleep_for(1s);
  EXPECT_LT(ProcessCpuSeconds() - before, 0.3);
  // And it still looks: a request posted to the idle worker is served.
  m_service->PostRequest(-1, window.Handle(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return window.replies.size() == 1; }));
  EXPECT_EQ(window.replies[0].requestId, -1);
}

TEST_F(HttpServiceTest, PostsFromSeveralThreadsWhileTheWorkerRuns) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 50;
  // Entities are made on this thread, as the posters' UI thread does; the
  // threads only post them. Ids past the last one come back without a call
  // and tell each thread's requests apart; each thread also makes one call.
  std::vector<std::vector<CHttpHttpEntity *>> entities(kThreads);
  for (auto &list : entities)
    for (int i = 0; i < kPerThread; ++i) list.push_back(NewTemplate());

  ReplyWindow window;
  m_service->StartService();
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      m_service->PostRequest(VerifyCodeNew, window.Handle(), nullptr);
      for (int i = 0; i < kPerThread; ++i) m_service->PostRequest(1000 * (t + 1) + i, window.Handle(), entities[t][i]);
    });
  }
  for (std::thread &p : posters) p.join();
  ASSERT_TRUE(PumpUntil([&] { return window.replies.size() == kThreads * (kPerThread + 1); }));

  std::vector<int> next(kThreads, 0);
  int calls = 0;
  for (const ReceivedReply &r : window.replies) {
    if (r.requestId == VerifyCodeNew) {
      ++calls;
      EXPECT_NE(r.reply, nullptr);
      continue;
    }
    const int t = r.requestId / 1000 - 1;
    ASSERT_GE(t, 0);
    ASSERT_LT(t, kThreads);
    EXPECT_EQ(r.requestId % 1000, next[t]++) << "thread " << t;
    EXPECT_EQ(r.reply, nullptr);
  }
  EXPECT_EQ(calls, kThreads);
  EXPECT_EQ(m_peer->Requests().size(), static_cast<size_t>(kThreads));
  EXPECT_TRUE(WaitFor([&] { return g_destroyed == kThreads * kPerThread; }));
}

// A window that drains its replies on WM_DESTROY leaves none behind (the
// leak check of a sanitizer build sees any that would be), and touches
// neither its other messages nor another window's replies.
TEST(HttpReplyDrainTest, AClosingWindowDestroysItsQueuedRepliesAndOnlyThose) {
  class DrainingWindow final : public win32::IMessageHandler {
   public:
    DrainingWindow() : m_hwnd(win32::CreateMessageWindow(this)) {}
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM, LPARAM) override {
      if (message == WM_DESTROY) {
        DiscardQueuedHttpReplies(hwnd);
        MSG msg;
        leftInRange = PeekMessageW(&msg, hwnd, UM_HTTP_RESPONSE, UM_HTTP_RESPONSE, PM_NOREMOVE) != FALSE;
        otherStillQueued = PeekMessageW(&msg, hwnd, WM_USER, WM_USER, PM_NOREMOVE) != FALSE;
      } else if (message == UM_HTTP_RESPONSE) {
        ++delivered;
      }
      return 0;
    }
    HWND Handle() const { return m_hwnd; }
    bool leftInRange = true;
    bool otherStillQueued = false;
    int delivered = 0;

   private:
    HWND m_hwnd;
  };

  DrainingWindow closing;
  ReplyWindow other;
  ASSERT_TRUE(PostMessageW(closing.Handle(), UM_HTTP_RESPONSE, 1, reinterpret_cast<LPARAM>(new HttpResult("one"))));
  ASSERT_TRUE(PostMessageW(other.Handle(), UM_HTTP_RESPONSE, 2, reinterpret_cast<LPARAM>(new HttpResult("two"))));
  ASSERT_TRUE(PostMessageW(closing.Handle(), WM_USER, 0, 0));
  ASSERT_TRUE(PostMessageW(closing.Handle(), UM_HTTP_RESPONSE, 3, 0));  // a reply without a request
  ASSERT_TRUE(PostMessageW(closing.Handle(), UM_HTTP_RESPONSE, 4, reinterpret_cast<LPARAM>(new HttpResult(""))));
  DestroyWindow(closing.Handle());
  EXPECT_FALSE(closing.leftInRange);
  EXPECT_TRUE(closing.otherStillQueued);
  EXPECT_EQ(closing.delivered, 0);
  PumpReady();
  ASSERT_EQ(other.replies.size(), 1u);
  EXPECT_EQ(Body(other.replies[0]), "two");
}

}  // namespace
