// The dialogs that change per-user settings (hot keys, display currency)
// and the about box.
#include "Window/AboutDlg.h"
#include "Window/CurrencyDlg.h"
#include "Window/HotKeyDlg.h"

#include "Utils/Configuration.h"
#include "Utils/CurrencyRates.h"
#include "Utils/Encoding.h"
#include "Utils/ProgramPath.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "soui/controls/SButtonCtrls.h"
#include "soui/controls/SHotKeyCtrl.h"
#include "config/config_files.h"
#include "window/dialog_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

using SOUI::SHostDialog;
using SOUI::SHotKeyCtrl;
using SOUI::SWindow;

namespace {

// A logged-in account whose settings file lives in a scratch folder.
class SettingsDialogTest : public DialogTest {
 protected:
  // Load runs while the account has no settings file, so its result is not checked; it ties the
  // settings to the account's folder. The folder is then created for the dialogs to save into.
  // Login state 2 counts as logged in here, and tests that need a logged-out user set 0
  // afterwards.
  void SetUp() override {
    DialogTest::SetUp();
    Config()->Load(m_folder.WidePath() + L"8001");
    std::filesystem::create_directory(m_folder.Path() + "8001");
    CUserInfo::GetInstance()->SetLoginState(2);
  }
  // User, settings and rates are process-wide singletons, so whatever a test stored would
  // otherwise be seen by the next one.
  void TearDown() override {
    CUserInfo::GetInstance()->Reset();
    Config()->SetDefaults();
    CCurrencyRates::GetInstance()->Clear();
    DialogTest::TearDown();
  }
  static CUserConfig *Config() { return CUserConfig::GetInstance(); }
  bool SettingsFileExists() const { return std::filesystem::exists(m_folder.Path() + "8001/Config.json"); }
  // The settings as the file holds them.
  void ReadBack() {
    // The settings in memory are put back to their defaults before loading, so values checked
    // afterwards come from the file and not from what the dialog left in memory. A failed ASSERT
    // leaves only this helper.
    ASSERT_TRUE(SettingsFileExists());
    Config()->SetDefaults();
    ASSERT_EQ(Config()->Load(m_folder.WidePath() + L"8001"), 1);
  }

  ScratchFolder m_folder{"norvik-dialogs"};
};

// ---- hot keys

using KeyGetter = void (CUserConfig::*)(uint16_t &, uint16_t &) const;
// Ties a control's name to the getter and setter of its setting, so that one loop can check the
// display and the storage of each key.
struct HotKeyRow {
  const wchar_t *control;
  KeyGetter get;
  void (CUserConfig::*set)(uint16_t, uint16_t);
};
// The row order matters: kDefaultKeys is matched to it by index, and StoreOwnKeys derives each
// row's key from its index.
const HotKeyRow kHotKeys[] = {
    {L"ky_buy", &CUserConfig::GetBuyKey, &CUserConfig::SetBuyKey},
    {L"ky_sell", &CUserConfig::GetSellKey, &CUserConfig::SetSellKey},
    {L"ky_buy_super", &CUserConfig::GetBuySuperKey, &CUserConfig::SetBuySuperKey},
    {L"ky_sell_super", &CUserConfig::GetSellSuperKey, &CUserConfig::SetSellSuperKey},
    {L"ky_cancel_all", &CUserConfig::GetCancelAllKey, &CUserConfig::SetCancelAllKey},
    {L"ky_cancel_last", &CUserConfig::GetCancelLastKey, &CUserConfig::SetCancelLastKey},
};
// The key code expected for each row of kHotKeys after "btn_default", in the same order. The tests
// expect each of them without modifiers.
const uint16_t kDefaultKeys[] = {0x31, 0x33, 0x34, 0x36, 0x6E, 0x0D};

// The getters return through two reference parameters; this makes a pair of them that EXPECT_EQ
// can compare. It reads the settings in memory, which are the file's only after ReadBack.
std::pair<uint16_t, uint16_t> Stored(KeyGetter get) {
  uint16_t key = 0, modifiers = 0;
  (CUserConfig::GetInstance()->*get)(key, modifiers);
  return {key, modifiers};
}

class HotKeyDialogTest : public SettingsDialogTest {
 protected:
  // Stores a pair with modifiers for every row, and the two point values.
  void StoreOwnKeys() {
    // Each row gets a different key, so two mixed-up rows are noticed. Odd rows add the lowest
    // modifier bit to Control: row 0 stores 0x70 with HOTKEYF_CONTROL, row 1 stores 0x71 with
    // HOTKEYF_CONTROL | 1. The tests below repeat this formula for their expected values, so
    // change them together.
    for (size_t i = 0; i < 6; ++i) (Config()->*kHotKeys[i].set)(static_cast<uint16_t>(0x70 + i), HOTKEYF_CONTROL | (i % 2));
    Config()->SetBuySuperPoint(3);
    Config()->SetSellSuperPoint(-2);
  }
  static std::pair<uint16_t, uint16_t> Shown(KitDriver &drive, const wchar_t *control) {
    WORD key = 0, modifiers = 0;
    // A control that is missing or of another type yields {0, 0}, which none of the expected pairs
    // equals, so the comparison fails instead of the test crashing.
    if (auto *c = drive.Find<SHotKeyCtrl>(control)) c->GetHotKey(key, modifiers);
    return {key, modifiers};
  }
};

TEST_F(HotKeyDialogTest, OpensWithTheStoredPairsAndPoints) {
  StoreOwnKeys();
  CHotKeyDlg dialog;
  RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    EXPECT_EQ(shown.GetWindowRect().Size(), SOUI::CSize(400, 350));
    for (size_t i = 0; i < 6; ++i) {
      const std::pair<uint16_t, uint16_t> expected{static_cast<uint16_t>(0x70 + i), HOTKEYF_CONTROL | (i % 2)};
      EXPECT_EQ(Shown(drive, kHotKeys[i].control), expected) << i;
    }
    EXPECT_EQ(drive.Find(L"edt_buy_super")->GetWindowText(), L"3");
    EXPECT_EQ(drive.Find(L"edt_sell_super")->GetWindowText(), L"-2");
    drive.Click(L"btn_close");
  });
}

