// The password change dialog through the REST service against the trading
// back-end peer: the checks before a request, request 6 as the back-end
// reads it, each kind of reply, the wait after a change, and the replies
// still queued when the window goes.
#include "Utils/Encoding.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Window/ContOperate/ChangePwdDlg.h"

#include "http/LogCapture.h"
#include "window/trade_dialog_fixture.h"

namespace {

using SOUI::SHostDialog;

constexpr char kPath[] = "/v1/user/pass/update";

class ChangePwdDlgTest : public TradeDialogTest {
 protected:
  // Sets the three inputs without pressing anything, so a test can check the dialog before and
  // after the click.
  static void Fill(CChangePwdDlg &dlg, const std::wstring &old, const std::wstring &fresh, const std::wstring &again) {
    Type(dlg, L"edt_oldpasswd", old);
    Type(dlg, L"edt_newpasswd", fresh);
    Type(dlg, L"edt_repasswd", again);
  }
  // Fills the inputs with a good change, presses "确认" and waits for the
  // reply to be handled.
  void ChangeAndWait(CChangePwdDlg &dlg) {
    // The spaces around the new password are deliberate: it matches the confirmation only once the
    // dialog has trimmed it.
    Fill(dlg, kPassword, L" new1 ", L"new1");
    KitDriver(&dlg).Click(L"btn_sure");
    // The button stays disabled while the request is under way, which gives the wait below
    // something to end on. A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_FALSE(Enabled(dlg, L"btn_sure"));
    // Both conditions are needed: an accepted change shows a text but keeps the button disabled,
    // while a refusal without a message enables the button and shows no text.
    ASSERT_TRUE(PumpUntil([&] { return !TextOf(dlg, L"txt_error").empty() || Enabled(dlg, L"btn_sure"); }));
  }
};

TEST_F(ChangePwdDlgTest, InputsAreCheckedInOrderAndNothingIsSent) {
  struct Case {
    std::wstring old, fresh, again;
    const wchar_t *text;
  };
  // One character more than the 63 the dialog accepts.
  const std::wstring long64(64, L'p');
  // The rows follow the order of the checks, and the first that fails picks the text. An empty new
  // password next to "new1" is also a mismatch, yet it is reported as empty.
  const Case cases[] = {
      {L"old-pass1", L"new1", L"new1", L"输入的原始密码错误"},  // differs in letter case only
      {L" Old-Pass1", L"new1", L"new1", L"输入的原始密码错误"},  // the old one is not trimmed
      {kPassword, L"   ", L"new1", L"输入的新密码不能为空"},
      {kPassword, L"", L"", L"输入的新密码不能为空"},
      {kPassword, L"new1", L"  ", L"输入的确认密码不能为空"},
      {kPassword, L"new1", L"New1", L"新密码和确认密码不一致"},
      {kPassword, long64, long64, L"新密码不能超过63个字符"},
  };
  CChangePwdDlg dlg;
  Open(dlg);
  EXPECT_EQ(TextOf(dlg, L"txt_account"), kAccount);
  // One dialog serves all the rows, so each refusal has to replace the text of the one before and
  // leave the button usable.
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "expecting " << WideToUtf8(c.text));
    Fill(dlg, c.old, c.fresh, c.again);
    KitDriver(&dlg).Click(L"btn_sure");
    EXPECT_EQ(TextOf(dlg, L"txt_error"), c.text);
    EXPECT_TRUE(Enabled(dlg, L"btn_sure"));
  }
  // Lets anything the clicks queued run before the peer's list of requests is read.
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_TRUE(m_trade.Requests().empty());
}

TEST_F(ChangePwdDlgTest, LoggedOutTheAccountIsNotShownAndNothingHappens) {
  CUserInfo::GetInstance()->SetLoginState(0);
  CChangePwdDlg dlg;
  Open(dlg);
  EXPECT_EQ(TextOf(dlg, L"txt_account"), L"");
  // Logged in, these inputs would bring the message about the old password; the empty text shows
  // that the login state is tested before the inputs.
  Fill(dlg, L"wrong", L"", L"");
  KitDriver(&dlg).Click(L"btn_sure");
  EXPECT_EQ(TextOf(dlg, L"txt_error"), L"");
  EXPECT_TRUE(m_trade.Requests().empty());
}

