// The start-up screen step by step: the test hands it each reply as the REST
// service would (UM_HTTP_RESPONSE) and checks what it shows, what it stores
// and which request it posts next, which the real REST service carries to
// the peers.
#include "login_dlg_fixture.h"

#include "Utils/Encoding.h"
#include "Utils/HttpRequestId.h"
#include "http/LogCapture.h"
#include "support/picture_compare.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace {

using Strings = std::vector<std::wstring>;
using Requests = std::vector<std::pair<std::string, std::string>>;

const char kServerTime[] = "2024-01-01 08:00:00";

std::string ExchangeList(const std::vector<std::string> &numbers) {
  std::string data = "[";
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) data += ",";
    const std::string &no = numbers[i];
    data += R"({"Id":)" + std::to_string(i + 1) + R"(,"ExchangeNo":")" + no + R"(","ExchangeName":"交易所)" + no +
            R"(","UpdateTime":"2024-01-01","UpdataStatus":0,"OrderNum":)" + std::to_string(i) + "}";
  }
  return Success(data + "]");
}

// One commodity of the exchange with one contract; ids are unique per
// exchange index.
std::string CommodityOf(const std::string &exchangeNo, int index) {
  const std::string id = std::to_string(100 + index), contractId = std::to_string(1000 + index);
  return Success(R"([{"ID":)" + id + R"(,"CommodityId":)" + id + R"(,"ExchangeNo":")" + exchangeNo +
                 R"(","CommodityType":70,"CommodityNo":"c)" + exchangeNo + R"(","ShortName":"品种)" + exchangeNo +
                 R"(","ContractSize":10,"CommodityTickSize":1,"Contracts":[{"Id":)" + contractId +
                 R"(,"Commodity":)" + id + R"(,"ContractCode":"c)" + exchangeNo +
                 R"(2401ABCDEFGHIJK","ContractName":"合约","ShortName":"短名","ContractNo":"2401","PreClose":3500}]}])");
}

TEST_F(LoginDlgTest, StartShowsTheTitleLoadsTheParametersAndAsksForTheUpdateTime) {
  DBSaveIdxParam(CIdxParamRecord{L"ma", L"n1", 7, 1, 99});
  LogCapture log;
  RecordingLoginDlg dlg;
  Open(dlg);
  EXPECT_EQ(std::wstring(dlg.GetTitle()), kProductTitle);
  EXPECT_EQ(m_idxConfig->GetMa()[0].m_value, 7);
  EXPECT_EQ(m_idxConfig->GetMa()[0].m_max, 99);
  bool logged = false;
  for (const LogCapture::Line &line : log.Lines()) {
    logged |= line.severity == google::GLOG_INFO && AnsiToWide(line.text) == L"登录界面初始化完成";
  }
  EXPECT_TRUE(logged);
  ASSERT_TRUE(WaitRequests(m_marketData, 1));
  EXPECT_EQ(Seen(m_marketData), (Requests{{"/v1/user/updatetime", ""}}));
  EXPECT_TRUE(dlg.statuses.empty());
}

TEST_F(LoginDlgTest, AnEqualUpdateTimeGoesStraightToTheQuoteServers) {
  DBInsertUpdateTime(L"2024-01-01 08:00:00");
  DBInsertExchange(CExchangeRecord{9, L"KEPT", L"", L"", 0, 0});
  RecordingLoginDlg dlg;
  Open(dlg);
  Inject(dlg, UpdateTime, Success(R"("2024-01-01 08:00:00")"));
  EXPECT_EQ(dlg.statuses, Strings{L"正在获取行情地址..."});
  ASSERT_TRUE(WaitRequests(m_environment, 1));
  EXPECT_EQ(Seen(m_environment), (Requests{{"/v1/software/qry/quoteaddr", R"({"PlatAttr":65})"}}));
  // Request 0 left after 47, so no request 7 was queued between them.
  EXPECT_EQ(Seen(m_marketData), (Requests{{"/v1/user/updatetime", ""}}));
  EXPECT_EQ(CountRows("UPDATETIME"), 1);
  EXPECT_EQ(CountRows("EXCHANGE"), 1);
}

