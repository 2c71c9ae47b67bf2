// The main window's quote view as a trader uses its charts: the quote
// session linked to a quote server peer that pushes quotes and bars, the
// charts' history requests held until the test answers them, and three
// contracts of SHFE cu to show.
#pragma once

#include "Common/MarketModel.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Window/Adapter/ContractsMcAdapter.h"
#include "Window/Adapter/PositionList.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/ChartWindowRegistry.h"
#include "controls/FSVolView.h"
#include "controls/FSView.h"
#include "controls/FSViewWnd.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"
#include "controls/PositionLine.h"

#include "mainwnd/key_presses.h"
#include "mainwnd/quote_peer_link.h"
#include "mainwnd/trade_session_fixture.h"
#include "support/fixed_time_zone.h"

#include <soui/controls/SListView.h>
#include <soui/controls/SMenuEx.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Contracts of SHFE cu: the fixture's 2501 trades a full day, 2502 is a far
// month without a minute yet, 2503 is on the board but not in the market
// tree (the tree was loaded before it was listed).
inline constexpr char kFull[] = "2501";
inline constexpr char kEmpty[] = "2502";
inline constexpr char kMissing[] = "2503";
inline constexpr int64_t kEmptyId = 102;
inline constexpr int64_t kMissingId = 103;

// 2026-12-16 (local time, CST) at hh:mm.
inline int64_t At(int hour, int minute) { return CTime(2026, 12, 16, hour, minute, 0).GetTime(); }

inline constexpr char kFullDay[] =
    R"({"code":0,"msg":"","data":[)"
    R"({"date":"2026-12-16","time":"09:01:00","close":"70000","volume":"4"},)"
    R"({"date":"2026-12-16","time":"09:02:00","close":"70100","volume":"4"},)"
    R"({"date":"2026-12-16","time":"09:03:00","close":"70300","volume":"4"}]})";
inline constexpr char kNoData[] = R"({"code":0,"msg":"","data":[]})";
inline constexpr char kTwoBars[] =
    R"({"code":0,"msg":"","data":[)"
    R"({"date":"2026-12-16","time":"09:05:00","open":"70000","high":"70100","low":"69900","close":"70050",)"
    R"("volume":"5","amount":"7"},)"
    R"({"date":"2026-12-16","time":"09:00:00","open":"70000","high":"70100","low":"69900","close":"70000",)"
    R"("volume":"5","amount":"7"}]})";

class ChartPageFixture : public TradeSessionFixture {
 protected:
  void SetUp() override {
    TradeSessionFixture::SetUp();
    PositionList.clear();
    ASSERT_TRUE(DBInsertContract(ContractRow(kEmptyId, 10, L"2502", L"沪铜2502", L"CU2502")));
    OpenMainWindow();
    m_link = std::make_unique<QuotePeerLink>(m_quoteSession);
    m_drive = std::make_unique<KitDriver>(m_window.get());
    ASSERT_NE(ActiveQuoteView, nullptr);
    m_fs = ActiveQuoteView->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview");
    m_kl = ActiveQuoteView->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
    m_board = ActiveQuoteView->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
    ASSERT_NE(m_fs, nullptr);
    ASSERT_NE(m_kl, nullptr);
    ASSERT_NE(m_board, nullptr);
    // The far month's first quote is in before the trader looks at it.
    m_link->Push(QuotePeerLink::Quote(kEmpty, 3500, 3490, "2026-12-16 09:03:30"));
    m_link->Push(QuotePeerLink::Quote(kFull, 70300, 69000, "2026-12-16 09:03:30"));
  }
  void TearDown() override {
    m_drive.reset();
    m_link.reset();
    TradeSessionFixture::TearDown();
    PositionList.clear();
  }

  static CContract *Tree(const char *contract) {
    return FindContract(L"SHFE", L"cu", SOUI::SStringW(std::wstring(contract, contract + 4).c_str()));
  }
  CContractsMcAdapter *Board() const { return dynamic_cast<CContractsMcAdapter *>(m_board->GetMcAdapter()); }

