// Enter and Esc in the program's dialogs, pressed as the trader presses
// them while each dialog runs modally over the main window: Enter clicks
// the dialog's default button (确认, 下单, 保存, 修改 ...), Esc its cancel or
// close button.
#include "Utils/HttpRequestId.h"
#include "Utils/UserInfo.h"
#include "Window/AboutDlg.h"
#include "Window/AnyPeriodDlg.h"
#include "Window/ContOperate/ChangePwdDlg.h"
#include "Window/ContOperate/OrderUpdateDlg.h"
#include "Window/ContOperate/PactDlg.h"
#include "Window/CurrencyDlg.h"
#include "Window/DrawOrderConfirmDlg.h"
#include "Window/HotKeyDlg.h"
#include "Window/IdxDlg.h"
#include "Window/NMessageBox.h"
#include "Window/SetProfitAndLossDlg.h"
#include "Window/SubmitOrderDlg.h"
#include "Window/TjdDlg.h"

#include "mainwnd/key_presses.h"
#include "mainwnd/trade_session_fixture.h"

#include <soui/SHostDialog.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr INT_PTR kLeftOpen = -7;  // the key left the dialog open
constexpr INT_PTR kNotTried = -8;  // the case does not press this key

class DialogKeysTest : public TradeSessionFixture {
 protected:
  void SetUp() override {
    TradeSessionFixture::SetUp();
    OpenMainWindow();
    CUserInfo::GetInstance()->SetLoginState(1);
    CUserInfo::GetInstance()->SetPassword(L"old-pass");
  }
  void TearDown() override {
    SOUI::SHostDialog::SetModalHook(nullptr);
    TradeSessionFixture::TearDown();
  }

  // Runs `dialog` over the main window and presses `key` in it once it
  // shows; a dialog the key leaves open is ended with kLeftOpen. The texts
  // it shows after the key are kept in m_shown; a box it opens in turn is
  // cancelled. Returns the DoModal result.
  INT_PTR PressIn(SOUI::SHostDialog &dialog, UINT key) {
    m_shown.clear();
    SOUI::SHostDialog::SetModalHook([&](SOUI::SHostDialog *shown) {
      if (shown != &dialog) {
        shown->EndDialog(IDCANCEL);
        return;
      }
      KitDriver drive(shown);
      shown->UpdateWindow();
      PressKey(drive, key, key == VK_RETURN ? L'\r' : 0);
      m_shown = TextsOf(shown);
      if (shown->IsWindowVisible()) shown->EndDialog(kLeftOpen);
    });
    const INT_PTR result = dialog.DoModal(m_window->GetHwnd());
    SOUI::SHostDialog::SetModalHook(nullptr);
    return result;
  }

  static std::wstring TextsOf(SOUI::SWindow *window) {
    std::wstring text = window->GetWindowText().c_str();
    for (SOUI::SWindow *c = window->GetWindow(SOUI::GSW_FIRSTCHILD); c != nullptr;
         c = c->GetWindow(SOUI::GSW_NEXTSIBLING))
      if (c->IsVisible(TRUE)) text += L"|" + TextsOf(c);
    return text;
  }

  std::wstring m_shown;
};

TEST_F(DialogKeysTest, EnterClicksTheDefaultButtonAndEscTheCancelButton) {
  struct Case {
    const char *name;
    std::function<std::unique_ptr<SOUI::SHostDialog>()> make;
    INT_PTR enter;  // the result after Enter
    INT_PTR esc;    // and after Esc
  };
  const Case cases[] = {
      {"message box", [] { return std::make_unique<CNMessageBox>(L"提示", L"确认要撤销所有的订单吗？", MB_ICONQUESTION); },
       IDOK, IDCANCEL},
      {"order confirmation", [] { return std::make_unique<CSubmitOrderDlg>(L"下单确认", L"买入开仓 沪铝2502 1手"); },
       IDOK, IDCANCEL},
      {"hot keys", [] { return std::make_unique<CHotKeyDlg>(); }, IDOK, IDCANCEL},
      {"currency", [] { return std::make_unique<CCurrencyDlg>(); }, IDOK, IDCANCEL},
      {"about", [] { return std::make_unique<CAboutDlg>(); }, IDOK, IDCANCEL},
      {"indicator parameters", [] { return std::make_unique<CIdxDlg>(L"ma"); }, IDOK, IDCANCEL},
      {"draw orders kept after a login", [] { return std::make_unique<CDrawOrderConfirmDlg>(); }, IDOK, IDCANCEL},
      {"any day", [] { return std::make_unique<CAnyDayDlg>(); }, IDOK, IDCANCEL},
      // Confirming waits for the reader to reach the end.
      {"risk disclosure", [] { return std::make_unique<CPactDlg>(); }, kLeftOpen, IDCANCEL},
      {"stop-profit and stop-loss", [] { return std::make_unique<CSetProfitAndLossDlg>(); }, kNotTried, IDCANCEL},
      {"conditional order", [] { return std::make_unique<CTjdDlg>(0); }, kNotTried, IDCANCEL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.enter != kNotTried) {
      std::unique_ptr<SOUI::SHostDialog> dialog = c.make();
      EXPECT_EQ(PressIn(*dialog, VK_RETURN), c.enter);
    }
    std::unique_ptr<SOUI::SHostDialog> dialog = c.make();
    EXPECT_EQ(PressIn(*dialog, VK_ESCAPE), c.esc);
  }
}

// Enter runs the default button's own work: the password change checks
// the typed passwords, the order price change sends the new price.
TEST_F(DialogKeysTest, EnterRunsTheDefaultButtonsWork) {
  CChangePwdDlg password;
  EXPECT_EQ(PressIn(password, VK_RETURN), kLeftOpen);
  EXPECT_NE(m_shown.find(L"输入的原始密码错误"), std::wstring::npos);

  m_requests.Take();
  COrderUpdateDlg price(L"O-1", L"沪铝2502", 1, 100.5, 0.5);
  EXPECT_EQ(PressIn(price, VK_RETURN), kLeftOpen);  // it waits for the reply
  bool sent = false;
  for (const PostedRequest &request : m_requests.Take()) sent = sent || request.requestId == OrderUpdate;
  EXPECT_TRUE(sent);
  COrderUpdateDlg cancelled(L"O-1", L"沪铝2502", 1, 100.5, 0.5);
  EXPECT_EQ(PressIn(cancelled, VK_ESCAPE), IDCANCEL);
  EXPECT_TRUE(m_requests.Take().empty());
}

}  // namespace
