// Norvik's whole trading run, as a user goes through it: the program's own
// start (wWinMain) in the test's process, its windows real X11 windows on a
// private Xvfb, against the simulated broker on ephemeral ports. The run is
// driven by input posted to the windows, step by step, each step waiting
// for what the user would wait for: the start-up screen synchronises the
// code tables and connects the quote session, the main window's quote board
// moves, a double-click on a row opens its time-sharing chart, the trade
// login takes the captcha, a buy on the quick board fills, the order, the
// position and the funds show, and today's fills page, whose radio queries
// the fills (the fill push only sounds), lists the fill; then the main
// window is closed and the program shuts down in its order. Under the
// sanitizer builds the same run shows that no callback reaches a destroyed
// object. Skipped when Xvfb is not installed.
#include "program_fixture.h"

#include "Common/TradeTCPApi.h"
#include "Utils/DBManager.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpService.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/ContractsMcAdapter.h"
#include "Window/Adapter/DealsMcAdapter.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/ContOperate/PactDlg.h"
#include "Window/ContOperate/TransLoginDlg.h"
#include "Window/NMessageBox.h"
#include "Window/SubmitOrderDlg.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/FSViewWnd.h"
#include "controls/KlViewWnd.h"
#include "controls/PositionLine.h"

#include "simbroker/start_broker.h"
#include "support/xvfb_display.h"

#include <soui/SNotifyCenter.h>
#include <soui/controls/SComboView.h>
#include <soui/controls/SListView.h>

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <typeinfo>

namespace {

using namespace std::chrono_literals;

// How long one step may wait; generous, for the sanitizer builds.
constexpr auto kStepLimit = 120s;
// The broker's market runs a simulated minute a second: it opens a few
// seconds after the start and its prices move between quote pushes.
constexpr double kBrokerTimeScale = 60;
constexpr int kBrokerStart = 8 * 60 + 55;  // the pre-open, five minutes before the day session
constexpr wchar_t kAccount[] = L"sim001";
constexpr wchar_t kPassword[] = L"123456";

// One step of the run: what it waits for, then the input it posts.
struct Step {
  const char *what;
  std::function<bool()> ready;
  std::function<void()> act;
};

// Runs the steps from a timer of its own, in whatever message loop runs
// (the program's or a modal dialog's). A step whose wait runs out ends the
// run through `abandon`, called on every later tick until the program ends.
class RunDriver : public win32::IMessageHandler {
 public:
  RunDriver(std::vector<Step> steps, std::function<void()> abandon)
      : m_steps(std::move(steps)), m_abandon(std::move(abandon)), m_stepStart(std::chrono::steady_clock::now()) {
    m_hwnd = win32::CreateMessageWindow(this);
    SetTimer(m_hwnd, 1, 20, nullptr);
  }
  ~RunDriver() { DestroyWindow(m_hwnd); }

  LRESULT HandleMessage(HWND, UINT message, WPARAM, LPARAM) override {
    if (message == WM_TIMER) Tick();
    return 0;
  }

  // The step that gave up; empty when none did.
  const std::string &GaveUpAt() const { return m_gaveUpAt; }
  // The steps not reached, the one that gave up among them.
  size_t Left() const { return m_steps.size() - m_next; }

 private:
  void Tick() {
    if (!m_gaveUpAt.empty()) {
      m_abandon();
      return;
    }
    if (m_next == m_steps.size()) return;
    const Step &step = m_steps[m_next];
    const auto now = std::chrono::steady_clock::now();
    if (!step.ready()) {
      if (now - m_stepStart > kStepLimit) m_gaveUpAt = step.what;
      return;
    }
    ++m_next;
    m_stepStart = now;
    if (step.act) step.act();
  }

