// The agreement dialog: consent enables "确认", which stores the consent
// time in the account's settings file; closing stores nothing.
#include "Window/ContOperate/PactDlg.h"

#include <soui/SWkeWebkit.h>

#include "Utils/Configuration.h"
#include "Utils/Encoding.h"
#include "window/trade_dialog_fixture.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using SOUI::SHostDialog;

constexpr int64_t kNowSeconds = 1765000000;  // what the test's wall clock says

class PactDlgTest : public TradeDialogTest {
 protected:
  void SetUp() override {
    TradeDialogTest::SetUp();
    win32::SetWallClock([] { return kNowSeconds * 1000 + 250; });
  }
  std::string SettingsFile() const { return m_folder.Path() + "ACC01/Config.json"; }
};

TEST_F(PactDlgTest, ConsentEnablesConfirmWhichStoresTheConsentTime) {
  CPactDlg dialog;
  const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    EXPECT_FALSE(Enabled(shown, L"btn_ok"));
    drive.Click(L"btn_ok");  // disabled: nothing happens
    EXPECT_TRUE(shown.IsWindowVisible());
    drive.Click(L"ck_agree");
    EXPECT_TRUE(Enabled(shown, L"btn_ok"));
    drive.Click(L"ck_agree");
    EXPECT_FALSE(Enabled(shown, L"btn_ok"));
    drive.Click(L"ck_agree");
    drive.Click(L"btn_ok");
  });
  EXPECT_EQ(result, IDOK);

  std::ifstream in(SettingsFile(), std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(file.find("\"riskdisclosurebook\""), std::string::npos) << file;
  CUserConfig::GetInstance()->SetDefaults();
  ASSERT_EQ(CUserConfig::GetInstance()->Load(m_folder.WidePath() + kAccount), 1);
  EXPECT_EQ(CUserConfig::GetInstance()->GetRiskDisclosureTime(), kNowSeconds);
}

TEST_F(PactDlgTest, ClosingStoresNothing) {
  for (bool agreed : {false, true}) {
    CPactDlg dialog;
    const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
      if (agreed) drive.Click(L"ck_agree");
      drive.Click(L"btn_close");
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    EXPECT_EQ(CUserConfig::GetInstance()->GetRiskDisclosureTime(), 0);
  }
}

TEST_F(PactDlgTest, WithoutAWebViewThePageIsNotShownAndTheDialogStillWorks) {
  CPactDlg dialog;
  RunModal(dialog, [&](KitDriver &, SHostDialog &shown) {
    EXPECT_EQ(shown.FindChildByName(L"wke_test"), nullptr);  // no engine on this system
    ExpectLooksLikeReference(shown, "pact");
  });
}

// The agreement page as a broker publishes it: a heading, paragraphs and a
// list in Chinese; `paragraphs` more paragraphs make it taller than the view.
std::string AgreementPage(int paragraphs) {
  std::string page =
      "<html><head><meta charset=\"utf-8\"></head><body style=\"color:#333333\">"
      "<h2>期货交易风险说明书</h2><p>期货交易采用保证金交易方式，具有高杠杆性，潜在的收益与损失都可能成倍放大。</p>"
      "<ul><li>价格波动风险</li><li>强行平仓风险</li><li>流动性风险</li></ul>";
  for (int i = 0; i < paragraphs; ++i) page += "<p>第" + std::to_string(i + 1) + "段：请您仔细阅读并理解本说明书的全部内容。</p>";
  return page + "</body></html>";
}

// Dark (text) pixels of the dialog inside `rc`; the body is white.
int DarkPixels(KitDriver &drive, const SOUI::CRect &rc) {
  int dark = 0;
  for (int y = rc.top; y < rc.bottom; ++y) {
    for (int x = rc.left; x < rc.right; ++x) {
      const COLORREF c = drive.Pixel(x, y);
      if (GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80) ++dark;
    }
  }
  return dark;
}