TEST_F(HotKeyDialogTest, DefaultsAreOnlyStoredByConfirming) {
  // Both endings start from the same stored keys and press the same default button, so the ending
  // alone decides whether the defaults are kept.
  for (const wchar_t *ending : {L"btn_close", L"btn_ok"}) {
    SCOPED_TRACE(std::string(ending, ending + std::wcslen(ending)));
    StoreOwnKeys();
    CHotKeyDlg dialog;
    const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
      drive.Click(L"btn_default");
      for (size_t i = 0; i < 6; ++i) {
        const std::pair<uint16_t, uint16_t> expected{kDefaultKeys[i], 0};
        EXPECT_EQ(Shown(drive, kHotKeys[i].control), expected) << i;
      }
      EXPECT_EQ(drive.Find(L"edt_buy_super")->GetWindowText(), L"3");  // points untouched
      drive.Click(ending);
    });
    const bool confirmed = std::wcscmp(ending, L"btn_ok") == 0;
    EXPECT_EQ(result, confirmed ? 1 : 2);
    // Only confirming writes a file to read back. After closing, the settings in memory are
    // checked, which must still be the pairs from StoreOwnKeys.
    if (confirmed) ReadBack();
    for (size_t i = 0; i < 6; ++i) {
      const std::pair<uint16_t, uint16_t> expected =
          confirmed ? std::pair<uint16_t, uint16_t>{kDefaultKeys[i], 0}
                    : std::pair<uint16_t, uint16_t>{static_cast<uint16_t>(0x70 + i), HOTKEYF_CONTROL | (i % 2)};
      EXPECT_EQ(Stored(kHotKeys[i].get), expected) << i;
    }
    // The points hold for both endings: the default button leaves them alone, and confirming saves
    // them as they were shown.
    EXPECT_EQ(Config()->GetBuySuperPoint(), 3);
    EXPECT_EQ(Config()->GetSellSuperPoint(), -2);
  }
}