  std::vector<Step> m_steps;
  std::function<void()> m_abandon;
  size_t m_next = 0;
  std::chrono::steady_clock::time_point m_stepStart;
  std::string m_gaveUpAt;
  HWND m_hwnd = nullptr;
};

// Input as the X server would deliver it, posted to the host's queue:
// pointer moves and clicks at a widget's centre, characters to the focus.
void Post(SOUI::SHostWnd *host, UINT message, WPARAM wParam, SOUI::CPoint at) {
  host->PostMessage(message, wParam, MAKELPARAM(at.x, at.y));
}
void ClickAt(SOUI::SHostWnd *host, SOUI::CPoint at, bool twice = false) {
  Post(host, WM_MOUSEMOVE, 0, at);
  Post(host, WM_LBUTTONDOWN, MK_LBUTTON, at);
  Post(host, WM_LBUTTONUP, 0, at);
  if (!twice) return;
  Post(host, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  Post(host, WM_LBUTTONUP, 0, at);
}
void Click(SOUI::SHostWnd *host, const wchar_t *name) {
  ClickAt(host, host->FindChildByName(name)->GetWindowRect().CenterPoint());
}
// Clicks into the field (a combo box's edit), then types.
void Type(SOUI::SHostWnd *host, const wchar_t *name, const std::wstring &text) {
  SOUI::SWindow *field = host->FindChildByName(name);
  if (auto *combo = SOUI::sobj_cast<SOUI::SComboView>(field)) field = combo->GetEditWindow();
  ClickAt(host, field->GetWindowRect().CenterPoint());
  for (wchar_t c : text) host->PostMessage(WM_CHAR, c, 1);
}

// A combo box's text is its edit's.
std::wstring TextOf(SOUI::SHostWnd *host, const wchar_t *name) {
  SOUI::SWindow *widget = host != nullptr ? host->FindChildByName(name) : nullptr;
  if (auto *combo = SOUI::sobj_cast<SOUI::SComboView>(widget)) return combo->GetWindowText().c_str();
  return widget != nullptr ? widget->GetWindowText().c_str() : L"";
}
bool Shown(SOUI::SHostWnd *host, const wchar_t *name) {
  SOUI::SWindow *widget = host != nullptr ? host->FindChildByName(name) : nullptr;
  return widget != nullptr && widget->IsVisible(TRUE);
}
bool IsPrice(const std::wstring &text) {
  return !text.empty() && std::iswdigit(text[0]) && std::wcstod(text.c_str(), nullptr) > 0;
}

template <class Adapter>
Adapter *ListAdapter(SOUI::SHostWnd *host, const wchar_t *name) {
  auto *list = host->FindChildByName2<SOUI::SMCListView>(name);
  return list != nullptr ? dynamic_cast<Adapter *>(list->GetMcAdapter()) : nullptr;
}

// What the main window shows of one copper position's floating profit at
// each push, and the last price the quote board was pushed for each second:
// seen after the main window has handled each push (the notify centre
// hands an event to the event maps in the order they registered).
class ProfitWatch {
 public:
  // At one floating-profit push: the second the broker valued the position
  // at and the figures of the position list, the long position lines of the
  // time-sharing chart and of the K-line chart and, at the funds pushed
  // with it, the fund bar.
  struct Shown {
    std::string second;
    double list = 0, timeSharing = 0, kLine = 0;
    double fundBar = 0;
    bool fundShown = false;
  };

  ProfitWatch(CMainDlg *main, std::wstring contractNo) : m_main(main), m_contractNo(std::move(contractNo)) {
    SOUI::SNotifyCenter::getSingleton().RegisterEventMap(SOUI::Subscriber(&ProfitWatch::OnEvent, this));
  }
  ~ProfitWatch() {
    SOUI::SNotifyCenter::getSingleton().UnregisterEventMap(SOUI::Subscriber(&ProfitWatch::OnEvent, this));
  }

  const std::vector<Shown> &Pushes() const { return m_pushes; }
  // The last price of the board's quote of `second`; none when no quote of
  // that second came.
  std::optional<double> QuotedAt(const std::string &second) const {
    auto it = m_quotes.find(second);
    return it != m_quotes.end() ? std::optional<double>(it->second) : std::nullopt;
  }
  // The second of the newest quote.
  std::string LastQuoted() const { return m_quotes.empty() ? std::string() : m_quotes.rbegin()->first; }

 private:
  bool OnEvent(SOUI::EventArgs *e) {
    if (auto *quote = SOUI::sobj_cast<EventQuote>(e)) {
      const quote::ContractInfo &contract = quote->m_quote.contract();
      if (contract.commodity().commodityno() == "cu" && Utf8ToWide(contract.contractno1()) == m_contractNo)
        m_quotes[quote->m_quote.datetimestamp().substr(0, 19)] = quote->m_quote.qlastprice();
      // Quotes come on a link of their own and may fall between a float
      // push and the funds the trade link pushes right after it.
    } else if (auto *pushed = SOUI::sobj_cast<EventPositionFloat>(e)) {
      Shown shown;
      shown.second = WideToUtf8(pushed->m_positionFloat.UpdateTime.c_str());
      auto *positions = ListAdapter<CHoldsMcAdapter>(m_main, L"mclv_hold");
      CPositionRecord row;
      if (positions != nullptr && positions->getCount() > 0) positions->GetRow(0, row);
      shown.list = row.PositionProfit;
      shown.timeSharing = LongLineProfit(L"spr_fsview");
      shown.kLine = LongLineProfit(L"spr_klview");
      m_pushes.push_back(shown);
      m_afterFloat = true;
    } else if (SOUI::sobj_cast<EventFundUpdate>(e) != nullptr) {
      // The funds pushed with the floating profit, valued at its second.
      if (m_afterFloat) {
        m_pushes.back().fundBar = std::wcstod(TextOf(m_main, L"txt_fdyk").c_str(), nullptr);
        m_pushes.back().fundShown = true;
      }
      m_afterFloat = false;
    }
    return false;
  }
  static double LongLineProfit(const wchar_t *chart) {
    SOUI::SWindow *view = ActiveQuoteView != nullptr ? ActiveQuoteView->FindChildByName(chart) : nullptr;
    auto *line = view != nullptr ? view->FindChildByName2<SOUI::SPositionLine>(L"pl_buy") : nullptr;
    return line != nullptr && line->IsVisible(FALSE) ? line->GetProfit() : NAN;
  }

  CMainDlg *m_main;
  std::wstring m_contractNo;
  std::map<std::string, double> m_quotes;  // second ("2026-03-02 09:01:30") -> last price
  std::vector<Shown> m_pushes;
  bool m_afterFloat = false;
};

class TradingRunTest : public ProgramTest {
 protected:
  void SetUp() override {
    if (XvfbDisplay::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
    ProgramTest::SetUp();
    std::string error;
    ASSERT_TRUE(m_display.Start(10000, &error, "1600x1000x24")) << error;
    SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostX11);
    // The named mutexes (the single-login mark) stay the run's own.
    const std::string runtime = m_folder.File("runtime");
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    m_broker.reset(StartBroker(m_folder.File("keys"), 1, kBrokerTimeScale, kBrokerStart));
    ASSERT_NE(m_broker, nullptr);
    const simbroker::BrokerKeys &keys = m_broker->Keys();
    WriteSettings(nlohmann::json{
        {"EnvelopeAppId", keys.appId},
        {"EnvelopePublicKey", keys.publicPem},
        {"MarketDataAddress", m_broker->MarketDataUrl()},
        {"LookupHost",
         "localhost"}}.dump());
    WriteConfig(m_broker->EnvironmentUrl());
    setenv("QXTRADEAPI_QUOTE_TOKEN", keys.quoteToken.c_str(), 1);
    setenv("QXTRADEAPI_RESOLVERS", "", 1);
    SOUI::SHostWnd::SetMessageHook(
        [this](SOUI::SHostWnd *host, UINT message, WPARAM, LPARAM) { Follow(host, message); });
  }
  void TearDown() override {
    SOUI::SHostWnd::SetMessageHook(nullptr);
    SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostOffscreen);
    ProgramTest::TearDown();
    m_broker.reset();
  }

  // Keeps the main window and the running modal dialog while they live,
  // and the class of every window that has not been destroyed.
  void Follow(SOUI::SHostWnd *host, UINT message) {
    if (message == WM_DESTROY)
      m_open.erase(host);
    else if (m_open.count(host) == 0)
      m_open[host] = typeid(*host).name();
    if (message == WM_INITDIALOG && dynamic_cast<CMainDlg *>(host) != nullptr) m_main = static_cast<CMainDlg *>(host);
    if (message != WM_DESTROY) return;
    if (host == m_main) {
      m_profits.reset();
      m_main = nullptr;
      m_mainDestroyed = true;
    }
    if (host == m_modal) m_modal = nullptr;
  }

  // Every modal dialog: the start-up screen and the trade login run for
  // the steps to drive; the risk disclosure, the order confirmation and
  // the exit question are accepted at once; others are cancelled.
  void OnDialog(SOUI::SHostDialog *dialog) {
    m_dialogs.push_back(typeid(*dialog).name());
    if (dynamic_cast<CLoginDlg *>(dialog) != nullptr || dynamic_cast<CTransLoginDlg *>(dialog) != nullptr) {
      m_modal = dialog;
    } else if (dynamic_cast<CPactDlg *>(dialog) != nullptr) {
      dialog->EndDialog(IDOK);
    } else if (dynamic_cast<CSubmitOrderDlg *>(dialog) != nullptr) {
      dialog->EndDialog(1);
    } else if (auto *box = dynamic_cast<CNMessageBox *>(dialog)) {
      m_boxes.push_back({box->GetText(), box->GetCaption()});
      dialog->EndDialog(box->GetText().rfind(L"确认要退出", 0) == 0 ? 1 : IDCANCEL);
    } else {
      dialog->EndDialog(IDCANCEL);
    }
  }

  // Ends the run after a step gave up: the running dialog first, then the
  // main window.
  void Abandon() {
    if (m_modal != nullptr)
      m_modal->EndDialog(IDCANCEL);
    else if (m_main != nullptr)
      m_main->DestroyWindow();
  }

  // A digest of what the X server shows of `widget` of the main window.
  uint64_t ScreenDigest(SOUI::SWindow *widget) {
    Display *display = m_display.Peer();
    const SOUI::CRect rect = widget->GetWindowRect();
    int x = 0, y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(display, m_main->GetNativeHandle(), DefaultRootWindow(display), rect.left, rect.top, &x,
                               &y, &child))
      return 0;
    const int screen = DefaultScreen(display);
    const int width = std::min(rect.Width(), DisplayWidth(display, screen) - x);
    const int height = std::min(rect.Height(), DisplayHeight(display, screen) - y);
    if (x < 0 || y < 0 || width <= 0 || height <= 0) return 0;
    XImage *image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    uint64_t digest = 1469598103934665603u;
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) digest = (digest ^ XGetPixel(image, column, row)) * 1099511628211u;
    }
    XDestroyImage(image);
    return digest;
  }

  // The code tables as the start-up screen left them: every exchange and
  // commodity of the broker's market, and the update time.
  void ExpectCodeTables() {
    const simbroker::Market &market = m_broker->GetMarket();
    std::vector<CExchangeRecord> exchanges;
    DBSelectExchanges(exchanges);
    EXPECT_EQ(exchanges.size(), market.Exchanges().size());
    size_t commodities = 0;
    for (const CExchangeRecord &exchange : exchanges) {
      std::vector<CCategoryRecord> categories;
      DBSelectCategoriesOfExchange(exchange.m_exchangeNo, categories);
      commodities += categories.size();
    }
    EXPECT_EQ(commodities, market.Commodities().size());
    std::wstring updateTime;
    DBSelectLastUpdateTime(updateTime);
    EXPECT_FALSE(updateTime.empty());
  }

  // The last `count` lines of the program's log, for a failure's message.
  std::string LogTail(size_t count) const {
    const std::vector<std::wstring> lines = Log();
    std::string tail;
    for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
      tail += WideToUtf8(lines[i]) + "\n";
    return tail;
  }

  // Minutes since the broker's market opened at 9:00, by its clock.
  int MarketMinutes() const {
    const time_t now = m_broker->Now();
    tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 60 + local.tm_min - 9 * 60;
  }

  // `cmake --build build --target main_window_picture` asks for the main
  // window's picture after the fill, for the README: at its own size
  // (1366x768) under the given name, and maximised on a 1920x1080 screen
  // under the same name with "_1920" before ".png".
  void SavePictureForDocs() {
    const char *path = std::getenv("NORVIK_MAIN_WINDOW_PICTURE");
    if (path == nullptr) return;
    EXPECT_TRUE(m_main->SaveAsPng(SOUI::SStringW(Utf8ToWide(path).c_str())));
    std::string wide = path;
    wide.insert(wide.size() - std::string(".png").size(), "_1920");
    const SOUI::CRect was = m_main->GetWindowRect();
    m_main->MoveWindow(0, 0, 1920, 1080);
    m_main->UpdateWindow();
    EXPECT_TRUE(m_main->SaveAsPng(SOUI::SStringW(Utf8ToWide(wide).c_str())));
    m_main->MoveWindow(was.left, was.top, was.Width(), was.Height());
    m_main->UpdateWindow();
  }

  // "2705" of the quick board's "cu2705".
  static std::wstring ContractNoOf(const std::wstring &code) {
    const size_t digits = code.find_first_of(L"0123456789");
    return digits == std::wstring::npos ? code : code.substr(digits);
  }

  // At every floating-profit push the position list, both charts' position
  // lines and the fund bar show (last quoted price - open price) x
  // multiplier x lots, the last price being the board's quote of the
  // second the push was valued at.
  void ExpectProfitOfTheLastQuotes() {
    auto *positions = ListAdapter<CHoldsMcAdapter>(m_main, L"mclv_hold");
    ASSERT_NE(positions, nullptr);
    CPositionRecord position;
    positions->GetRow(0, position);
    const simbroker::Market &market = m_broker->GetMarket();
    const double multiplier = market.CommodityOf(*market.Find("SHFE,F,cu,0000")).contractSize;
    int fundBars = 0;
    for (const ProfitWatch::Shown &shown : m_profits->Pushes()) {
      SCOPED_TRACE(shown.second);
      const std::optional<double> quoted = m_profits->QuotedAt(shown.second);
      ASSERT_TRUE(quoted.has_value()) << "valued at a second the board was never quoted";
      const double expected = (*quoted - position.PositionPrice) * multiplier * position.PositionQty;
      SCOPED_TRACE(testing::Message() << "quoted " << *quoted << ", opened at " << position.PositionPrice << ", "
                                      << position.PositionQty << " lots");
      EXPECT_NEAR(shown.list, expected, 1e-6);
      EXPECT_NEAR(shown.timeSharing, expected, 1e-6);
      EXPECT_NEAR(shown.kLine, expected, 1e-6);
      if (!shown.fundShown) continue;
      ++fundBars;
      EXPECT_NEAR(shown.fundBar, expected, 0.005);
    }
    EXPECT_GE(fundBars, 4);
  }

  SOUI::SMCListView *Board() { return m_main->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation"); }
  int BoardRows() {
    auto *board = m_main != nullptr ? ListAdapter<CContractsMcAdapter>(m_main, L"mclv_quotation") : nullptr;
    return board != nullptr ? board->getCount() : 0;
  }
  // Where the board shows its first copper contract, which trades from the
  // night session on (the stock index opens later), so that its time-sharing
  // chart has the day's points; empty while the board lacks one.
  SOUI::CRect CopperRow() {
    auto *board = ListAdapter<CContractsMcAdapter>(m_main, L"mclv_quotation");
    CContractInfo info;
    for (int row = 0; board != nullptr && row < board->getCount(); ++row) {
      if (board->GetRow(static_cast<unsigned>(row), info) && info.m_commodity.m_commodityNo == L"cu")
        return Board()->GetItemRect(row);
    }
    return SOUI::CRect();
  }
  // True once the board showed `changes` different pictures since its rows came.
  bool BoardMoved(int changes) {
    if (BoardRows() == 0) return false;
    const uint64_t digest = ScreenDigest(Board());
    if (digest != 0) m_boardPictures.insert(digest);
    return static_cast<int>(m_boardPictures.size()) > changes;
  }

  std::unique_ptr<simbroker::Broker> m_broker;
  XvfbDisplay m_display;
  CMainDlg *m_main = nullptr;
  SOUI::SHostDialog *m_modal = nullptr;
  std::vector<std::string> m_dialogs;
  bool m_mainDestroyed = false;
  std::map<SOUI::SHostWnd *, std::string> m_open;
  std::set<uint64_t> m_boardPictures;
  std::unique_ptr<ProfitWatch> m_profits;
  // Closing the trade login as its login reply arrives.
  bool m_closeLoginOnReply = false;
  bool m_closedLoginOnReply = false;
};