TEST_F(ChangePwdDlgTest, TheBackEndReadsTheTrimmedChangeAndNoLogHoldsAPassword) {
  // Starts before the dialog opens, so lines written from then on are captured.
  LogCapture logs;
  m_trade.Script(kPath, {200, R"({"code":1,"msg":"旧密码错误"})", {}});
  CChangePwdDlg dlg;
  Open(dlg);
  ChangeAndWait(dlg);
  EXPECT_EQ(TextOf(dlg, L"txt_error"), L"旧密码错误");
  EXPECT_TRUE(Enabled(dlg, L"btn_sure"));

  const std::vector<peers::RecordedRequest> requests = m_trade.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("Authorization"), WideToUtf8(kToken));
  const nlohmann::json body = BodiesAt(kPath).at(0);
  ASSERT_TRUE(body.is_object()) << requests[0].body;
  const nlohmann::json expected = {
      {"Account", "ACC01"}, {"UsedPass", "Old-Pass1"}, {"NewPass", "new1"}, {"ConfirmPass", "new1"}, {"Platform", 1}};
  // Compares the whole object, so an additional field fails as well as a missing or untrimmed one.
  EXPECT_EQ(body, expected);
  for (const LogCapture::Line &line : logs.Lines()) {
    for (const char *secret : {"Old-Pass1", "new1"}) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
}

TEST_F(ChangePwdDlgTest, EachKindOfRefusalLeavesTheDialogReadyForAnotherTry) {
  struct Case {
    const char *what;
    peers::PeerReply reply;
    const wchar_t *text;
  };
  // Neither the text "0" nor 0.5, which cutting to an integer would turn into 0, may pass for
  // success. An object without a usable message leaves the text empty, while a reply that is no
  // JSON object at all gets the timeout text.
  const Case cases[] = {
      {"refused without a message", {200, R"({"code":7})", {}}, L""},
      {"message not a text", {200, R"({"code":7,"msg":12})", {}}, L""},
      {"code not an integer", {200, R"({"code":"0","msg":"格式错误"})", {}}, L"格式错误"},
      {"code a fraction", {200, R"({"code":0.5})", {}}, L""},
      {"no code", {200, R"({"msg":"无结果"})", {}}, L"无结果"},
      {"empty reply", {500, "", {}}, kTimeOutText},
      {"not JSON", {200, "<html>bad gateway</html>", {}}, kTimeOutText},
      {"JSON but no object", {200, "[0]", {}}, kTimeOutText},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    m_trade.Script(kPath, c.reply);
    CChangePwdDlg dlg;
    Open(dlg);
    // Puts an old text in place, so the rows that expect an empty one prove that it was cleared.
    Type(dlg, L"txt_error", L"before");
    ChangeAndWait(dlg);
    // ChangeAndWait is content with a text alone, so the button is waited for as well before the
    // final state is read.
    EXPECT_TRUE(PumpUntil([&] { return Enabled(dlg, L"btn_sure"); }));
    EXPECT_EQ(TextOf(dlg, L"txt_error"), c.text);
  }
}

TEST_F(ChangePwdDlgTest, AnAcceptedChangeEndsWithOneAfterThreeSecondsOfAPaintedWindow) {
  CChangePwdDlg dlg;
  const INT_PTR result = RunModal(dlg, [&](KitDriver &, SHostDialog &shown) {
    ChangeAndWait(dlg);
    EXPECT_EQ(TextOf(dlg, L"txt_error"), L"修改成功，请重新登录");
    EXPECT_FALSE(Enabled(dlg, L"btn_sure"));
    // Stops one millisecond short of the wait, so the next single step shows exactly when the
    // dialog closes.
    m_clock.Advance(CChangePwdDlg::kSuccessWaitMs - 1);
    Drain();
    // Still open, and still working: it paints and takes posted messages.
    EXPECT_TRUE(shown.IsWindowVisible());
    ExpectLooksLikeReference(shown, "change_pwd_changed");
    m_clock.Advance(1);
    Drain();
    EXPECT_FALSE(shown.IsWindowVisible());
  });
  // The dialog ended itself; had it still been open after the script, RunModal would have returned
  // -1.
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(m_trade.Requests().size(), 1u);
  EXPECT_STREQ(CUserInfo::GetInstance()->GetPassword(), L"new1");  // the session keeps the new one
}

TEST_F(ChangePwdDlgTest, TheCloseButtonEndsWithTwo) {
  CChangePwdDlg dlg;
  EXPECT_EQ(RunModal(dlg, [](KitDriver &drive, SHostDialog &) { drive.Click(L"btn_close"); }), IDCANCEL);
}

TEST_F(ChangePwdDlgTest, RepliesStillQueuedWhenTheWindowGoesAreFreed) {
  {
    CChangePwdDlg dlg;
    Open(dlg);
    // The reply is a heap object that its handler would normally free. Nothing pumps before the
    // scope ends, so it is still queued when the dialog is destroyed and has to be freed along
    // with the message.
    dlg.PostMessage(UM_HTTP_RESPONSE, UserPassUpdate, reinterpret_cast<LPARAM>(new HttpResult(R"({"code":0})")));
  }
  SOUI::SMessageLoop::PumpMessages();  // nothing left to reach a window that is gone
}

}  // namespace
