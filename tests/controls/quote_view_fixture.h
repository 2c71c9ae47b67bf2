// The quote view built from its layout (LAYOUT_QUOTE_VIEW inside a
// "quoteview" named "quote_view") in a host off screen, over a small market
// tree, with Norvik's resources and the built-in indicator parameters. The
// host plays the main window's part: it records, as text with their
// payloads, the events the view fires. The drawing overlay is a stand-in.
//
// The tree: SHFE "上期所" (order 9) with 螺纹 rb (order 9; 2105 and the main
// contract 2110) and 沪铜 cu (order 5; 2101, 2103); DCE "大商所" and CZCE
// "郑商所" (both order 5) with one commodity each. SHFE's board:
//   0 螺纹主 (rb2110, main)  1 螺纹2105  2 螺纹2110  3 沪铜2101  4 沪铜2103
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Common/QuoteTCPApi.h"
#include "chart/ChartInfoView.h"
#include "chart/ChartView.h"
#include "chart/CurrentPeriod.h"
#include "chart/IdxConfig.h"
#include "chart/QuoteView.h"
#include "controls/FSViewWnd.h"
#include "controls/KlViewWnd.h"
#include "controls/MCListView2.h"
#include "res/norvik_ui_fixture.h"
#include "soui/SObjectFactory.h"
#include "soui/controls/SMenuEx.h"
#include "support/kit_driver.h"
#include "support/market_tree_builder.h"

// The main window's part: the events of "quote_view" as text, e.g.
// "on_kcycle 13,3" or "on_view_select_change rb2110".
class QuoteViewHost : public RecordingHost {
 public:
  QuoteViewHost() : RecordingHost(nullptr) {}
  BOOL _HandleEvent(SOUI::EventArgs *e) override {
    if (e->nameFrom != nullptr && std::wstring(e->nameFrom) == L"quote_view") log.push_back(Describe(*e));
    return RecordingHost::_HandleEvent(e);
  }
  std::vector<std::wstring> Take() {
    std::vector<std::wstring> out;
    out.swap(log);
    return out;
  }
  std::vector<std::wstring> log;

 private:
  static std::wstring Key(const CContractInfo &c) { return c.m_contractCode.str(); }
  template <class Choice>
  static std::wstring ChoiceText(const Choice &e) {
    return e.m_exchangeNo.str() + L"," + e.m_commodityNo.str() + L"," + std::to_wstring(e.m_commodityType) + L"," +
           e.m_contractCode.str() + L"," + std::to_wstring(e.m_isMain);
  }
  static std::wstring Describe(SOUI::EventArgs &e) {
    std::wstring text = e.GetObjectClass();
    if (auto *v = dynamic_cast<EventViewWndGetData *>(&e)) return text + L" " + Key(v->m_contract);
    if (auto *v = dynamic_cast<EventViewWndTrade *>(&e)) return text + L" " + Key(v->m_contract);
    if (auto *v = dynamic_cast<EventAddToChoice *>(&e)) return text + L" " + ChoiceText(*v);
    if (auto *v = dynamic_cast<EventDelToChoice *>(&e)) return text + L" " + ChoiceText(*v);
    if (auto *v = dynamic_cast<EventKCycle *>(&e))
      return text + L" " + std::to_wstring(v->m_period) + L"," + std::to_wstring(v->m_customCount);
    if (auto *v = dynamic_cast<EventKlWndGetData *>(&e))
      return text + L" " + v->m_exchangeNo.str() + L"," + v->m_commodityNo.str() + L"," +
             std::to_wstring(v->m_commodityType) + L"," + v->m_contractNo.str() + L"," +
             std::to_wstring(v->m_period) + L"," + std::to_wstring(v->m_isMain ? 1 : 0);
    if (auto *v = dynamic_cast<EventAnyPeriod *>(&e)) return text + L" " + std::to_wstring(v->m_period);
    if (auto *v = dynamic_cast<EventIdxUpdate *>(&e)) return text + L" " + v->m_idxName.str();
    return text;
  }
};

class QuoteViewFixture : public NorvikUiFixture {
 protected:
  static constexpr int kWidth = 1000;
  static constexpr int kHeight = 700;

