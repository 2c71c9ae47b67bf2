// The main window's quote session against a quote server peer on 127.0.0.1:
// the session connects as start-up connects it, the peer pushes quotes and
// K-line bars in the server's frames, and each push reaches the market
// tree's contracts through the window's own handlers before the call
// returns. The frames the peer received tell which K-lines the program
// follows on the wire.
//
// The main window's event map must be registered before the link's counter
// (open the window first), so that a counted push has been handled.
#pragma once

#include "Common/AppEvents.h"
#include "Common/QuoteTCPApi.h"
#include "Common/quote.pb.h"
#include "peers/FramePeer.h"
#include "peers/Gzip.h"
#include "support/time_scale.h"

#include <gtest/gtest.h>
#include <soui/EventMap.h>
#include <soui/SMessageLoop.h>
#include <soui/TAutoEventMapReg.h>
#include <stdlib.h>

#include <chrono>
#include <set>
#include <string>

// The client library reads its settings once, at its first client: scaled
// timing, no public name servers.
inline const bool kQuotePeerSettings = [] {
  SetQXTradeApiTimeScale();
  setenv("QXTRADEAPI_RESOLVERS", "", 1);
  setenv("QXTRADEAPI_QUOTE_TOKEN", "quote.peer.link", 1);
  return true;
}();

class QuotePeerLink : public SOUI::TAutoEventMapReg<QuotePeerLink> {
 public:
  static constexpr DWORD kWaitMs = 10000;

  // Starts `session` against the peer and waits until it is authenticated.
  explicit QuotePeerLink(CQuoteTCPApi &session) {
    session.CreateApi();
    const std::string address = m_peer.Address();
    session.Connect(SOUI::SStringW(std::wstring(address.begin(), address.end()).c_str()));
    EXPECT_TRUE(SOUI::SMessageLoop::PumpUntil([this] { return m_connected > 0; }, kWaitMs)) << "no quote link";
    EXPECT_TRUE(m_peer.WaitFrames([](const std::vector<peers::RecordedFrame> &frames) {
      for (const peers::RecordedFrame &f : frames)
        if (f.type == 10) return true;
      return false;
    })) << "no authentication";
  }

  // A quote of SHFE cu `contract`, as the server pushes it.
  static quote::StkDataRq Quote(const char *contract, double last, double preSettle, const char *stamp) {
    quote::StkDataRq q;
    quote::CommodityInfo *commodity = q.mutable_contract()->mutable_commodity();
    commodity->set_exchangeno("SHFE");
    commodity->set_commoditytype("F");
    commodity->set_commodityno("cu");
    q.mutable_contract()->set_contractno1(contract);
    q.set_qlastprice(last);
    q.set_qpresettleprice(preSettle);
    q.set_datetimestamp(stamp);
    return q;
  }
  // A bar of SHFE cu `contract` of `period` at `unixTime`.
  static quote::StkKline Bar(const char *contract, int period, double close, int64_t unixTime, double volume = 3) {
    quote::StkKline k;
    k.set_key(std::string("SHFE,F,cu,") + contract);
    k.set_line(period);
    k.mutable_data()->set_open(close);
    k.mutable_data()->set_high(close);
    k.mutable_data()->set_low(close);
    k.mutable_data()->set_close(close);
    k.mutable_data()->set_volume(volume);
    k.mutable_data()->set_uxtime(unixTime);
    return k;
  }

  // Each returns once the window has handled the push.
  void Push(const quote::StkDataRq &q) {
    const int before = m_quotes;
    ASSERT_TRUE(m_peer.SendFrame(16, 0, peers::Gzip(q.SerializeAsString()), 0));
    ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([&] { return m_quotes > before; }, kWaitMs));
  }
  void Push(const quote::StkKline &k) {
    const int before = m_bars;
    ASSERT_TRUE(m_peer.SendFrame(17, 0, peers::Gzip(k.SerializeAsString()), 0));
    ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([&] { return m_bars > before; }, kWaitMs));
  }

  // "key period" of every K-line subscription in force at the peer, once it
  // equals `expected` or after a short wait for frames still on their way.
  std::set<std::string> FollowedKlines(const std::set<std::string> &expected) {
    std::set<std::string> followed;
    m_peer.WaitFrames(
        [&](const std::vector<peers::RecordedFrame> &frames) {
          followed = KlinesIn(frames);
          return followed == expected;
        },
        std::chrono::milliseconds(1500));
    return followed;
  }
  static std::string KlineText(const char *contract, int period) {
    return std::string("SHFE,F,cu,") + contract + " " + std::to_string(period);
  }

  void OnQuote(SOUI::EventArgs *) { ++m_quotes; }
  void OnBar(SOUI::EventArgs *) { ++m_bars; }
  void OnConnected(SOUI::EventArgs *) { ++m_connected; }

  EVENT_MAP_BEGIN()
    EVENT_HANDLER(EventQuote::EventID, OnQuote)
    EVENT_HANDLER(EventQuoteKline::EventID, OnBar)
    EVENT_HANDLER(EventQuoteFrontConnected::EventID, OnConnected)
  EVENT_MAP_END()

 private:
  // The subscription bodies read as "Key" and "kline"; a withdrawal ends one.
  static std::set<std::string> KlinesIn(const std::vector<peers::RecordedFrame> &frames) {
    std::set<std::string> followed;
    for (const peers::RecordedFrame &f : frames) {
      if (f.type != kQuoteSubscribeKline && f.type != kQuoteUnsubscribeKline) continue;
      const size_t key = f.body.find("\"Key\": \"");
      const size_t period = f.body.find("\"kline\": ");
      if (key == std::string::npos || period == std::string::npos) continue;
      const size_t keyStart = key + 8;
      const std::string text = f.body.substr(keyStart, f.body.find('"', keyStart) - keyStart) + " " +
                               std::to_string(std::stoi(f.body.substr(period + 9)));
      if (f.type == kQuoteSubscribeKline) {
        followed.insert(text);
      } else {
        followed.erase(text);
      }
    }
    return followed;
  }

  peers::FramePeer m_peer{peers::Protocol::kQuote};
  int m_quotes = 0;
  int m_bars = 0;
  int m_connected = 0;
};
