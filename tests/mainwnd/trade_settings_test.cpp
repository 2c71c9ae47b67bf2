// The trade settings page as the main window runs it: each radio's setting
// saved at once to the account's settings file, the streamlined layout that
// only resizes the window, and the fill sound with its file dialog.
#include "mainwnd/trade_session_fixture.h"

#include <nlohmann/json.hpp>
#include <soui/controls/SSplitWnd.h>
#include <win32/process.h>
#include <win32/sound.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class TradeSettingsTest : public TradeSessionFixture {
 protected:
  void SetUp() override {
    TradeSessionFixture::SetUp();
    OpenMainWindow();
    win32::SetLaunchRecorder([this](const win32::LaunchRequest &request) { m_launched.push_back(request); });
  }
  void TearDown() override {
    win32::SetLaunchRecorder(nullptr);
    TradeSessionFixture::TearDown();
  }

  nlohmann::json SavedSettings() { return nlohmann::json::parse(ReadBytes(SettingsFile()), nullptr, false); }
  // The one sound played since the last look: its name and flags.
  std::pair<std::wstring, DWORD> TakeSound() {
    std::vector<win32::LaunchRequest> launched;
    launched.swap(m_launched);
    EXPECT_EQ(launched.size(), 1u);
    if (launched.empty()) return {};
    EXPECT_EQ(launched[0].function, L"PlaySoundW");
    return {launched[0].target, launched[0].flags};
  }
  // Answers the file dialog by choosing `path`, or cancels it when empty.
  void AnswerFileDialog(const std::string &path) {
    m_boxes.AnswerDialogs([path](SOUI::SHostDialog *dialog) {
      if (path.empty()) return static_cast<int>(IDCANCEL);
      dialog->FindChildByName(L"fd_name")->SetWindowText(AnsiToWide(path).c_str());
      dialog->FindChildByName(L"fd_ok")->FireCommand();
      return static_cast<int>(IDOK);
    });
  }

  std::vector<win32::LaunchRequest> m_launched;
};

TEST_F(TradeSettingsTest, PageStartsWithTheLayoutsSelections) {
  // Before any trade login has applied the account's settings.
  struct Row {
    const wchar_t *radio;
    bool checked;
  };
  const Row rows[] = {
      {L"rdo_orderconfirm_yes", true},   {L"rdo_orderconfirm_no", false}, {L"rdo_customcontract_yes", true},
      {L"rdo_customcontract_no", false}, {L"rdo_streamline_yes", true},   {L"rdo_streamline_no", false},
      {L"rdo_ordertip_yes", true},       {L"rdo_ordertip_no", false},     {L"rdo_fixedprice", false},
      {L"rdo_marketprice", true},        {L"rdo_quick", true},            {L"rdo_three", false},
      {L"rdo_tradition", false},
  };
  for (const Row &row : rows) {
    SOUI::SWindow *radio = Find(row.radio);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->IsChecked() != FALSE, row.checked) << WideToUtf8(row.radio);
  }
  EXPECT_EQ(std::wstring(Find(L"btn_changevoice")->GetWindowText().c_str()), L"更换文件");
  EXPECT_EQ(std::wstring(Find(L"btn_playvoice")->GetWindowText().c_str()), L"播放");
  // The fill sound's one radio sits beside its buttons, checked.
  SOUI::SWindow *systemSound = Find(L"btn_changevoice")->GetWindow(SOUI::GSW_PREVSIBLING);
  ASSERT_NE(systemSound, nullptr);
  EXPECT_EQ(std::wstring(systemSound->GetWindowText().c_str()), L"系统提示音");
  EXPECT_TRUE(systemSound->IsChecked());
}

