// The main window with a trade session's state made fresh for each test:
// the session record, the account settings (saved into a scratch account
// folder) and the currency rates start empty, and the trade and quote
// sessions' events are declared with the notify centre as start-up declares
// them, so that FireEvent reaches the window's event map.
#pragma once

#include "Common/AppEvents.h"
#include "Utils/CurrencyRates.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/ContOperate/TransLoginDlg.h"

#include "support/main_window_fixture.h"
#include "support/scratch_folder.h"

#include <soui/SNotifyCenter.h>

#include <filesystem>
#include <string>

// Counts the clicks (command events) of a button it is subscribed on.
struct ClickCounter {
  bool OnClick(SOUI::EventArgs *) {
    ++clicks;
    return true;
  }
  int clicks = 0;
};

class TradeSessionFixture : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ResetSession();
    std::filesystem::create_directories(m_account.Path() + "acc");
    CUserConfig::GetInstance()->Load(m_account.WidePath() + L"acc");
    Declare<EventFrontConnected>();
    Declare<EventFrontDisconnected>();
    Declare<EventLogin>();
    Declare<EventLogout>();
    Declare<EventFundUpdate>();
    Declare<EventOrderUpdate>();
    Declare<EventTradeUpdate>();
    Declare<EventPositionUpdate>();
    Declare<EventPositionFloat>();
    Declare<EventDelay>();
    Declare<EventQuoteFrontConnected>();
    Declare<EventQuotFrontDisconnected>();
    Declare<EventQuote>();
    Declare<EventQuoteKline>();
    Declare<EventQuoteDetail>();
    Declare<EventQuoteDelay>();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    ResetSession();
  }

  static void ResetSession() {
    CUserInfo::GetInstance()->Reset();
    CUserConfig::GetInstance()->SetDefaults();
    CUserConfig::GetInstance()->SetStreamline(false);
    CCurrencyRates::GetInstance()->Clear();
  }

  // Opens the main window for an account whose trade login the tests answer
  // as a good one: the account stored as the login dialog leaves it, the risk
  // disclosure accepted long ago, every other dialog cancelled.
  void OpenMainWindowForAGoodTradeLogin(const wchar_t *account, const wchar_t *password) {
    CUserInfo *user = CUserInfo::GetInstance();
    user->SetAccount(account);
    user->SetPassword(password);
    user->SetBrokerId(L"8888");
    user->SetToken(L"tok");
    CUserConfig::GetInstance()->SetRiskDisclosureTime(1);
    OpenMainWindow();
    m_boxes.AnswerDialogs([](SOUI::SHostDialog *dialog) {
      return dynamic_cast<CTransLoginDlg *>(dialog) != nullptr ? IDOK : IDCANCEL;
    });
  }

  template <class Event>
  static void Declare() {
    SOUI::SNotifyCenter::getSingleton().addEvent(Event::EventID, Event::GetClassName());
  }

  // The widget `name` inside the container `within`.
  SOUI::SWindow *FindIn(const wchar_t *within, const wchar_t *name) const {
    SOUI::SWindow *container = Find(within);
    return container != nullptr ? container->FindChildByName(name) : nullptr;
  }
  std::wstring TextIn(const wchar_t *within, const wchar_t *name) const {
    SOUI::SWindow *widget = FindIn(within, name);
    return widget != nullptr ? widget->GetWindowText().c_str() : L"<missing>";
  }
  std::string SettingsFile() const { return m_account.Path() + "acc/Config.json"; }

  ScratchFolder m_account{"norvik-account"};
};