// A fresh database, and the same time written in another form, both reload
// the code tables: the exchange list clears them, then each exchange is asked
// for only after the previous one is stored.
class LoginDlgSyncTest : public LoginDlgTest {
 protected:
  void Synchronise(const wchar_t *stored) {
    if (*stored != L'\0') DBInsertUpdateTime(stored);
    const int timesBefore = CountRows("UPDATETIME");
    DBInsertExchange(CExchangeRecord{90, L"OLD", L"", L"", 0, 0});
    DBInsertCategory(CCategoryRecord{});
    RecordingLoginDlg dlg;
    Open(dlg);
    Inject(dlg, UpdateTime, Success(std::string("\"") + kServerTime + "\""));
    EXPECT_EQ(dlg.statuses, Strings{L"同步市场信息中..."});
    ASSERT_TRUE(WaitRequests(m_marketData, 2));
    EXPECT_EQ(Seen(m_marketData)[1].first, "/v1/user/all/exchange");

    Inject(dlg, AllExchange, ExchangeList({"A", "B", "C"}));
    std::vector<CExchangeRecord> exchanges;
    DBSelectExchanges(exchanges);
    ASSERT_EQ(exchanges.size(), 3u);  // OLD went with the reset
    EXPECT_EQ(exchanges[0].m_exchangeNo, L"A");
    EXPECT_EQ(exchanges[0].m_exchangeName, L"交易所A");
    EXPECT_EQ(CountRows("CATEGORY"), 0);

    const char *numbers[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(WaitRequests(m_marketData, 3 + i));
      EXPECT_EQ(Seen(m_marketData).back(),
                (std::pair<std::string, std::string>{"/v1/user/exchange/contract",
                                                      std::string(R"({"ExchangeCode":")") + numbers[i] + "\"}"}));
      EXPECT_EQ(dlg.statuses.back(), L"正在更新" + Utf8ToWide(numbers[i]) + L"...");
      EXPECT_EQ(CountRows("CATEGORY"), i);
      EXPECT_EQ(CountRows("UPDATETIME"), timesBefore);
      Inject(dlg, ExchangeContract, CommodityOf(numbers[i], i));
    }
    EXPECT_EQ(dlg.statuses, (Strings{L"同步市场信息中...", L"交易所信息加载完成,开始更新码表...", L"正在更新A...",
                                     L"正在更新B...", L"正在更新C...", L"同步市场信息完成", L"正在获取行情地址..."}));
    EXPECT_EQ(CountRows("CATEGORY"), 3);
    EXPECT_EQ(CountRows("CONTRACT"), 3);
    EXPECT_EQ(CountRows("UPDATETIME"), timesBefore + 1);
    EXPECT_EQ(CountRows("UPDATETIME WHERE TIME = '2024-01-01 08:00:00'"), 1);

    std::vector<CContractRecord> contracts;
    DBSelectContractsOfCommodity(100, contracts);
    ASSERT_EQ(contracts.size(), 1u);
    EXPECT_EQ(contracts[0].m_contractCode, L"cA2401ABCDEFGHIJK");  // 17 characters, stored whole
    EXPECT_EQ(contracts[0].m_contractName, L"短名");
    ASSERT_TRUE(WaitRequests(m_environment, 1));
    EXPECT_EQ(Seen(m_environment), (Requests{{"/v1/software/qry/quoteaddr", R"({"PlatAttr":65})"}}));
    EXPECT_EQ(Seen(m_marketData).size(), 5u);
  }
};

TEST_F(LoginDlgSyncTest, AFreshDatabaseReloadsTheCodeTables) { Synchronise(L""); }

TEST_F(LoginDlgSyncTest, TheSameTimeWrittenInAnotherFormReloadsTheCodeTables) { Synchronise(L"2024-01-01 8:00:00"); }

