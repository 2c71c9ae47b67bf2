// The trade login run from the main window's trade button against the real
// trade session and the trade push peer: the paths a trader takes when
// something goes wrong (a refused token, a dialog closed while the link
// comes up, Enter pressed twice) end with the dialog and the main window
// agreeing on whether an account is logged in.
//
// The REST replies reach the dialog as the REST worker posts them; the
// trade push server is the peer on 127.0.0.1.
#include "Common/TradeTCPApi.h"
#include "Common/proto.pb.h"
#include "Utils/Configuration.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/LookupHostQuery.h"
#include "Utils/SysUtils.h"
#include "Utils/UserConfig.h"
#include "Window/ContOperate/TransLoginDlg.h"

#include "mainwnd/trade_session_fixture.h"
#include "peers/FramePeer.h"

#include <soui/SMessageLoop.h>
#include <soui/controls/SButtonCtrls.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kConnecting[] = L"登陆成功，正在连接交易服务...";
constexpr char kRefusal[] = "令牌已失效";

std::string LoginReply(const std::string &token) {
  return R"({"code":0,"msg":"ok","data":{"Id":7,"Account":"10086","Nick":"小王","Remark":"",)"
         R"("Token":")" + token + R"(","Rates":[]}})";
}

class TradeLoginLinkTest : public TradeSessionFixture {
 protected:
  void SetUp() override {
    TradeSessionFixture::SetUp();
    CConfiguration *config = CConfiguration::GetInstance();
    config->SetTradeUrl(L"http://127.0.0.1:1");  // the replies are posted, nothing is sent
    config->SetQuoteUrl(AnsiToWide(m_push.Address()));
    CUserInfo::GetInstance()->SetBrokerId(L"8888");
    SetLookupHost("localhost");
    m_session.CreateApi();
    OpenMainWindow();
    // The login dialog is driven by the test; any other dialog (the
    // agreement of a first login) is accepted.
    SOUI::SHostDialog::SetModalHook([this](SOUI::SHostDialog *dialog) {
      if (auto *login = dynamic_cast<CTransLoginDlg *>(dialog)) {
        m_dialog = login;
        if (m_drive) m_drive(*login);
        m_dialog = nullptr;
        // A drive that stopped half-way leaves no dialog running.
        if (login->IsWindowVisible()) login->EndDialog(IDABORT);
      } else {
        dialog->EndDialog(IDOK);
      }
    });
  }
  void TearDown() override {
    SOUI::SHostDialog::SetModalHook(nullptr);
    // The login's address look-up threads are joined, as the program's
    // shutdown joins them.
    WaitForLookUps();
    TradeSessionFixture::TearDown();
    CConfiguration::GetInstance()->SetTradeUrl(L"");
    CConfiguration::GetInstance()->SetQuoteUrl(L"");
  }

  void PressTrade() { KitDriver(m_window.get()).Click(L"btn_trade"); }