  // The board row of 2503, listed as a refreshed exchange lists it; the
  // market tree was loaded without it.
  void ListTheMissingContract() {
    CContractInfo missing = Tree(kFull)->m_info;
    missing.m_contractId = kMissingId;
    missing.m_contractNo = L"2503";
    missing.m_contractName = L"沪铜2503";
    missing.m_contractCode = L"CU2503";
    missing.m_isMain = false;
    Board()->AddRow(missing);
    Board()->notifyDataSetChanged();
  }
  // Home to the board, the contract's row selected, Enter: its
  // time-sharing chart.
  void OpenFromBoard(const wchar_t *code) {
    m_drive->Click(L"btn_home");
    ASSERT_EQ(ActiveQuoteView->GetViewTab(), 0);
    if (std::wstring(code) == L"CU2503") ListTheMissingContract();
    int row = -1;
    CContractInfo info;
    for (unsigned i = 0; Board()->GetRow(i, info); ++i)
      if (info.m_contractCode == code && !info.m_isMain) row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    m_board->SetSel(row, TRUE);
    m_board->SetFocus();
    PressKey(*m_drive, VK_RETURN);
    ASSERT_EQ(ActiveQuoteView->GetViewTab(), 1);
  }
  // What the search or the position list does: the quote view shows a
  // contract of the market tree on its chart page.
  void Choose(const char *contract) { ActiveQuoteView->SelectContract(Tree(contract)); }

  // The charts' requests are kept until answered.
  void Collect() {
    for (PostedRequest &request : m_requests.Take()) m_pending.push_back(std::move(request));
  }
  bool Asked(int requestId) {
    Collect();
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [&](const PostedRequest &request) { return request.requestId == requestId; });
  }
  // Answers the oldest pending request `requestId` with `body`, as the REST
  // worker hands a reply over.
  void Answer(int requestId, const char *body) {
    Collect();
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [&](const PostedRequest &request) { return request.requestId == requestId; });
    ASSERT_NE(it, m_pending.end()) << "no request " << requestId;
    const auto &entity = dynamic_cast<const CTemplateHttpEntity &>(*it->entity);
    auto *reply = new HttpResult(body);
    reply->Value = entity.Tag;
    if (requestId == KlineTime) reply->SetText(0, entity.GetParam2());
    m_pending.erase(it);
    PostMessageW(m_window->GetHwnd(), UM_HTTP_RESPONSE, static_cast<WPARAM>(requestId),
                 reinterpret_cast<LPARAM>(reply));
    SOUI::SMessageLoop::PumpMessages();
  }
  // Pending requests whose contract key ends in `contract`.
  int RequestsFor(const char *contract) {
    Collect();
    const std::wstring number(contract, contract + 4);
    return static_cast<int>(std::count_if(m_pending.begin(), m_pending.end(), [&](const PostedRequest &request) {
      const auto *entity = dynamic_cast<const CTemplateHttpEntity *>(request.entity.get());
      return entity != nullptr && std::wstring(entity->GetParam1()).ends_with(number);
    }));
  }
  // Right-clicks `at` on the K-line chart and takes `item` of its menu.
  void ChooseInChartMenu(SOUI::CPoint at, int item) {
    SOUI::SMenuEx::SetTrackHook([item](SOUI::SMenuEx *) { return item; });
    m_drive->RightClickAt(at.x, at.y);
    SOUI::SMenuEx::SetTrackHook(nullptr);
  }
  static constexpr int kAddSubChart = 500;     // the chart menu's "增加副图"
  static constexpr int kRemoveSubChart = 600;  // "删除副图"

  void DragTheBarsRight() {
    const SOUI::CRect rc = m_kl->GetKlView()->GetWindowRect();
    m_drive->Drag(rc.CenterPoint().x, rc.CenterPoint().y, rc.CenterPoint().x + 200, rc.CenterPoint().y);
  }

  std::vector<double> MinutePrices() const {
    std::vector<double> prices;
    for (const CFsPoint &p : m_fs->GetPoints()) prices.push_back(p.price);
    return prices;
  }
  std::vector<double> PanePrices() const {
    std::vector<double> prices;
    auto *pane = m_fs->FindChildByName2<SOUI::SFSView>(L"spr_fsview_dip");
    for (const CFsPoint &p : pane->Series().Points()) prices.push_back(p.price);
    return prices;
  }
  std::vector<double> BarCloses() const {
    std::vector<double> closes;
    for (const CKlineBar &bar : m_kl->GetBarSeries().Bars()) closes.push_back(bar.close);
    return closes;
  }

  FixedTimeZone m_zone{"CST-8"};
  std::unique_ptr<QuotePeerLink> m_link;
  std::unique_ptr<KitDriver> m_drive;
  std::vector<PostedRequest> m_pending;
  SOUI::SFSViewWnd *m_fs = nullptr;
  SOUI::SKlViewWnd *m_kl = nullptr;
  SOUI::SMCListView *m_board = nullptr;
};