TEST_F(TradingRunTest, StartsTradesOnTheQuickBoardAndShutsDownInOrder) {
  std::wstring boardContract;
  std::wstring captcha;
  auto login = [this] { return dynamic_cast<CTransLoginDlg *>(m_modal); };
  std::vector<Step> steps = {
      {"the start-up screen hands over to the main window", [&] { return m_main != nullptr && m_main->IsVisible(); },
       [&] { ExpectCodeTables(); }},
      {"the quote board lists the contracts and moves", [&] { return BoardMoved(2); }, nullptr},
      {"a click on the exchange tab of Shanghai", [&] { return true; },
       [&] {
         ClickAt(m_main,
                 m_main->FindChildByName(L"scr_exchange")->FindChildByName(L"SHFE", 1)->GetWindowRect().CenterPoint());
       }},
      {"a double-click on copper's first row once the market has traded a minute",
       [&] { return MarketMinutes() >= 1 && !CopperRow().IsRectEmpty(); },
       [&] { ClickAt(m_main, CopperRow().CenterPoint(), true); }},
      {"the row's contract on the quick board and its time-sharing chart",
       [&] {
         boardContract = TextOf(m_main, L"edt_quick_contract");
         auto *chart = m_main->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview");
         return !boardContract.empty() && chart != nullptr && chart->IsVisible(TRUE) && !chart->GetPoints().empty();
       },
       [&] { Click(m_main, L"btn_k_1"); }},
      // The trade login shows the board again (its refill leaves no row
      // selected); both charts keep their contract and position lines.
      {"1分: the same contract's one-minute K-line chart",
       [&] {
         auto *chart = m_main->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
         return chart != nullptr && chart->IsVisible(TRUE) &&
                chart->GetContractInfo().m_contractCode.c_str() == boardContract;
       },
       [&] { Click(m_main, L"btn_trade"); }},
      {"the trade login with its captcha",
       [&] { return login() != nullptr && Shown(login(), L"img_verify") && !TextOf(login(), L"edt_verifyid").empty(); },
       [&] {
         // What the picture shows, as the user reads it off.
         captcha = Utf8ToWide(m_broker->CaptchaCode(WideToUtf8(TextOf(login(), L"edt_verifyid"))));
         Type(login(), L"cbx_account", kAccount);
         Type(login(), L"edt_passwd", kPassword);
         Type(login(), L"edt_code", captcha);
       }},
      {"the account, password and captcha typed",
       [&] {
         return login() != nullptr && TextOf(login(), L"cbx_account") == kAccount &&
                TextOf(login(), L"edt_passwd") == kPassword && !captcha.empty() && TextOf(login(), L"edt_code") == captcha;
       },
       [&] { Click(login(), L"btn_login"); }},
      {"logged in, the quick board priced",
       [&] {
         return m_modal == nullptr && CUserInfo::GetInstance()->GetLoginState() == 2 &&
                Shown(m_main, L"lay_quick_mairu") && IsPrice(TextOf(m_main, L"txt_quick_mairu")) &&
                !TextOf(m_main, L"edt_quick_quantity").empty();
       },
       [&] {
         m_profits = std::make_unique<ProfitWatch>(m_main, ContractNoOf(boardContract));
         Click(m_main, L"lay_quick_mairu");
       }},
      {"the order filled, the position and the funds",
       [&] {
         auto *orders = ListAdapter<COrdersMcAdapter>(m_main, L"mclv_myorder");
         auto *positions = ListAdapter<CHoldsMcAdapter>(m_main, L"mclv_hold");
         COrderRow order;
         CPositionRecord position;
         if (orders == nullptr || positions == nullptr || !orders->GetRow(0, order) || positions->getCount() == 0)
           return false;
         positions->GetRow(0, position);
         return order.MatchQty == 1 && position.PositionQty == 1 && position.Key.MatchSide == 'B' &&
                CUserInfo::GetInstance()->GetOccupyDeposit() > 0 && TextOf(m_main, L"txt_zybzj") != L"0.00" &&
                CUserInfo::GetInstance()->GetFee() > 0;
       },
       nullptr},
      {"a few floating-profit pushes, and the quotes of their seconds",
       [&] {
         const std::vector<ProfitWatch::Shown> &pushes = m_profits->Pushes();
         return pushes.size() >= 8 && m_profits->LastQuoted() >= pushes.back().second;
       },
       [&] {
         ExpectProfitOfTheLastQuotes();
         // The fill push only sounds; today's fills page queries the fills.
         Click(m_main, L"rdo_drcj");
       }},
      {"today's fills page lists the fill",
       [&] {
         auto *fills = ListAdapter<CDealsMcAdapter>(m_main, L"mclv_deal");
         return fills != nullptr && fills->getCount() == 1 && Shown(m_main, L"mclv_deal");
       },
       [&] { Click(m_main, L"btn_back"); }},
      {"the back button shows the quote board again, the trade pane below it",
       [&] { return Board()->IsVisible(TRUE) && BoardRows() > 0 && Shown(m_main, L"mclv_deal"); },
       [&] {
         SavePictureForDocs();
         Click(m_main, L"btn_close");
       }},
  };
  SOUI::SHostDialog::SetModalHook([this](SOUI::SHostDialog *dialog) { OnDialog(dialog); });
  int exitCode = -1;
  {
    RunDriver driver(std::move(steps), [this] { Abandon(); });
    std::wstring commandLine;
    exitCode = wWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
    EXPECT_EQ(driver.GaveUpAt(), "") << driver.Left()
                                     << " steps not reached; dialogs: " << testing::PrintToString(m_dialogs)
                                     << "; the log ends:\n"
                                     << LogTail(40);
    EXPECT_EQ(driver.Left(), 0u);
  }

  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(Progress(), (std::vector<std::wstring>{L"运行开始", L"进入登录界面", L"退出登录界面", L"进入主界面",
                                                   L"退出主界面", L"运行结束"}));
  // The one box asked whether to end the program.
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text.rfind(L"确认要退出", 0), 0u) << WideToUtf8(m_boxes[0].text);
  // The main window was destroyed by its close, and no reply was left
  // waiting for a window that is gone.
  EXPECT_TRUE(m_mainDestroyed);
  // No window outlived the program.
  std::vector<std::string> open;
  for (const auto &window : m_open) open.push_back(window.second);
  EXPECT_TRUE(open.empty()) << testing::PrintToString(open);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, UM_HTTP_RESPONSE, UM_HTTP_RESPONSE, PM_NOREMOVE));
}

