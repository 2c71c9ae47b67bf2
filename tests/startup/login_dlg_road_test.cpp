// The start-up screen's modal loop on the real road: the REST service
// against the market-data and environment peers, the quote session against
// the quote server peer, and the close button in each state.
#include "login_dlg_fixture.h"

#include "Utils/HttpRequestId.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <win32/window.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace {

using Strings = std::vector<std::wstring>;

const std::string kRoadServerTime = R"("2024-03-01 08:30:00")";

std::string Exchanges() {
  return Success(R"([{"Id":1,"ExchangeNo":"SHFE","ExchangeName":"上海期货交易所"},)"
                 R"({"Id":2,"ExchangeNo":"DCE","ExchangeName":"大连商品交易所"}])");
}

std::string CommoditiesOf(const std::string &exchangeNo) {
  const std::string id = exchangeNo == "SHFE" ? "11" : "12";
  return Success(R"([{"ID":)" + id + R"(,"CommodityId":)" + id + R"(,"ExchangeNo":")" + exchangeNo +
                 R"(","CommodityType":70,"CommodityNo":"c)" + id + R"(","Contracts":[{"Id":)" + id + R"(0,"Commodity":)" +
                 id + R"(,"ContractCode":"c)" + id + R"(01","ContractNo":"01"}]}])");
}

class LoginDlgRoadTest : public LoginDlgTest {
 protected:
  // Answers the contracts of each exchange; those of `held` wait for the gate.
  void ServeContracts(const std::string &held = "") {
    m_marketData.Respond("/v1/user/exchange/contract", [this, held](const peers::RecordedRequest &r) {
      const std::string exchange = nlohmann::json::parse(r.envelope.body, nullptr, false).value("ExchangeCode", "");
      if (exchange == held) m_gate.Wait();
      return peers::PeerReply{200, CommoditiesOf(exchange), {}};
    });
  }
  void Hold(peers::HttpPeer &peer, const std::string &path, const std::string &body = Success("[]")) {
    peer.Respond(path, [this, body](const peers::RecordedRequest &) {
      ++m_held;
      m_gate.Wait();
      return peers::PeerReply{200, body, {}};
    });
  }

  std::atomic<int> m_held{0};  // requests that reached a held path
};

TEST_F(LoginDlgRoadTest, AChangedTimeSynchronisesConnectsAndEndsWithOne) {
  m_marketData.Script("/v1/user/updatetime", {200, Success(kRoadServerTime), {}});
  m_marketData.Script("/v1/user/all/exchange", {200, Exchanges(), {}});
  ServeContracts();
  m_environment.Script("/v1/software/qry/quoteaddr", {200, QuoteServerList(), {}});

  RecordingLoginDlg dlg;
  // A failed connection shows and leaves the screen open; the real one ends it.
  SOUI::SHostDialog::SetModalHook([](SOUI::SHostDialog *) {
    auto *down = new EventQuotFrontDisconnected(nullptr);
    SOUI::SNotifyCenter::getSingleton().FireEventAsync(down);
    down->Release();
  });
  EXPECT_EQ(dlg.DoModal(), 1);
  SOUI::SHostDialog::SetModalHook(nullptr);

  Strings shown = dlg.statuses;
  auto failed = std::find(shown.begin(), shown.end(), L"行情服务器连接失败");
  ASSERT_NE(failed, shown.end());
  shown.erase(failed);
  EXPECT_EQ(shown, (Strings{L"同步市场信息中...", L"交易所信息加载完成,开始更新码表...", L"正在更新SHFE...",
                            L"正在更新DCE...", L"同步市场信息完成", L"正在获取行情地址...", L"开始连接行情服务...",
                            L"行情服务器连接成功"}));
  EXPECT_EQ(CountRows("EXCHANGE"), 2);
  EXPECT_EQ(CountRows("CATEGORY"), 2);
  EXPECT_EQ(CountRows("CONTRACT"), 2);
  std::wstring last;
  DBSelectLastUpdateTime(last);
  EXPECT_EQ(last, L"2024-03-01 08:30:00");
  // The session authenticates with the quote server once connected.
  EXPECT_TRUE(m_quotePeer.WaitFrames([](const std::vector<peers::RecordedFrame> &frames) {
    return std::any_of(frames.begin(), frames.end(), [](const peers::RecordedFrame &f) { return f.type == 10; });
  }));
}

TEST_F(LoginDlgRoadTest, CloseWhileWaitingForTheUpdateTimeEndsWithTwo) {
  Hold(m_marketData, "/v1/user/updatetime");
  RecordingLoginDlg dlg;
  EXPECT_EQ(RunAndClose(dlg, [this] { return m_held > 0; }), 2);
}

TEST_F(LoginDlgRoadTest, CloseWhileWaitingForTheExchangesEndsWithTwo) {
  m_marketData.Script("/v1/user/updatetime", {200, Success(kRoadServerTime), {}});
  Hold(m_marketData, "/v1/user/all/exchange");
  RecordingLoginDlg dlg;
  EXPECT_EQ(RunAndClose(dlg, Shows(dlg, L"同步市场信息中...")), 2);
}