// The dialog with the web-view engine loaded from the build and the page
// served by a local HTTP server.
class PactDlgWithEngineTest : public PactDlgTest {
 protected:
  void SetUp() override {
    PactDlgTest::SetUp();
    ASSERT_TRUE(m_engine.Init(Utf8ToWide(WKE_LIBRARY_PATH).c_str()));
    m_app->RegisterFactory(SOUI::TplSObjectFactory<SOUI::SWkeWebkit>(), FALSE);
  }
  void Serve(const std::string &page) {
    m_pages.Respond("/risk", [page](const peers::RecordedRequest &) {
      peers::PeerReply reply;
      reply.body = page;
      return reply;
    });
    const std::wstring url = Utf8ToWide(m_pages.BaseUrl()) + L"/risk?name=x";
    CConfiguration::GetInstance()->SetRiskUrl(url);
    ASSERT_EQ(CConfiguration::GetInstance()->GetRiskUrl(), url);
  }
  // Lets the frames tick (the window timers' clock is the test's) until the
  // view has taken in its page, and paints the dialog.
  SOUI::SWkeWebkit *WaitForPage(KitDriver &drive, SOUI::SHostDialog &shown) {
    auto *view = drive.Find<SOUI::SWkeWebkit>(L"wke_test");
    if (view == nullptr || view->GetWebView() == nullptr) return nullptr;
    for (int i = 0; i < 1000 && view->GetWebView()->IsLoading(); ++i) {
      m_clock.Advance(20);
      Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_clock.Advance(20);
    Drain();
    shown.UpdateWindow();
    return view;
  }

  SOUI::SWkeLoader m_engine;
  peers::HttpPeer m_pages{peers::PeerOptions{}};
};

TEST_F(PactDlgWithEngineTest, TheBodyShowsTheAgreementPageAndTheDialogStillWorks) {
  Serve(AgreementPage(0));
  CPactDlg dialog;
  const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    SOUI::SWkeWebkit *view = WaitForPage(drive, shown);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GetWebView()->IsLoading());
    EXPECT_GT(view->GetWebView()->ContentHeight(), 100);
    const SOUI::CRect body = view->GetWindowRect();
    // The heading and the first lines sit in the upper part of the body.
    SOUI::CRect top = body;
    top.bottom = top.top + 120;
    EXPECT_GT(DarkPixels(drive, top), 300);
    drive.Click(L"ck_agree");
    drive.Click(L"btn_ok");
  });
  EXPECT_EQ(result, IDOK);
  const auto requests = m_pages.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/risk");
}

TEST_F(PactDlgWithEngineTest, APageThatCannotBeFetchedLeavesTheBodyEmpty) {
  m_pages.Respond("/risk", [](const peers::RecordedRequest &) { return peers::PeerReply{404, "no page", {}}; });
  CConfiguration::GetInstance()->SetRiskUrl(Utf8ToWide(m_pages.BaseUrl()) + L"/risk");
  CPactDlg dialog;
  RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    SOUI::SWkeWebkit *view = WaitForPage(drive, shown);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetWebView()->ContentHeight(), 0);
    EXPECT_EQ(DarkPixels(drive, view->GetWindowRect()), 0);
    drive.Click(L"btn_close");
  });
}

TEST_F(PactDlgWithEngineTest, ATallPageScrollsWithTheWheelAndTheScrollBar) {
  Serve(AgreementPage(60));
  CPactDlg dialog;
  RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    SOUI::SWkeWebkit *view = WaitForPage(drive, shown);
    ASSERT_NE(view, nullptr);
    const int max = view->GetScrollMax();
    ASSERT_GT(max, 500);
    const SOUI::CRect body = view->GetWindowRect();
    const SOUI::CPoint middle = body.CenterPoint();
    const int before = DarkPixels(drive, body);

    drive.Wheel(middle.x, middle.y, -WHEEL_DELTA);
    EXPECT_EQ(view->GetScrollPos(), SOUI::SWkeWebkit::kWheelStep);
    drive.Wheel(middle.x, middle.y, WHEEL_DELTA * 2);  // not above the top
    EXPECT_EQ(view->GetScrollPos(), 0);

    // A press on the bar's track below the thumb moves a page down.
    const int barX = body.right - SOUI::SWkeWebkit::kScrollBarWidth / 2;
    drive.ClickAt(barX, body.bottom - 5);
    const int paged = view->GetScrollPos();
    EXPECT_GT(paged, body.Height() / 2);
    EXPECT_LT(paged, body.Height());
    shown.UpdateWindow();
    EXPECT_GT(DarkPixels(drive, body), before / 4);  // still text, further down the page

    // The thumb dragged to the bottom shows the page's end.
    const int h = body.Height();
    const int thumb = std::max(20, h * h / (max + h));
    drive.Drag(barX, body.top + (h - thumb) * paged / max + thumb / 2, barX, body.bottom + 50);
    EXPECT_EQ(view->GetScrollPos(), max);
    shown.UpdateWindow();
    EXPECT_GT(DarkPixels(drive, body), 300);  // the last paragraphs
    drive.Click(L"btn_close");
  });
}

}  // namespace