TEST_F(HotKeyDialogTest, ConfirmStoresWhatIsShownAndSaves) {
  struct Case {
    const wchar_t *buy, *sell;
    // The first case takes both ends of the allowed range, 10 and -10. The second has blanks
    // around the 3, which are accepted and dropped.
    int buyStored, sellStored;
  } cases[] = {{L"10", L"-10", 10, -10}, {L" 3 ", L"0", 3, 0}};
  for (const Case &c : cases) {
    CHotKeyDlg dialog;
    const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
      // Ctrl+F5 taken from the keyboard by the cancel-all control.
      drive.Click(L"ky_cancel_all");
      // Control goes down before F5 and comes up after it, so F5 arrives with Control held and the
      // control takes the pair {VK_F5, HOTKEYF_CONTROL}.
      drive.Post(WM_KEYDOWN, VK_CONTROL, 1);
      drive.Post(WM_KEYDOWN, VK_F5, 1);
      drive.Post(WM_KEYUP, VK_F5, 1);
      drive.Post(WM_KEYUP, VK_CONTROL, 1);
      drive.Find(L"edt_buy_super")->SetWindowText(c.buy);
      drive.Find(L"edt_sell_super")->SetWindowText(c.sell);
      drive.Click(L"btn_ok");
    });
    EXPECT_EQ(result, 1);
    ReadBack();
    EXPECT_EQ(Config()->GetBuySuperPoint(), c.buyStored);
    EXPECT_EQ(Config()->GetSellSuperPoint(), c.sellStored);
    EXPECT_EQ(Stored(&CUserConfig::GetCancelAllKey), (std::pair<uint16_t, uint16_t>{VK_F5, HOTKEYF_CONTROL}));
    // Confirming also writes the keys nobody touched: the buy key is read back from the file with
    // its default value.
    EXPECT_EQ(Stored(&CUserConfig::GetBuyKey), (std::pair<uint16_t, uint16_t>{0x31, 0}));
  }
}

// The points price every super-price order: a field that holds no whole
// number within the spins' -10 to 10 is refused with the dialog's message,
// and nothing is stored (the keys neither).
TEST_F(HotKeyDialogTest, ConfirmRefusesPointsTheSpinsCannotReach) {
  std::vector<std::wstring> shown;
  // Runs for the message box that the refusal opens on top of the dialog. It notes the text and
  // ends the box, since the click on "btn_ok" could not finish while the box is open.
  m_nestedScript = [&shown](KitDriver &drive, SHostDialog &box) {
    shown.emplace_back(drive.Find(L"txt_msg")->GetWindowText().c_str());
    box.EndDialog(IDOK);
  };
  // Two cases lie just outside or beyond the range, the others hold no whole number: letters,
  // nothing, a digit followed by a letter, a fraction. The last has twenty digits, more than a
  // 64-bit integer can hold, and must be refused rather than wrap into the range.
  struct Case {
    const wchar_t *buy, *sell;
  } cases[] = {{L"15", L"0"}, {L"0", L"-11"}, {L"abc", L"0"}, {L"", L"0"}, {L"7x", L"0"}, {L"0", L"2.5"},
               {L"99999999999999999999", L"0"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(WideToAnsi(std::wstring(c.buy) + L" " + c.sell));
    shown.clear();
    CHotKeyDlg dialog;
    RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
      drive.Click(L"btn_default");
      drive.Find(L"edt_buy_super")->SetWindowText(c.buy);
      drive.Find(L"edt_sell_super")->SetWindowText(c.sell);
      drive.Click(L"btn_ok");
    });
    EXPECT_TRUE(m_stillOpen);
    // Comparing the whole list also checks that the message came exactly once per confirmation.
    EXPECT_EQ(shown, std::vector<std::wstring>{L"超价点数须为-10到10之间的整数"});
    // No file at all means that the keys were not saved ahead of the check on the points.
    EXPECT_FALSE(SettingsFileExists());
    EXPECT_EQ(Config()->GetBuySuperPoint(), 0);
    EXPECT_EQ(Config()->GetSellSuperPoint(), 0);
  }
}

// The points are typed as the spin beside them steps them: with a sign.
TEST_F(HotKeyDialogTest, SuperPointsAreTypedWithTheirSign) {
  CHotKeyDlg dialog;
  const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
    for (const wchar_t *name : {L"edt_buy_super", L"edt_sell_super"}) {
      // The click gives the field the focus, and selecting everything makes the typed minus sign
      // replace the old text instead of joining it.
      drive.Click(name);
      drive.Char(1);  // Ctrl+A
      drive.Char(L'-');
      // The fifth letter of the name tells the fields apart: 'b' in "edt_buy_super" types 4, 's'
      // in "edt_sell_super" types 7, giving -4 and -7.
      drive.Char(name[4] == L'b' ? L'4' : L'7');
    }
    EXPECT_EQ(drive.Find(L"edt_buy_super")->GetWindowText(), L"-4");
    drive.Click(L"btn_ok");
  });
  EXPECT_EQ(result, 1);
  ReadBack();
  EXPECT_EQ(Config()->GetBuySuperPoint(), -4);
  EXPECT_EQ(Config()->GetSellSuperPoint(), -7);
}