// Closed between two exchanges: what was stored stays, no update time is
// written, and the next start synchronises again.
TEST_F(LoginDlgRoadTest, CloseInTheMiddleOfASynchronisationKeepsWhatWasStored) {
  m_marketData.Script("/v1/user/updatetime", {200, Success(kRoadServerTime), {}});
  m_marketData.Script("/v1/user/all/exchange", {200, Exchanges(), {}});
  ServeContracts("DCE");
  {
    RecordingLoginDlg dlg;
    EXPECT_EQ(RunAndClose(dlg, Shows(dlg, L"正在更新DCE...")), 2);
  }
  EXPECT_EQ(CountRows("EXCHANGE"), 2);
  EXPECT_EQ(CountRows("CATEGORY"), 1);
  EXPECT_EQ(CountRows("UPDATETIME"), 0);
  m_gate.Open();  // DCE's reply now reaches a screen that is gone

  RecordingLoginDlg next;
  EXPECT_EQ(RunAndClose(next, Shows(next, L"正在更新SHFE...")), 2);
  EXPECT_EQ(next.statuses.front(), L"同步市场信息中...");
}

TEST_F(LoginDlgRoadTest, CloseWhileWaitingForTheQuoteServersEndsWithTwo) {
  DBInsertUpdateTime(L"2024-03-01 08:30:00");
  m_marketData.Script("/v1/user/updatetime", {200, Success(kRoadServerTime), {}});
  Hold(m_environment, "/v1/software/qry/quoteaddr");
  RecordingLoginDlg dlg;
  EXPECT_EQ(RunAndClose(dlg, Shows(dlg, L"正在获取行情地址...")), 2);
}

TEST_F(LoginDlgRoadTest, CloseWhileConnectingEndsWithTwo) {
  DBInsertUpdateTime(L"2024-03-01 08:30:00");
  m_marketData.Script("/v1/user/updatetime", {200, Success(kRoadServerTime), {}});
  peers::ClosedPort nobody;
  m_environment.Script("/v1/software/qry/quoteaddr",
                       {200, Success(R"([{"QuoteHost":"127.0.0.1","QuotePort":)" + std::to_string(nobody.Port()) + "}]"),
                        {}});
  RecordingLoginDlg dlg;
  EXPECT_EQ(RunAndClose(dlg, Shows(dlg, L"开始连接行情服务...")), 2);
}

// The services down at start: each failure shows its text and the screen
// asks again a few seconds later, as long as it takes, then goes on by
// itself: the code tables are stored, the quote session connects and the
// screen ends with 1 for the main window.
TEST_F(LoginDlgRoadTest, ServicesThatAreDownAreAskedAgainUntilTheScreenGoesOn) {
  ScopedTimeScale scale(win32::SetTimeScale);
  // Each path fails its first `failures` requests with `failure`.
  const auto failing = [](int failures, std::string failure, std::function<std::string()> answer) {
    auto asked = std::make_shared<std::atomic<int>>(0);
    return [=](const peers::RecordedRequest &) {
      return peers::PeerReply{200, ++*asked <= failures ? failure : answer(), {}};
    };
  };
  m_marketData.Respond("/v1/user/updatetime", failing(2, "", [] { return Success(kRoadServerTime); }));
  m_marketData.Respond("/v1/user/all/exchange",
                       failing(1, R"({"code":1001,"msg":"服务维护中"})", [] { return Exchanges(); }));
  auto contractsAsked = std::make_shared<std::atomic<int>>(0);
  m_marketData.Respond("/v1/user/exchange/contract", [contractsAsked](const peers::RecordedRequest &r) {
    const std::string exchange = nlohmann::json::parse(r.envelope.body, nullptr, false).value("ExchangeCode", "");
    // DCE's contracts fail once.
    if (exchange == "DCE" && ++*contractsAsked == 1) return peers::PeerReply{200, "", {}};
    return peers::PeerReply{200, CommoditiesOf(exchange), {}};
  });
  m_environment.Respond("/v1/software/qry/quoteaddr",
                        failing(1, Success("[]"), [this] { return QuoteServerList(); }));

  RecordingLoginDlg dlg;
  const auto connected = Shows(dlg, L"行情服务器连接成功");
  SOUI::SHostDialog::SetModalHook([&](SOUI::SHostDialog *) {
    // Bounded: a screen that gives up is closed, and the result tells.
    if (!SOUI::SMessageLoop::PumpUntil(connected, 20000)) {
      dlg.UpdateWindow();
      KitDriver(&dlg).ClickAt(dlg.FindChildByID(2)->GetWindowRect().CenterPoint());
    }
  });
  const INT_PTR result = dlg.DoModal();
  SOUI::SHostDialog::SetModalHook(nullptr);
  EXPECT_EQ(result, 1);

  EXPECT_EQ(dlg.statuses,
            (Strings{L"获取更新时间超时，请检查网络是否正常", L"获取更新时间超时，请检查网络是否正常",
                     L"同步市场信息中...", L"服务维护中", L"交易所信息加载完成,开始更新码表...",
                     L"正在更新SHFE...", L"正在更新DCE...", L"获取合约超时，请检查网络是否正常", L"同步市场信息完成",
                     L"正在获取行情地址...", L"开始连接行情服务...", L"获取行情地址失败", L"正在获取行情地址...",
                     L"开始连接行情服务...", L"行情服务器连接成功"}));
  EXPECT_EQ(CountRows("EXCHANGE"), 2);
  EXPECT_EQ(CountRows("CONTRACT"), 2);
}

TEST_F(LoginDlgRoadTest, CloseAfterAFailureEndsWithTwo) {
  m_marketData.Script("/v1/user/updatetime", {200, "", {}});
  RecordingLoginDlg dlg;
  EXPECT_EQ(RunAndClose(dlg, Shows(dlg, L"获取更新时间超时，请检查网络是否正常")), 2);
  EXPECT_EQ(dlg.statuses.size(), 1u);
}

}  // namespace