  // Types the inputs, presses the login button and runs the loop until the
  // request has left: it waits for the address look-up, which runs on a
  // thread of its own.
  void SubmitLogin() {
    m_dialog->FindChildByName(L"cbx_account")->SetWindowText(L"10086");
    m_dialog->FindChildByName(L"edt_passwd")->SetWindowText(L"pw");
    m_dialog->FindChildByName(L"edt_code")->SetWindowText(L"1234");
    const int before = LoginRequests();
    KitDriver(m_dialog).Click(L"btn_login");
    ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([&] { return LoginRequests() > before; }, 5000));
  }
  // The login requests posted so far.
  int LoginRequests() {
    for (const PostedRequest &request : m_requests.Take()) m_logins += request.requestId == UserLogin ? 1 : 0;
    return m_logins;
  }
  // The back-end accepts the login with `token`, as the REST worker posts it.
  void AcceptLogin(const std::string &token) {
    PostMessageW(m_dialog->GetHwnd(), UM_HTTP_RESPONSE, static_cast<WPARAM>(UserLogin),
                 reinterpret_cast<LPARAM>(new HttpResult(LoginReply(token).c_str())));
    SOUI::SMessageLoop::PumpMessages();
  }
  // Waits, running the loop, until the push server received an
  // authentication with `token`.
  bool AuthenticatedWith(const std::string &token) {
    return SOUI::SMessageLoop::PumpUntil(
        [&] {
          for (const peers::RecordedFrame &frame : m_push.Frames()) {
            QX_TRADE_SDK::CZELReqUserAuthField auth;
            if (frame.type == QX_TRADE_SDK::REQ_OPT_AUTH && auth.ParseFromString(frame.body) &&
                auth.token() == token)
              return true;
          }
          return false;
        },
        5000);
  }
  void AnswerAuthentication(bool accept) {
    if (accept) {
      QX_TRADE_SDK::CZELRspUserAuthField ok;
      ok.set_msg("ok");
      ASSERT_TRUE(m_push.SendFrame(QX_TRADE_SDK::RSP_OPT_AUTH, 0, ok.SerializeAsString(), 0));
    } else {
      ASSERT_TRUE(m_push.SendFrame(QX_TRADE_SDK::RSP_OPT_AUTH, 1, kRefusal, 0));
    }
  }
  bool LoginEnabled() const { return !m_dialog->FindChildByName(L"btn_login")->IsDisabled(TRUE); }
  std::wstring Status() const { return m_dialog->FindChildByName(L"txt_error")->GetWindowText().c_str(); }
  bool DialogOpen() const { return m_dialog != nullptr && m_dialog->IsWindowVisible(); }

  peers::FramePeer m_push{peers::Protocol::kTrade};
  CTradeTCPApi m_session;
  CTransLoginDlg *m_dialog = nullptr;  // while it runs
  std::function<void(CTransLoginDlg &)> m_drive;
  int m_logins = 0;
};

// The push server refuses the first token; the next login authenticates
// with the new token and ends the dialog logged in.
TEST_F(TradeLoginLinkTest, ASecondLoginAfterARefusedTokenAuthenticatesAgain) {
  m_drive = [this](CTransLoginDlg &) {
    SubmitLogin();
    AcceptLogin("tok-1");
    ASSERT_TRUE(AuthenticatedWith("tok-1"));
    AnswerAuthentication(false);
    ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([this] { return LoginEnabled(); }, 5000));
    EXPECT_EQ(Status(), Utf8ToWide(kRefusal));
    EXPECT_FALSE(m_session.IsLoggedIn());

    SubmitLogin();
    AcceptLogin("tok-2");
    ASSERT_TRUE(AuthenticatedWith("tok-2")) << "the second login never authenticated; the dialog shows "
                                            << WideToUtf8(Status());
    AnswerAuthentication(true);
    EXPECT_TRUE(SOUI::SMessageLoop::PumpUntil([this] { return !DialogOpen(); }, 5000));
  };
  PressTrade();
  EXPECT_EQ(CUserInfo::GetInstance()->GetLoginState(), 2);
  EXPECT_TRUE(m_session.IsLoggedIn());
  EXPECT_EQ(LoginRequests(), 2);
}