TEST_F(HotKeyDialogTest, ConfirmWhileLoggedOutStoresNothingAndStaysOpen) {
  // Overrides the logged-in state from SetUp. The points typed below are valid, so the login state
  // is the only reason left for not storing them.
  CUserInfo::GetInstance()->SetLoginState(0);
  CHotKeyDlg dialog;
  RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
    drive.Click(L"btn_default");
    drive.Find(L"edt_buy_super")->SetWindowText(L"9");
    drive.Click(L"btn_ok");
  });
  EXPECT_TRUE(m_stillOpen);
  EXPECT_FALSE(SettingsFileExists());
  EXPECT_EQ(Config()->GetBuySuperPoint(), 0);
}

TEST_F(HotKeyDialogTest, LooksLikeItsReferencePicture) {
  CHotKeyDlg dialog;
  RunModal(dialog, [&](KitDriver &, SHostDialog &shown) {
    ExpectLooksLikeReference(shown, "hot_keys");
    shown.EndDialog(IDCANCEL);
  });
}

// ---- currency

class CurrencyDialogTest : public SettingsDialogTest {
 protected:
  // Walks the children of the container in sibling order, which the tests compare with the order
  // the currencies were added in. The pointers belong to the dialog's windows, so use them only
  // inside the script of the running dialog.
  static std::vector<SWindow *> Radios(KitDriver &drive) {
    std::vector<SWindow *> radios;
    for (SWindow *w = drive.Find(L"src_currency")->GetWindow(SOUI::GSW_FIRSTCHILD); w;
         w = w->GetWindow(SOUI::GSW_NEXTSIBLING))
      radios.push_back(w);
    return radios;
  }
};

TEST_F(CurrencyDialogTest, OneRadioPerCurrencyAndConfirmStoresTheChosenOne) {
  // Stored in lower case on purpose of the check below: the radio is matched without regard to
  // case, and the confirmed name is stored as the list spells it.
  Config()->SetCurrency(L"jb");
  for (const wchar_t *name : {L"USD", L"JB", L"HKD"}) CCurrencyRates::GetInstance()->Add(name, 1.5);
  CCurrencyDlg dialog;
  const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
    const std::vector<SWindow *> radios = Radios(drive);
    // An ASSERT in the script leaves only the lambda, but that is enough to keep the indexing
    // below within the list.
    ASSERT_EQ(radios.size(), 3u);
    const wchar_t *names[] = {L"USD", L"JB", L"HKD"};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NE(SOUI::sobj_cast<SOUI::SRadioBox>(radios[i]), nullptr);
      EXPECT_STREQ(radios[i]->GetName(), names[i]);
      EXPECT_EQ(radios[i]->GetWindowText(), names[i]);
      EXPECT_EQ(radios[i]->IsChecked() != FALSE, i == 1) << i;  // "jb" checks "JB"
      if (i > 0) {
        // Each radio starts strictly below the end of the one before, so they neither overlap nor
        // share a row.
        EXPECT_GT(radios[i]->GetWindowRect().top, radios[i - 1]->GetWindowRect().bottom);
      }
    }
    // Choosing the third radio must also clear the second: the radios act as one group.
    drive.ClickAt(radios[2]->GetWindowRect().CenterPoint());
    EXPECT_TRUE(radios[2]->IsChecked());
    EXPECT_FALSE(radios[1]->IsChecked());
    drive.Click(L"btn_ok");
  });
  EXPECT_EQ(result, 1);
  ReadBack();
  EXPECT_STREQ(Config()->GetCurrency(), L"HKD");
}

TEST_F(CurrencyDialogTest, ANameWithMarkupCharactersIsOneRadioOfExactlyThatName) {
  // Ampersand, angle brackets, quotes and slash all have a meaning in XML. Placed unescaped in
  // layout text, such a name would break the layout or yield other elements; it must also survive
  // the way through the settings file.
  const wchar_t kName[] = L"A&B<\"C\"/>";
  CCurrencyRates::GetInstance()->Add(kName, 1);
  CCurrencyDlg dialog;
  RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
    const std::vector<SWindow *> radios = Radios(drive);
    ASSERT_EQ(radios.size(), 1u);
    EXPECT_STREQ(radios[0]->GetName(), kName);
    EXPECT_EQ(radios[0]->GetWindowText(), kName);
    drive.ClickAt(radios[0]->GetWindowRect().CenterPoint());
    drive.Click(L"btn_ok");
  });
  ReadBack();
  EXPECT_STREQ(Config()->GetCurrency(), kName);
}