// Each request's failures: an empty body, a refusal and a reply that cannot
// be read. Nothing is asked again at once (the retry waits its seconds) and
// no table changes.
TEST_F(LoginDlgTest, AFailedReplyShowsItsTextAndAsksNothingElseAtOnce) {
  struct Case {
    int requestId;
    const char *timeOutText;
    std::string unreadable;
  };
  const Case cases[] = {
      {UpdateTime, "获取更新时间超时，请检查网络是否正常", Success("20240101")},
      {AllExchange, "获取交易所超时，请检查网络是否正常", Success(R"([{"Id":"1"}])")},
      {ExchangeContract, "获取合约超时，请检查网络是否正常", Success(R"([{"ID":1,"Contracts":5}])")},
      {QuoteAddr, "获取行情地址超时", Success(R"({"QuoteHost":"h"})")},
  };
  DBInsertExchange(CExchangeRecord{9, L"KEPT", L"", L"", 0, 0});
  for (const Case &c : cases) {
    for (const std::string &body : {std::string(), std::string("{not json"), c.unreadable,
                                     std::string(R"({"code":1001,"msg":"服务维护中"})")}) {
      SCOPED_TRACE(std::to_string(c.requestId) + " " + body);
      RecordingLoginDlg dlg;
      Open(dlg);
      Inject(dlg, c.requestId, body);
      const std::wstring expected = body.find("1001") != std::string::npos ? L"服务维护中" : Utf8ToWide(c.timeOutText);
      EXPECT_EQ(dlg.statuses, Strings{expected});
      EXPECT_EQ(dlg.FindChildByName(L"txt_error")->GetWindowText(), expected.c_str());
      EXPECT_EQ(CountRows("EXCHANGE"), 1);
      EXPECT_EQ(CountRows("UPDATETIME"), 0);
    }
  }
  // The screen asked for the update time once per screen and for nothing else.
  ASSERT_TRUE(WaitRequests(m_marketData, 16));
  for (const auto &[path, body] : Seen(m_marketData)) EXPECT_EQ(path, "/v1/user/updatetime");
  EXPECT_TRUE(m_environment.Requests().empty());
}

TEST_F(LoginDlgTest, RepliesWithoutDataAreEmptyLists) {
  RecordingLoginDlg dlg;
  Open(dlg);
  DBInsertExchange(CExchangeRecord{9, L"OLD", L"", L"", 0, 0});
  Inject(dlg, AllExchange, R"({"code":0,"msg":"ok"})");
  EXPECT_EQ(CountRows("EXCHANGE"), 0);
  EXPECT_EQ(dlg.statuses, Strings{L"交易所信息加载完成,开始更新码表..."});
  Inject(dlg, QuoteAddr, R"({"code":0,"msg":"ok"})");
  EXPECT_EQ(dlg.statuses,
            (Strings{L"交易所信息加载完成,开始更新码表...", L"开始连接行情服务...", L"获取行情地址失败"}));
  // Only request 47 ever left: no request 8 for the empty list.
  ASSERT_TRUE(WaitRequests(m_marketData, 1));
  Inject(dlg, QuoteAddr, Success("[]"));
  EXPECT_EQ(dlg.statuses.back(), L"获取行情地址失败");
  EXPECT_EQ(Seen(m_marketData), (Requests{{"/v1/user/updatetime", ""}}));
}

// A code table that cannot be stored (two exchanges with one id) is fetched
// again from the exchange list, three times; then the screen gives up.
TEST_F(LoginDlgTest, AnInsertThatKeepsFailingRestartsThreeTimesThenStops) {
  RecordingLoginDlg dlg;
  Open(dlg);
  Inject(dlg, UpdateTime, Success(std::string("\"") + kServerTime + "\""));
  const std::string duplicate = Success(R"([{"Id":1,"ExchangeNo":"A"},{"Id":1,"ExchangeNo":"B"}])");
  for (int attempt = 1; attempt <= 4; ++attempt) {
    ASSERT_TRUE(WaitRequests(m_marketData, 1 + attempt));
    Inject(dlg, AllExchange, duplicate);
    EXPECT_EQ(CountRows("EXCHANGE"), 1);  // what came before the failure is committed
  }
  EXPECT_EQ(dlg.statuses.back(), L"保存码表失败");
  // The three restarts and nothing more: a request 47 of a second screen
  // comes after them in the worker's order.
  RecordingLoginDlg second;
  Open(second);
  ASSERT_TRUE(WaitRequests(m_marketData, 6));
  Requests seen = Seen(m_marketData);
  EXPECT_EQ(seen.back().first, "/v1/user/updatetime");
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](auto &r) { return r.first == "/v1/user/all/exchange"; }), 4);
  EXPECT_EQ(CountRows("UPDATETIME"), 0);

  // A failed contract insert starts over the same way.
  RecordingLoginDlg third;
  Open(third);
  Inject(third, AllExchange, ExchangeList({"A"}));
  Inject(third, ExchangeContract,
         Success(R"([{"ID":5,"CommodityId":5,"Contracts":[{"Id":7},{"Id":7}]}])"));
  ASSERT_TRUE(WaitFor([&] {
    Requests now = Seen(m_marketData);
    return std::count_if(now.begin(), now.end(), [](auto &r) { return r.first == "/v1/user/all/exchange"; }) == 5;
  }));
  EXPECT_EQ(CountRows("CONTRACT"), 1);
}

