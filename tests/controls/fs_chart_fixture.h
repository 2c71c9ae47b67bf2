// The time-sharing chart built from its layout (CHART_FS_VIEW) in a host off
// screen with Norvik's resources, over a market tree of a few contracts, a
// quote session without a connection and a wall clock fixed at Wednesday
// 2026-12-16 10:00 China Standard Time. The host records the events that
// reach it and keeps the payloads the chart's tests read.
#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Common/QuoteTCPApi.h"
#include "controls/FSDrawView.h"
#include "controls/FSView.h"
#include "controls/FSViewWnd.h"
#include "controls/FSVolView.h"
#include "controls/FloatLine.h"
#include "controls/PositionLine.h"
#include "res/norvik_ui_fixture.h"
#include "support/kit_driver.h"
#include "win32/systemtime.h"

// Sessions of a day without and with a night session.
inline constexpr wchar_t kDaySessions[] =
    LR"([{"Start":"09:00","End":"10:15"},{"Start":"10:30","End":"11:30"},{"Start":"13:30","End":"15:00"}])";
inline constexpr wchar_t kNightSessions[] = LR"([{"Start":"21:00","End":"23:00"},{"Start":"09:00","End":"15:00"}])";

class FsHost : public RecordingHost {
 public:
  FsHost() : RecordingHost(nullptr) {}
  BOOL _HandleEvent(SOUI::EventArgs *e) override {
    if (auto *show = dynamic_cast<EventFSView *>(e))
      shows.push_back({show->m_exchangeNo.str(), show->m_commodityNo.str(), std::wstring(1, wchar_t(show->m_commodityType)),
                       show->m_contractNo.str()});
    if (auto *request = dynamic_cast<EventViewWndGetData *>(e)) contracts.push_back(request->m_contract);
    if (auto *press = dynamic_cast<SOUI::EventLButtonDown *>(e)) presses.push_back(press->pt);
    if (auto *menu = dynamic_cast<SOUI::EventCtxMenu *>(e)) menus.push_back(menu->pt);
    return RecordingHost::_HandleEvent(e);
  }
  std::vector<std::vector<std::wstring>> shows;  // EventFSView's contract key, member by member
  std::vector<CContractInfo> contracts;
  std::vector<POINT> presses;
  std::vector<POINT> menus;
};

class FsChartFixture : public NorvikUiFixture {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  void SetUp() override {
    setenv("TZ", "CST-8", 1);
    tzset();
    NorvikUiFixture::SetUp();
    win32::SetWallClock([] { return CTime(2026, 12, 16, 10, 0, 0).GetTime() * 1000; });
    MarketTree.clear();
    m_host = std::make_unique<FsHost>();
    ASSERT_NE(m_host->Create(nullptr, 0, 0, kWidth, kHeight), nullptr);
    m_host->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_host->CreateChildren(L"<include src=\"LAYOUT:CHART_FS_VIEW\"/>"));
    m_host->UpdateChildrenPosition();
    m_host->UpdateWindow();
    m_chart = m_host->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview");
    ASSERT_NE(m_chart, nullptr);
    m_drive = std::make_unique<KitDriver>(m_host.get());
  }
  void TearDown() override {
    m_drive.reset();
    m_host.reset();  // the views leave their contracts first
    MarketTree.clear();
    win32::SetWallClock({});
    NorvikUiFixture::TearDown();
  }

  // A contract of exchange "SHFE", commodity "rb" (type 'F', tick 1) with
  // the given sessions; `inTree` puts it into the market tree.
  static CContractInfo Info(const wchar_t *contractNo, const wchar_t *sessions = kDaySessions) {
    CContractInfo info;
    info.m_contractNo = contractNo;
    info.m_commodity.m_commodityNo = L"rb";
    info.m_commodity.m_commodityType = 'F';
    info.m_commodity.m_exchange.m_exchangeNo = L"SHFE";
    info.m_commodity.m_tickSize = 1;
    info.m_commodity.m_tradeTime = sessions;
    return info;
  }
  // A one-minute push of `info`'s contract, without prices or time.
  static KlinePush PushOf(const CContractInfo &info) {
    KlinePush push;
    push.m_exchangeNo = info.m_commodity.m_exchange.m_exchangeNo;
    push.m_commodityType = L"F";
    push.m_commodityNo = info.m_commodity.m_commodityNo;
    push.m_contractNo = info.m_contractNo;
    return push;
  }
  CContract *AddContract(const CContractInfo &info, const quote::StkDataRq &snapshot = {}) {
    CExchangeNode &exchange =
        MarketTree.try_emplace(info.m_commodity.m_exchange.m_exchangeNo, info.m_commodity.m_exchange).first->second;
    CCommodityNode &commodity =
        exchange.m_commodities.try_emplace(info.m_commodity.m_commodityNo, info.m_commodity).first->second;
    CContract &contract = commodity.m_contracts.try_emplace(info.m_contractNo, info).first->second;
    contract.m_snapshot = snapshot;
    return &contract;
  }
  static quote::StkDataRq Quote(double last, double preSettle = 0, const char *stamp = "") {
    quote::StkDataRq q;
    q.set_qlastprice(last);
    q.set_qpresettleprice(preSettle);
    q.set_datetimestamp(stamp);
    return q;
  }
  static CTime At(int day, int hour, int minute) { return CTime(2026, 12, day, hour, minute, 0); }
  static CFsPoint Point(int day, int hour, int minute, double price, double volume = 1) {
    return {price, volume, At(day, hour, minute)};
  }
  // How many of the events since the last TakeEvents were `name` from the chart.
  int Count(const std::vector<std::wstring> &events, const std::wstring &name) const {
    int n = 0;
    for (const std::wstring &e : events) n += e == name + L" spr_fsview";
    return n;
  }
  SOUI::SFSView *PricePane() const { return m_chart->GetPricePane(); }
  SOUI::SFSVolView *VolPane() const { return m_chart->GetVolPane(); }
  void Paint() { m_host->UpdateWindow(); }

  CQuoteTCPApi m_session;
  std::unique_ptr<FsHost> m_host;
  std::unique_ptr<KitDriver> m_drive;
  SOUI::SFSViewWnd *m_chart = nullptr;
};