TEST_F(TradeSettingsTest, EachRadioSavesItsSettingAtOnce) {
  struct Row {
    const wchar_t *radio;
    const char *key;
    nlohmann::json value;
  };
  const Row rows[] = {
      {L"rdo_orderconfirm_no", "orderverify", false}, {L"rdo_orderconfirm_yes", "orderverify", true},
      {L"rdo_customcontract_no", "customize", false}, {L"rdo_customcontract_yes", "customize", true},
      {L"rdo_ordertip_no", "ordertip", false},        {L"rdo_ordertip_yes", "ordertip", true},
      {L"rdo_fixedprice", "limitprice", true},        {L"rdo_marketprice", "limitprice", false},
      {L"rdo_three", "ordertype", 1},                 {L"rdo_tradition", "ordertype", 2},
      {L"rdo_quick", "ordertype", 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.key);
    std::filesystem::remove(SettingsFile());
    Find(row.radio)->FireCommand();
    const nlohmann::json saved = SavedSettings();
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved[row.key], row.value);
  }
  // Any radio other than the quick and three-key ones stands for the
  // traditional board.
  SOUI::EventCmd other(Find(L"rdo_jy"));
  m_window->OnBoardTypeRadio(&other);
  EXPECT_EQ(CUserConfig::GetInstance()->GetOrderType(), 2);
  EXPECT_EQ(SavedSettings()["ordertype"], 2);
}

TEST_F(TradeSettingsTest, StreamlinedLayoutResizesTheWindowAndIsNeverSaved) {
  auto *split = static_cast<SOUI::SSplitWnd *>(Find(L"spr_main"));
  const SOUI::CRect initial = m_window->GetInitRect();
  const int chartHeight = split->GetPane(0)->GetWindowRect().Height();
  ASSERT_GT(chartHeight, 0);
  std::filesystem::remove(SettingsFile());

  m_window->SendMaximize();
  ASSERT_TRUE(m_window->IsZoomed());
  Find(L"rdo_streamline_yes")->FireCommand();
  EXPECT_FALSE(m_window->IsZoomed());
  EXPECT_TRUE(CUserConfig::GetInstance()->GetStreamline());
  EXPECT_FALSE(split->IsPaneVisible(0));
  EXPECT_EQ(m_window->GetWindowRect(),
            SOUI::CRect(initial.left, initial.top, initial.right, initial.bottom - chartHeight));

  Find(L"rdo_streamline_no")->FireCommand();
  EXPECT_FALSE(CUserConfig::GetInstance()->GetStreamline());
  EXPECT_TRUE(split->IsPaneVisible(0));
  EXPECT_EQ(m_window->GetWindowRect(), initial);
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

TEST_F(TradeSettingsTest, FillSoundPlaysTheUsersFileOrTheSystemSound) {
  const DWORD async = SND_ASYNC;
  // No file chosen.
  Find(L"btn_playvoice")->FireCommand();
  EXPECT_EQ(TakeSound(), std::make_pair(std::wstring(L"SystemStart"), SND_ALIAS | async));

  // A file chosen in the dialog plays as a file; a fill push plays it too.
  const std::string wav = m_account.Path() + "fill.wav";
  WriteBytes(wav, "RIFF");
  AnswerFileDialog(wav);
  Find(L"btn_changevoice")->FireCommand();
  EXPECT_EQ(SavedSettings()["dealvoice"], wav);
  Find(L"btn_playvoice")->FireCommand();
  EXPECT_EQ(TakeSound(), std::make_pair(AnsiToWide(wav), SND_FILENAME | async));
  FireEvent(new EventTradeUpdate(nullptr));
  EXPECT_EQ(TakeSound(), std::make_pair(AnsiToWide(wav), SND_FILENAME | async));

  // A cancelled dialog keeps the file, and still saves the settings.
  std::filesystem::remove(SettingsFile());
  AnswerFileDialog("");
  Find(L"btn_changevoice")->FireCommand();
  EXPECT_EQ(SavedSettings()["dealvoice"], wav);

  // The file gone: the system sound again.
  std::filesystem::remove(wav);
  Find(L"btn_playvoice")->FireCommand();
  EXPECT_EQ(TakeSound(), std::make_pair(std::wstring(L"SystemStart"), SND_ALIAS | async));
}

}  // namespace