// While it lives no file of the process can grow past its first byte, as
// on a disk with no room left: a write beyond fails (EFBIG, which SQLite
// reports as a disk I/O error; SIGXFSZ is ignored, so the write fails
// rather than ending the process).
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &m_limit);
    m_signal = signal(SIGXFSZ, SIG_IGN);
    const rlimit full{1, m_limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &m_limit);
    signal(SIGXFSZ, m_signal);
  }

 private:
  rlimit m_limit{};
  sighandler_t m_signal = nullptr;
};

// A disk that fills up as the code tables are reloaded: the clear before
// the reload fails, and that failure is what the log names, with SQLite's
// reason (not the UNIQUE constraint an insert over the rows it left would
// meet); nothing is inserted, and the reload starts over as after any
// store that failed.
TEST_F(LoginDlgTest, AClearThatFailsOnAFullDiskIsLoggedWithItsCauseAndTheReloadStartsOver) {
  RecordingLoginDlg dlg;
  Open(dlg);
  Inject(dlg, UpdateTime, Success(std::string("\"") + kServerTime + "\""));
  ASSERT_TRUE(WaitRequests(m_marketData, 2));
  Inject(dlg, AllExchange, ExchangeList({"A", "B"}));
  ASSERT_EQ(CountRows("EXCHANGE"), 2);
  ASSERT_TRUE(WaitRequests(m_marketData, 3));  // A's contracts

  LogCapture log;
  {
    FullDisk full;
    Inject(dlg, AllExchange, ExchangeList({"A", "B"}));
  }
  EXPECT_EQ(log.CountErrors("clear of the code table is fail:disk I/O error"), 1);
  for (const LogCapture::Line &line : log.Lines()) EXPECT_EQ(line.text.find("UNIQUE"), std::string::npos) << line.text;
  EXPECT_EQ(CountRows("EXCHANGE"), 2);
  ASSERT_TRUE(WaitRequests(m_marketData, 4));
  EXPECT_EQ(Seen(m_marketData).back().first, "/v1/user/all/exchange");
}

// The limit counts failures in a row: a code table stored in full in
// between gives the next failures their three restarts again.
TEST_F(LoginDlgTest, AStoredCodeTableResetsTheRestartLimit) {
  RecordingLoginDlg dlg;
  Open(dlg);
  const std::string duplicate = Success(R"([{"Id":1,"ExchangeNo":"A"},{"Id":1,"ExchangeNo":"B"}])");
  auto exchangeLists = [this] {
    Requests now = Seen(m_marketData);
    return std::count_if(now.begin(), now.end(), [](auto &r) { return r.first == "/v1/user/all/exchange"; });
  };
  Inject(dlg, UpdateTime, Success(std::string("\"") + kServerTime + "\""));
  ASSERT_TRUE(WaitFor([&] { return exchangeLists() == 1; }));
  for (int failure = 1; failure <= 2; ++failure) {
    Inject(dlg, AllExchange, duplicate);
    ASSERT_TRUE(WaitFor([&] { return exchangeLists() == 1 + failure; }));
  }
  Inject(dlg, AllExchange, ExchangeList({"A"}));
  Inject(dlg, ExchangeContract, CommodityOf("A", 0));
  ASSERT_EQ(dlg.statuses.back(), L"正在获取行情地址...");
  ASSERT_EQ(CountRows("UPDATETIME"), 1);

  // A later synchronisation of the same screen fails again.
  Inject(dlg, UpdateTime, Success(R"("2024-02-01 08:00:00")"));
  ASSERT_TRUE(WaitFor([&] { return exchangeLists() == 4; }));
  for (int failure = 1; failure <= 4; ++failure) Inject(dlg, AllExchange, duplicate);
  EXPECT_EQ(dlg.statuses.back(), L"保存码表失败");
  RecordingLoginDlg second;
  Open(second);
  ASSERT_TRUE(WaitFor([&] { return Seen(m_marketData).back().first == "/v1/user/updatetime"; }));
  EXPECT_EQ(exchangeLists(), 7);
}