// Closing the dialog while the link authenticates stops the session: the
// push server sees the link go, nothing logs in behind the window's back,
// and the next login runs from the start.
TEST_F(TradeLoginLinkTest, ClosingTheDialogWhileItConnectsLeavesNoSessionAndTheNextLoginWorks) {
  m_drive = [this](CTransLoginDlg &) {
    SubmitLogin();
    AcceptLogin("tok-1");
    ASSERT_TRUE(AuthenticatedWith("tok-1"));
    // The token leaves on the link's thread; the dialog hears of the link
    // through the message loop.
    EXPECT_TRUE(SOUI::SMessageLoop::PumpUntil([this] { return Status() == L"交易服务器连接成功,正在认证用户..."; }, 5000))
        << WideToUtf8(Status());
    KitDriver(m_dialog).Click(L"btn_close");
  };
  PressTrade();
  EXPECT_EQ(CUserInfo::GetInstance()->GetLoginState(), 0);
  // The server's late acceptance reaches no one: the link is gone.
  QX_TRADE_SDK::CZELRspUserAuthField ok;
  ok.set_msg("ok");
  m_push.SendFrame(QX_TRADE_SDK::RSP_OPT_AUTH, 0, ok.SerializeAsString(), 0);
  SOUI::SMessageLoop::PumpUntil([this] { return m_session.IsLoggedIn(); }, 500);
  EXPECT_FALSE(m_session.IsLoggedIn()) << "the session authenticated after its dialog was closed";
  EXPECT_EQ(static_cast<SOUI::SImageWnd *>(Find(L"img_user"))->GetIcon(), 0);

  m_drive = [this](CTransLoginDlg &) {
    // The closed login took its broker with it; the dialog's broker
    // question (not answered here) chooses it again.
    CUserInfo::GetInstance()->SetBrokerId(L"8888");
    SubmitLogin();
    AcceptLogin("tok-2");
    ASSERT_TRUE(AuthenticatedWith("tok-2"));
    AnswerAuthentication(true);
    EXPECT_TRUE(SOUI::SMessageLoop::PumpUntil([this] { return !DialogOpen(); }, 5000));
  };
  PressTrade();
  EXPECT_EQ(CUserInfo::GetInstance()->GetLoginState(), 2);
  EXPECT_TRUE(m_session.IsLoggedIn());
  EXPECT_EQ(static_cast<SOUI::SImageWnd *>(Find(L"img_user"))->GetIcon(), 2);
}

// A login the back end accepted but the trader then closed leaves nothing
// of the account behind: no user, no token (which would upload favourites
// for an account the window shows as logged out), no settings of its own.
TEST_F(TradeLoginLinkTest, ALoginClosedAfterTheBackEndAcceptedItLeavesNoAccountBehind) {
  const bool defaultVerify = CUserConfig::GetInstance()->GetOrderVerify();
  m_drive = [this, defaultVerify](CTransLoginDlg &) {
    SubmitLogin();
    AcceptLogin("tok-1");
    ASSERT_TRUE(AuthenticatedWith("tok-1"));
    EXPECT_EQ(CUserInfo::GetInstance()->GetToken(), L"tok-1");
    CUserConfig::GetInstance()->SetOrderVerify(!defaultVerify);  // the account's own setting
    KitDriver(m_dialog).Click(L"btn_close");
  };
  PressTrade();
  CUserInfo *user = CUserInfo::GetInstance();
  EXPECT_EQ(user->GetLoginState(), 0);
  EXPECT_EQ(user->GetToken(), L"");
  EXPECT_STREQ(user->GetAccount(), L"");
  EXPECT_EQ(user->GetUserId(), 0);
  EXPECT_EQ(CUserConfig::GetInstance()->GetOrderVerify(), defaultVerify);
}

// Enter while the login is on its way sends nothing more; the refusal of
// the one request re-enables the inputs once.
TEST_F(TradeLoginLinkTest, EnterWhileALoginIsPendingSendsNothing) {
  m_drive = [this](CTransLoginDlg &) {
    SubmitLogin();
    EXPECT_EQ(LoginRequests(), 1);
    KitDriver driver(m_dialog);
    driver.Click(L"edt_code");
    driver.Key(VK_RETURN);
    // Long enough for a second look-up of localhost to end.
    SOUI::SMessageLoop::PumpUntil([] { return false; }, 300);
    EXPECT_EQ(LoginRequests(), 1) << "a second request went out with the spent captcha";
    EXPECT_FALSE(LoginEnabled());
    KitDriver(m_dialog).Click(L"btn_close");
  };
  PressTrade();
}

}  // namespace