TEST_F(CurrencyDialogTest, NothingToChooseOrLoggedOutStoresNothing) {
  // Logged in without currencies: ends with 1, no file.
  CCurrencyDlg empty;
  // With no radio to choose, confirming still ends the dialog with the confirmed result, but
  // writes nothing.
  EXPECT_EQ(RunModal(empty,
                     [&](KitDriver &drive, SHostDialog &) {
                       EXPECT_TRUE(Radios(drive).empty());
                       drive.Click(L"btn_ok");
                     }),
            1);
  EXPECT_FALSE(SettingsFileExists());
  // Logged out: "确认" does nothing, the close button ends it.
  CUserInfo::GetInstance()->SetLoginState(0);
  CCurrencyRates::GetInstance()->Add(L"USD", 7);
  CCurrencyDlg loggedOut;
  RunModal(loggedOut, [&](KitDriver &drive, SHostDialog &) {
    // A currency is chosen before confirming, so the missing login is what keeps the dialog open
    // and the setting unchanged.
    drive.ClickAt(Radios(drive)[0]->GetWindowRect().CenterPoint());
    drive.Click(L"btn_ok");
  });
  EXPECT_TRUE(m_stillOpen);
  CCurrencyDlg closed;
  EXPECT_EQ(RunModal(closed, [&](KitDriver &drive, SHostDialog &) { drive.Click(L"btn_close"); }), 2);
  EXPECT_FALSE(SettingsFileExists());
  // The currency was never set in this test, so this is the default, not the USD clicked above.
  EXPECT_STREQ(Config()->GetCurrency(), L"JB");
}

TEST_F(CurrencyDialogTest, LooksLikeItsReferencePicture) {
  for (const wchar_t *name : {L"USD", L"JB", L"HKD"}) CCurrencyRates::GetInstance()->Add(name, 1);
  CCurrencyDlg dialog;
  RunModal(dialog, [&](KitDriver &, SHostDialog &shown) {
    ExpectLooksLikeReference(shown, "currency");
    shown.EndDialog(IDCANCEL);
  });
}

// ---- about

TEST_F(DialogTest, TheAboutBoxShowsTheTitleAndThisProgramsVersion) {
  // The product title from the start-up configuration; the version from
  // this test program, which carries "3.1.4.15" (CMakeLists.txt).
  ScratchFolder program("norvik-about");
  // The configuration is written in its sealed form, which Load expects, into the folder that
  // stands in for the installation.
  WriteBytes(program.File("Config.json"),
             SealLayers(Utf8ToAnsi(R"({"description":"期货交易终端","web.address":"http://127.0.0.1:1",)"
                                   R"("flag":0,"etype":0,"ptype":0,"brokerid":""})"),
                        false));
  // The link to the running test program, under the product's file name, puts a real executable
  // with a known version beside the configuration. The target is resolved first, so the link holds
  // the program's actual path.
  std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe"), program.File("Norvik"));
  // Has to come before Load, which looks for the configuration beside the program file.
  OverrideProgramFilePath(program.WidePath() + L"Norvik");
  CConfiguration *config = CConfiguration::GetInstance();
  ASSERT_EQ(config->Load(), 1);
  OverrideProgramFilePath(L"");
  // Checked before any dialog opens, so a wrong version in the box below points at the dialog and
  // not at the configuration.
  ASSERT_STREQ(config->GetFileVersion(), L"3.1.4.15");
  const std::wstring description = L"期货交易终端";
  // The button's id and the result the dialog ends with: 1 for IDOK, 2 for IDCANCEL.
  const std::pair<int, INT_PTR> endings[] = {{IDOK, 1}, {IDCANCEL, 2}};
  for (const auto &[id, expected] : endings) {
    CAboutDlg dialog;
    const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
      EXPECT_EQ(shown.GetWindowRect().Size(), SOUI::CSize(400, 240));
      EXPECT_EQ(drive.Find(L"txt_title")->GetWindowText(), (L"关于" + description).c_str());
      EXPECT_EQ(drive.Find(L"txt_name")->GetWindowText(), description.c_str());
      EXPECT_EQ(drive.Find(L"txt_version")->GetWindowText(), L"3.1.4.15");
      if (id == IDOK) ExpectLooksLikeReference(shown, "about");
      // The buttons are found by id, not by name as elsewhere, so one script serves both endings.
      drive.ClickAt(shown.FindChildByID(id)->GetWindowRect().CenterPoint());
    });
    EXPECT_EQ(result, expected);
  }
}

}  // namespace