  void SetUp() override {
    NorvikUiFixture::SetUp();
    m_config = std::make_unique<CIdxConfig>();
    MarketTree.clear();
    CurrentKlinePeriod = 0;
    CurrentPeriodCount = 0;
    FillTree();
    Build();
  }
  void TearDown() override {
    SOUI::SMenuEx::SetTrackHook(nullptr);
    m_drive.reset();
    m_host.reset();  // the views leave their contracts before the tree goes
    MarketTree.clear();
    m_config.reset();
    NorvikUiFixture::TearDown();
  }

  static void FillTree() {
    CExchangeNode &shfe = AddTreeExchange(L"SHFE", L"上期所", 9, 1);
    CCommodityNode &rb = AddTreeCommodity(shfe, L"rb", L"螺纹", 9);
    AddTreeContract(rb, L"2105", 11);
    AddTreeContract(rb, L"2110", 12, true);
    CCommodityNode &cu = AddTreeCommodity(shfe, L"cu", L"沪铜", 5, 10);
    AddTreeContract(cu, L"2101", 21);
    AddTreeContract(cu, L"2103", 22);
    AddTreeContract(AddTreeCommodity(AddTreeExchange(L"DCE", L"大商所", 5, 2), L"m", L"豆粕", 1), L"2109", 31);
    AddTreeContract(AddTreeCommodity(AddTreeExchange(L"CZCE", L"郑商所", 5, 3), L"SR", L"白糖", 1), L"2201", 41);
  }

  void Build(int width = kWidth, int height = kHeight) {
    m_drive.reset();
    m_host = std::make_unique<QuoteViewHost>();
    ASSERT_NE(m_host->Create(nullptr, 0, 0, width, height), nullptr);
    m_host->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_host->CreateChildren(
        L"<quoteview name=\"quote_view\" pos=\"0,0,-0,-0\"><include src=\"LAYOUT:LAYOUT_QUOTE_VIEW\"/></quoteview>"));
    m_host->UpdateChildrenPosition();
    m_host->UpdateWindow();
    m_view = m_host->FindChildByName2<SOUI::SQuoteView>(L"quote_view");
    ASSERT_NE(m_view, nullptr);
    m_drive = std::make_unique<KitDriver>(m_host.get());
    m_host->Take();
  }

  template <class T>
  T *Find(const wchar_t *name) const {
    return m_host->FindChildByName2<T>(name);
  }
  SOUI::SQuotesMCListView2 *Board() const { return Find<SOUI::SQuotesMCListView2>(L"mclv_quotation"); }
  CContractsMcAdapter *BoardRows() const { return dynamic_cast<CContractsMcAdapter *>(Board()->GetMcAdapter()); }
  // The board's rows by contract name.
  std::vector<std::wstring> BoardNames() const {
    std::vector<std::wstring> names;
    CContractInfo row;
    for (unsigned i = 0; BoardRows()->GetRow(i, row); ++i) names.push_back(row.m_contractName.str());
    return names;
  }
  SOUI::SFSViewWnd *Fs() const { return Find<SOUI::SFSViewWnd>(L"spr_fsview"); }
  SOUI::SKlViewWnd *Kl() const { return Find<SOUI::SKlViewWnd>(L"spr_klview"); }
  SOUI::SChartInfoView *SidePanel() const { return Find<SOUI::SChartInfoView>(L"chart_view_info"); }
  std::wstring Title() const { return Find<SOUI::SWindow>(L"txt_contractdesc")->GetWindowText().str(); }
  static CContract *ContractOf(const wchar_t *exchange, const wchar_t *commodity, const wchar_t *contract) {
    CExchangeNode *e = FindExchange(exchange);
    CCommodityNode *c = e != nullptr ? e->FindCommodity(commodity) : nullptr;
    return c != nullptr ? c->FindContract(contract) : nullptr;
  }
  void Settle() {
    SOUI::SMessageLoop::PumpMessages();
    m_host->UpdateWindow();
  }

  CQuoteTCPApi m_session;  // made without a connection: subscriptions go nowhere
  std::unique_ptr<CIdxConfig> m_config;
  std::unique_ptr<QuoteViewHost> m_host;
  SOUI::SQuoteView *m_view = nullptr;
  std::unique_ptr<KitDriver> m_drive;
};