TEST_F(LoginDlgTest, TheChosenQuoteServerIsConnectedAndItsEventsShow) {
  RecordingLoginDlg dlg;
  Open(dlg);
  Inject(dlg, QuoteAddr, QuoteServerList());
  EXPECT_EQ(dlg.statuses, Strings{L"开始连接行情服务..."});
  ASSERT_TRUE(m_quotePeer.WaitFrames([](const std::vector<peers::RecordedFrame> &frames) {
    for (const auto &f : frames) {
      if (f.type == 10) return true;
    }
    return false;
  }));
  for (const peers::RecordedFrame &f : m_quotePeer.Frames()) {
    if (f.type == 10) {
      EXPECT_NE(f.body.find(kQuoteToken), std::string::npos);
    }
  }

  EventQuotFrontDisconnected down(nullptr);
  m_center.FireEventSync(&down);
  EXPECT_EQ(dlg.statuses.back(), L"行情服务器连接失败");
  EXPECT_NE(dlg.GetHwnd(), nullptr);  // the screen stays
}

// Replies the REST worker posted and the screen never handled are freed when
// it goes (the sanitizer run reports a leak otherwise).
TEST_F(LoginDlgTest, RepliesStillQueuedWhenTheScreenGoesAreFreed) {
  RecordingLoginDlg dlg;
  Open(dlg);
  const HWND hwnd = dlg.GetHwnd();
  MSG msg;
  ASSERT_TRUE(WaitFor([&] { return PeekMessageW(&msg, hwnd, UM_HTTP_RESPONSE, UM_HTTP_RESPONSE, PM_NOREMOVE); }));
  dlg.DestroyWindow();
  EXPECT_FALSE(PeekMessageW(&msg, hwnd, UM_HTTP_RESPONSE, UM_HTTP_RESPONSE, PM_NOREMOVE));
  EXPECT_TRUE(dlg.statuses.empty());
}

}  // namespace

namespace {

// The screen's look, compared loosely with its reference picture (block
// means): a broken layout, a missing picture or a wrong colour shows, a
// font update does not. LOGIN_SCREEN_OUT names a place to keep the new
// picture (to renew the reference).
TEST_F(LoginDlgTest, TheScreenMatchesItsReferencePicture) {
  RecordingLoginDlg dlg;
  Open(dlg);
  dlg.SetStatus(L"获取更新时间超时，请检查网络是否正常");
  const std::string saved = m_database.Folder().Path() + "login.png";
  ASSERT_TRUE(dlg.SaveAsPng(SOUI::SStringW(Utf8ToWide(saved).c_str())));
  if (const char *keep = std::getenv("LOGIN_SCREEN_OUT")) {
    std::filesystem::copy_file(saved, keep, std::filesystem::copy_options::overwrite_existing);
  }
  SOUI::IRenderFactory *factory = m_app->GetRenderFactory();
  auto load = [&](const std::string &file) {
    SOUI::RefPtr<SOUI::IBitmap> bmp;
    EXPECT_TRUE(factory->CreateBitmap(bmp.Receive()));
    EXPECT_TRUE(bmp->LoadFromFile(Utf8ToWide(file).c_str())) << file;
    SOUI::RefPtr<SOUI::IRenderTarget> rt;
    EXPECT_TRUE(factory->CreateRenderTarget(bmp->Width(), bmp->Height(), rt.Receive()));
    rt->DrawBitmap(SOUI::CRect(0, 0, bmp->Width(), bmp->Height()), bmp.get(), 0, 0);
    return std::make_pair(bmp->Size(), rt);
  };
  auto [savedSize, savedRt] = load(saved);
  auto [refSize, refRt] = load(LOGIN_SCREEN_REF);
  ASSERT_EQ(savedSize.cx, 800);
  ASSERT_EQ(savedSize.cy, 480);
  ASSERT_EQ(refSize.cx, 800);
  ASSERT_EQ(refSize.cy, 480);
  const int blocks = (800 / 8) * (480 / 8);
  EXPECT_LE(CountDifferingBlocks(savedRt.get(), refRt.get(), 800, 480), blocks / 200);
  // The status text is red, the close button sits in the top-right corner.
  EXPECT_EQ(dlg.FindChildByName(L"txt_error")->GetWindowRect(), SOUI::CRect(492, 307, 772, 387));
  EXPECT_EQ(dlg.FindChildByID(2)->GetWindowRect().right, 782);
}

}  // namespace