// The trade login's roads when something goes wrong, in one run: a wrong
// captcha, then the right one; a logout; a login whose dialog is closed
// while its link comes up, then a login again. Each login that completes
// ends with the session authenticated and the account's pushes arriving
// (the fund push fills the session record).
TEST_F(TradingRunTest, LoginsAfterAWrongCaptchaAndAfterAClosedDialogEndLoggedIn) {
  auto login = [this] { return dynamic_cast<CTransLoginDlg *>(m_modal); };
  auto session = [] { return CTradeTCPApi::getSingletonPtr(); };
  auto captchaShown = [&] {
    return login() != nullptr && Shown(login(), L"img_verify") && !TextOf(login(), L"edt_verifyid").empty();
  };
  // Types what the fields do not hold yet; the captcha field is emptied
  // first (a refused try leaves its text).
  auto fill = [&](const wchar_t *captcha) {
    if (TextOf(login(), L"cbx_account") != kAccount) Type(login(), L"cbx_account", kAccount);
    if (TextOf(login(), L"edt_passwd") != kPassword) Type(login(), L"edt_passwd", kPassword);
    login()->FindChildByName(L"edt_code")->SetWindowText(L"");
    Type(login(), L"edt_code", captcha);
  };
  // The code the broker's picture of the shown captcha says.
  std::wstring code;
  auto fillRight = [&] {
    code = Utf8ToWide(m_broker->CaptchaCode(WideToUtf8(TextOf(login(), L"edt_verifyid"))));
    fill(code.c_str());
  };
  auto typed = [&](const std::wstring &captcha) {
    return login() != nullptr && !captcha.empty() && TextOf(login(), L"cbx_account") == kAccount &&
           TextOf(login(), L"edt_passwd") == kPassword && TextOf(login(), L"edt_code") == captcha;
  };
  auto loggedInWithPushes = [&] {
    return m_modal == nullptr && CUserInfo::GetInstance()->GetLoginState() == 2 && session() != nullptr &&
           session()->IsLoggedIn() && CUserInfo::GetInstance()->GetEquity() > 0;
  };
  std::wstring firstCaptchaId;
  std::chrono::steady_clock::time_point closedAt;
  std::vector<Step> steps = {
      {"the main window", [&] { return m_main != nullptr && m_main->IsVisible(); },
       [&] { Click(m_main, L"btn_trade"); }},
      {"the trade login with its captcha", captchaShown,
       [&] {
         firstCaptchaId = TextOf(login(), L"edt_verifyid");
         fill(L"x");
       }},
      {"a wrong captcha typed", [&] { return typed(L"x"); }, [&] { Click(login(), L"btn_login"); }},
      {"the refusal, the inputs back and a new captcha",
       [&] {
         return captchaShown() && TextOf(login(), L"txt_error") == L"验证码错误" &&
                !login()->FindChildByName(L"btn_login")->IsDisabled(TRUE) &&
                TextOf(login(), L"edt_verifyid") != firstCaptchaId;
       },
       [&] { fillRight(); }},
      {"the right captcha typed", [&] { return typed(code); }, [&] { Click(login(), L"btn_login"); }},
      {"logged in, the pushes arriving", loggedInWithPushes,
       [&] { ClickAt(m_main, m_main->FindChildByName(L"lay_status")->FindChildByName(L"btn_close_jy")
                                 ->GetWindowRect().CenterPoint()); }},
      {"logged out", [&] { return CUserInfo::GetInstance()->GetLoginState() == 0 && !session()->IsLoggedIn(); },
       [&] { Click(m_main, L"btn_trade"); }},
      {"the trade login again", captchaShown, [&] { fillRight(); }},
      {"typed, the dialog to be closed as the link comes up", [&] { return typed(code); },
       [&] {
         m_closeLoginOnReply = true;
         Click(login(), L"btn_login");
       }},
      {"the dialog closed while it connected", [&] { return m_modal == nullptr && m_closedLoginOnReply; },
       [&] { closedAt = std::chrono::steady_clock::now(); }},
      {"no session behind the window's back",
       [&] { return std::chrono::steady_clock::now() - closedAt > 500ms; },
       [&] {
         EXPECT_FALSE(session()->IsLoggedIn());
         EXPECT_EQ(CUserInfo::GetInstance()->GetLoginState(), 0);
         Click(m_main, L"btn_trade");
       }},
      {"the trade login a third time", captchaShown, [&] { fillRight(); }},
      {"typed once more", [&] { return typed(code); }, [&] { Click(login(), L"btn_login"); }},
      {"logged in again, the pushes arriving", loggedInWithPushes, [&] { Click(m_main, L"btn_close"); }},
  };
  SOUI::SHostDialog::SetModalHook([this](SOUI::SHostDialog *dialog) { OnDialog(dialog); });
  // The close is posted as the login's reply is handled: it comes before
  // anything the trade link can report.
  SOUI::SHostWnd::SetMessageHook([this](SOUI::SHostWnd *host, UINT message, WPARAM wParam, LPARAM) {
    Follow(host, message);
    if (m_closeLoginOnReply && message == UM_HTTP_RESPONSE && wParam == UserLogin && host == m_modal) {
      m_closeLoginOnReply = false;
      m_closedLoginOnReply = true;
      Click(m_modal, L"btn_close");
    }
  });
  int exitCode = -1;
  {
    RunDriver driver(std::move(steps), [this] { Abandon(); });
    std::wstring commandLine;
    exitCode = wWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
    EXPECT_EQ(driver.GaveUpAt(), "") << driver.Left()
                                     << " steps not reached; dialogs: " << testing::PrintToString(m_dialogs)
                                     << "; the log ends:\n"
                                     << LogTail(40);
    EXPECT_EQ(driver.Left(), 0u);
  }
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
