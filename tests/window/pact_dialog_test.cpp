// The agreement dialog: consent enables "确认", which stores the consent
// time in the account's settings file; closing stores nothing.
#include "Window/ContOperate/PactDlg.h"

#include <soui/SWkeWebkit.h>

#include "Utils/Configuration.h"
#include "Utils/Encoding.h"
#include "Utils/HttpSettings.h"
#include "peers/http/TestPki.h"
#include "window/trade_dialog_fixture.h"

#include <zlib.h>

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

// A grey PNG of `width` x `height` pixels, all black: it compresses to a
// thousandth of its surface, so a file of kilobytes declares megapixels.
std::string BlackPng(uint32_t width, uint32_t height) {
  auto be32 = [](uint32_t v) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
    return out;
  };
  auto chunk = [&](const char *type, const std::string &data) {
    const std::string body = std::string(type, 4) + data;
    return be32(static_cast<uint32_t>(data.size())) + body +
           be32(crc32(0, reinterpret_cast<const Bytef *>(body.data()), static_cast<uInt>(body.size())));
  };
  // 8-bit grey, deflate, no filter on any row (each row's filter byte 0), not interlaced.
  const std::string header = be32(width) + be32(height) + std::string("\x08\x00\x00\x00\x00", 5);
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  std::vector<Bytef> row(width + 1, 0);
  std::string compressed;
  std::vector<Bytef> out(1 << 16);
  for (uint32_t y = 0; y <= height; ++y) {
    const bool last = y == height;
    z.next_in = last ? nullptr : row.data();
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      compressed.append(reinterpret_cast<char *>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) + chunk("IEND", "");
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
    // As start-up does: the views fetch with the installation's settings.
    SOUI::SWkeLoader::SetFetchRulesSource(
        [] { return SOUI::SWkeLoader::FetchRules{GetHttpTrustFile(), GetHttpTimeLimit()}; });
  }
  void TearDown() override {
    SetHttpTrustFile("");
    PactDlgTest::TearDown();
  }
  void Serve(const std::string &page) { Serve(m_pages, page); }
  void Serve(peers::HttpPeer &server, const std::string &page, const std::string &host = "127.0.0.1") {
    server.Respond("/risk", [page](const peers::RecordedRequest &) {
      peers::PeerReply reply;
      reply.body = page;
      return reply;
    });
    const std::wstring url = Utf8ToWide(server.BaseUrl(host)) + L"/risk?name=x";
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

// A broker whose service has a certificate of its own authority: the
// installation trusts that authority (its trust file), and so does the view.
TEST_F(PactDlgWithEngineTest, AnHttpsPageFromTheInstallationsAuthorityShows) {
  peers::TestCertificateAuthority authority;
  const peers::ServerIdentity identity = authority.Issue("localhost", "127.0.0.1");
  peers::PeerOptions tls;
  tls.certificatePem = identity.certificatePem;
  tls.privateKeyPem = identity.privateKeyPem;
  peers::HttpPeer secure(tls);
  Serve(secure, AgreementPage(0), "localhost");
  const std::string trustFile = m_folder.Path() + "authority.pem";
  std::ofstream(trustFile) << authority.CertificatePem();
  for (bool trusted : {false, true}) {
    SCOPED_TRACE(trusted ? "trusted" : "not trusted");
    SetHttpTrustFile(trusted ? trustFile : "");
    CPactDlg dialog;
    RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
      SOUI::SWkeWebkit *view = WaitForPage(drive, shown);
      ASSERT_NE(view, nullptr);
      EXPECT_FALSE(view->GetWebView()->IsLoading());
      if (trusted) {
        EXPECT_GT(view->GetWebView()->ContentHeight(), 100);
      } else {
        EXPECT_EQ(view->GetWebView()->ContentHeight(), 0);
      }
      drive.Click(L"btn_close");
    });
  }
  EXPECT_EQ(secure.Requests().size(), 1u);  // the untrusted server never got the request
}

// A page that does not come ends at the installation's time limit, as a
// REST request does: the view stops loading and stays empty.
TEST_F(PactDlgWithEngineTest, APageThatDoesNotComeEndsAtTheInstallationsTimeLimit) {
  m_pages.Respond("/risk", [](const peers::RecordedRequest &) {
    return peers::PeerReply{200, AgreementPage(0), std::chrono::seconds(20)};
  });
  CConfiguration::GetInstance()->SetRiskUrl(Utf8ToWide(m_pages.BaseUrl()) + L"/risk");
  SetHttpTimeLimit(300);
  CPactDlg dialog;
  RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    SOUI::SWkeWebkit *view = WaitForPage(drive, shown);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GetWebView()->IsLoading());
    EXPECT_EQ(view->GetWebView()->ContentHeight(), 0);
    drive.Click(L"btn_close");
  });
  SetHttpTimeLimit(30000);
}

// A picture is decoded only when its declared size is within the engine's
// limit: a page's small picture shows, one of a few hundred kilobytes that
// declares a surface of 256 MiB stays unseen and takes no room.
TEST_F(PactDlgWithEngineTest, APictureDeclaringAHugeSurfaceIsNotDecoded) {
  struct Case {
    const char *name;
    uint32_t width, height;
    bool shown;
  } const cases[] = {{"small", 40, 600, true}, {"huge", 8192, 8192, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string picture = BlackPng(c.width, c.height);
    ASSERT_LT(picture.size(), 1u << 20);
    m_pages.Respond("/picture.png", [picture](const peers::RecordedRequest &) {
      return peers::PeerReply{200, picture, {}};
    });
    Serve("<html><body><img src=\"/picture.png\"></body></html>");
    CPactDlg dialog;
    RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
      SOUI::SWkeWebkit *view = WaitForPage(drive, shown);
      ASSERT_NE(view, nullptr);
      EXPECT_FALSE(view->GetWebView()->IsLoading());
      const int height = view->GetWebView()->ContentHeight();
      if (c.shown) {
        EXPECT_GE(height, static_cast<int>(c.height));
      } else {
        EXPECT_LT(height, 100);
      }
      drive.Click(L"btn_close");
    });
  }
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
