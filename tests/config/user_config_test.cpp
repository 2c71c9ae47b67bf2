/*
 * Checks how the user settings object keeps an account's settings in a Config.json inside that
 * account's folder. Load remembers the folder, returns the stored settings to their defaults and
 * then takes over what the file validly holds; Save writes to the remembered folder. SetDefaults
 * forgets the folder again, so a Save needs a Load before it. The tests share one object, which is
 * why the fixture resets it on both sides of each test.
 */
#include "Utils/UserConfig.h"

#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Utils/Encoding.h"
#include "config/config_files.h"
#include "support/thread_rules.h"

namespace {

// Every time in these cases is local time of a fixed zone without daylight
// saving.
class UserConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sign in this notation counts westward, so CST-8 is eight hours ahead of UTC. Time 0 is
    // therefore saved as 1970-01-01 08:00:00.
    setenv("TZ", "CST-8", 1);
    tzset();
    config()->SetDefaults();
    m_account = m_folder.Path() + "8001";
    // Save does not make a missing folder, so the account's folder must be there beforehand.
    ASSERT_EQ(mkdir(m_account.c_str(), 0755), 0);
  }
  void TearDown() override { config()->SetDefaults(); }

  static CUserConfig *config() { return CUserConfig::GetInstance(); }
  std::string SettingsFile() const { return m_account + "/Config.json"; }
  void WriteSettings(const std::string &utf8Json) { WriteBytes(SettingsFile(), Utf8ToAnsi(utf8Json)); }
  // Gives 1 when the file held a JSON object, even one with unusable members, and 0 otherwise.
  int Load() { return config()->Load(Utf8ToWide(m_account)); }

  ScratchFolder m_folder;
  std::string m_account;
};

void ExpectKey(void (CUserConfig::*getter)(uint16_t &, uint16_t &) const, uint16_t key, uint16_t modifiers) {
  // No test expects 0xFFFF, so a getter that leaves one of its two arguments unset is noticed.
  uint16_t gotKey = 0xFFFF, gotModifiers = 0xFFFF;
  (CUserConfig::GetInstance()->*getter)(gotKey, gotModifiers);
  EXPECT_EQ(gotKey, key);
  EXPECT_EQ(gotModifiers, modifiers);
}

void ExpectDefaults() {
  // Streamline is not looked at here, because Load leaves it alone and the tests that call this
  // after a Load would otherwise depend on it.
  CUserConfig *c = CUserConfig::GetInstance();
  EXPECT_TRUE(c->GetOrderVerify());
  EXPECT_FALSE(c->GetCustomize());
  EXPECT_TRUE(c->GetOrderTip());
  EXPECT_FALSE(c->GetLimitPrice());
  EXPECT_EQ(c->GetOrderType(), 0);
  EXPECT_STREQ(c->GetDealVoice(), L"");
  EXPECT_STREQ(c->GetCurrency(), L"JB");
  EXPECT_EQ(c->GetRiskDisclosureTime(), 0);
  ExpectKey(&CUserConfig::GetBuyKey, 0x31, 0);
  ExpectKey(&CUserConfig::GetSellKey, 0x33, 0);
  ExpectKey(&CUserConfig::GetBuySuperKey, 0x34, 0);
  ExpectKey(&CUserConfig::GetSellSuperKey, 0x36, 0);
  ExpectKey(&CUserConfig::GetCancelAllKey, 0x6E, 0);
  ExpectKey(&CUserConfig::GetCancelLastKey, 0x0D, 0);
  EXPECT_EQ(c->GetBuySuperPoint(), 0);
  EXPECT_EQ(c->GetSellSuperPoint(), 0);
  EXPECT_TRUE(c->GetAvailableField());
  EXPECT_TRUE(c->GetEquityField());
  EXPECT_TRUE(c->GetMarkcloseprofitField());
  EXPECT_TRUE(c->GetFeeField());
  EXPECT_TRUE(c->GetFloatprofitField());
  EXPECT_FALSE(c->GetMarkfloatprofitField());
  EXPECT_TRUE(c->GetOccupydepositField());
  EXPECT_FALSE(c->GetFrozendepositField());
  EXPECT_TRUE(c->GetRiskField());
  EXPECT_FALSE(c->GetCurrencyField());
}

// Changes every stored setting away from its default.
void ChangeEverything() {
  // The six key codes all differ, so two keys exchanged between saving and loading would show in
  // the file comparison. A new stored setting has to be added both here and in ExpectDefaults, or
  // the round-trip and new-account tests will not cover it.
  CUserConfig *c = CUserConfig::GetInstance();
  c->SetOrderVerify(false);
  c->SetCustomize(true);
  c->SetOrderTip(false);
  c->SetLimitPrice(true);
  c->SetOrderType(1);
  c->SetDealVoice(L"C:/声音/fill.wav");
  c->SetCurrency(L"USD");
  c->SetRiskDisclosureTime(1614805567);
  c->SetBuyKey(0x41, 2);
  c->SetSellKey(0x42, 4);
  c->SetBuySuperKey(0x43, 1);
  c->SetSellSuperKey(0x44, 1);
  c->SetCancelAllKey(0x45, 3);
  c->SetCancelLastKey(0x46, 6);
  c->SetBuySuperPoint(3);
  c->SetSellSuperPoint(-2);
  c->SetAvailableField(false);
  c->SetEquityField(false);
  c->SetMarkcloseprofitField(false);
  c->SetFeeField(false);
  c->SetFloatprofitField(false);
  c->SetMarkfloatprofitField(true);
  c->SetOccupydepositField(false);
  c->SetFrozendepositField(true);
  c->SetRiskField(false);
  c->SetCurrencyField(true);
}

}  // namespace

TEST(UserConfigThreadRulesDeathTest, AWorkerThreadStopsAtTheCheck) {
  // Merely fetching the object on another thread is enough to stop, before any setting is touched.
  ExpectStopsOffUiThread([] { CUserConfig::GetInstance(); });
}

TEST_F(UserConfigTest, StartsWithTheDefaults) {
  ExpectDefaults();
  EXPECT_FALSE(config()->GetStreamline());
  EXPECT_EQ(config()->GetBuyKeyDefault(), 0x31);
  EXPECT_EQ(config()->GetSellKeyDefault(), 0x33);
  EXPECT_EQ(config()->GetBuySuperKeyDefault(), 0x34);
  EXPECT_EQ(config()->GetSellSuperKeyDefault(), 0x36);
  EXPECT_EQ(config()->GetCancelAllKeyDefault(), 0x6E);
  EXPECT_EQ(config()->GetCancelLastKeyDefault(), 0x0D);
}

TEST_F(UserConfigTest, DefaultsSaveAsOneSortedCompactLine) {
  // There is no file yet, hence the 0, but the call is still needed to tell Save which folder to
  // use.
  ASSERT_EQ(Load(), 0);
  ASSERT_EQ(config()->Save(), 1);
  // The comparison is byte for byte: names in alphabetical order, no blanks and no line break at
  // the end. Keys appear in decimal, so 0x31 is 49 and 0x6E is 110.
  EXPECT_EQ(ReadBytes(SettingsFile()),
            R"({"buyckey":0,"buykey":49,"buysuperckey":0,"buysuperkey":52,"buysuperpoint":0,)"
            R"("cancelallckey":0,"cancelallkey":110,"cancellastckey":0,"cancellastkey":13,)"
            R"("currency":"JB","customize":false,"dealvoice":"",)"
            R"("fund":{"available_field":true,"currency_field":false,"equity_field":true,"fee_field":true,)"
            R"("floatprofit_field":true,"frozendeposit_field":false,"markcloseprofit_field":true,)"
            R"("markfloatprofit_field":false,"occupydeposit_field":true,"risk_field":true},)"
            R"("limitprice":false,"ordertip":true,"ordertype":0,"orderverify":true,)"
            R"("riskdisclosurebook":"1970-01-01 08:00:00","sellckey":0,"sellkey":51,)"
            R"("sellsuperckey":0,"sellsuperkey":54,"sellsuperpoint":0})");
}

// The settings say how the account trades: the owner's alone, also when an
// earlier run left the file open to others.
TEST_F(UserConfigTest, TheSettingsFileIsTheOwnersAlone) {
  ASSERT_EQ(Load(), 0);
  for (bool existedOpen : {false, true}) {
    SCOPED_TRACE(existedOpen);
    // The first pass makes the file, so only the second has one to open to others. Save must
    // narrow it again and not just choose the mode when creating it.
    if (existedOpen) {
      ASSERT_EQ(chmod(SettingsFile().c_str(), 0644), 0);
    }
    ASSERT_EQ(config()->Save(), 1);
    struct stat info {};
    ASSERT_EQ(stat(SettingsFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
}

TEST_F(UserConfigTest, EverySettingRoundTripsInTheSystemCodePage) {
  ASSERT_EQ(Load(), 0);
  ChangeEverything();
  // Switched on so that the search for its name in the file means something.
  config()->SetStreamline(true);
  int64_t accepted = config()->GetRiskDisclosureTime();
  ASSERT_EQ(config()->Save(), 1);
  std::string file = ReadBytes(SettingsFile());
  EXPECT_NE(file.find(Utf8ToAnsi("声音")), std::string::npos);
  EXPECT_EQ(file.find("streamline"), std::string::npos);

  // Wipes the values in memory, so whatever is found after the Load came from the file.
  config()->SetDefaults();
  ASSERT_EQ(Load(), 1);
  ASSERT_EQ(config()->Save(), 1);
  // Comparing a second save with the first covers all stored settings at once; the getters below
  // then show that the values themselves are right.
  EXPECT_EQ(ReadBytes(SettingsFile()), file);
  EXPECT_STREQ(config()->GetDealVoice(), L"C:/声音/fill.wav");
  EXPECT_EQ(config()->GetRiskDisclosureTime(), accepted);
  ExpectKey(&CUserConfig::GetCancelLastKey, 0x46, 6);
  EXPECT_EQ(config()->GetSellSuperPoint(), -2);
  EXPECT_TRUE(config()->GetCurrencyField());
}

TEST_F(UserConfigTest, OnlyTheOrderTypeLoadsFromAFileHoldingOnlyIt) {
  WriteSettings(R"({"ordertype":2})");
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(config()->GetOrderType(), 2);
  // The one setting the file changed is put back, so that ExpectDefaults can check all the others.
  config()->SetOrderType(0);
  ExpectDefaults();
}

TEST_F(UserConfigTest, ANewAccountStartsFromTheDefaults) {
  // Stands for the settings of the account used before; none of them may reach the next one,
  // whether it has a file or, as in the second half, has none.
  ChangeEverything();
  WriteSettings(R"({"ordertype":2})");
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(config()->GetOrderType(), 2);
  config()->SetOrderType(0);
  ExpectDefaults();

  ChangeEverything();
  std::remove(SettingsFile().c_str());
  EXPECT_EQ(Load(), 0);
  ExpectDefaults();
}

TEST_F(UserConfigTest, RiskDisclosureTimeIsLocalTime) {
  WriteSettings(R"({"riskdisclosurebook":"2021-03-04 05:06:07"})");
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(config()->GetRiskDisclosureTime(), 1614805567);  // 2021-03-03 21:06:07 UTC
  ASSERT_EQ(config()->Save(), 1);
  EXPECT_NE(ReadBytes(SettingsFile()).find(R"("riskdisclosurebook":"2021-03-04 05:06:07")"), std::string::npos);
}

TEST_F(UserConfigTest, InvalidRiskDisclosureTextsAreIgnored) {
  // In turn a month 13, a year before 1900, an hour 24, no date at all, a minute 60, and a date
  // without its day.
  for (const char *text : {"2021-13-04 05:06:07", "1899-12-31 00:00:00", "2021-03-04 24:00:00", "yesterday",
                           "2021-03-04 05:60:00", "2021-03"}) {
    SCOPED_TRACE(text);
    // The order type 1 differs from the default 0, which shows that a bad time spoils only itself
    // and not the rest of the file.
    WriteSettings(std::string(R"({"ordertype":1,"riskdisclosurebook":")") + text + "\"}");
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(config()->GetRiskDisclosureTime(), 0);
    EXPECT_EQ(config()->GetOrderType(), 1);
  }
  WriteSettings(R"({"riskdisclosurebook":"2021-03-04"})");  // missing parts are 0
  ASSERT_EQ(Load(), 1);
  // Midnight of that day in local time: 1614805567 less the 18367 seconds of 05:06:07.
  EXPECT_EQ(config()->GetRiskDisclosureTime(), 1614787200);
}

TEST_F(UserConfigTest, WrongTypesAreSkippedAndLoadingGoesOn) {
  // The keys -1 and 70000 do not fit 16 bits and are skipped, while 2.0 counts as the whole number
  // 2. A key and its modifiers load separately, so sellckey gives 4 although sellkey is refused.
  // Valid members among the wrong ones, such as risk_field and ordertip, must still arrive.
  WriteSettings(R"({"orderverify":0,"ordertype":"2","buykey":-1,"sellkey":70000,"currency":5,)"
                R"("dealvoice":null,"riskdisclosurebook":12,"buysuperpoint":2.0,"fund":{"fee_field":"no",)"
                R"("risk_field":false},"ordertip":false,"sellckey":4})");
  ASSERT_EQ(Load(), 1);
  EXPECT_TRUE(config()->GetOrderVerify());
  EXPECT_EQ(config()->GetOrderType(), 0);
  ExpectKey(&CUserConfig::GetBuyKey, 0x31, 0);
  ExpectKey(&CUserConfig::GetSellKey, 0x33, 4);
  EXPECT_STREQ(config()->GetCurrency(), L"JB");
  EXPECT_EQ(config()->GetBuySuperPoint(), 2);
  EXPECT_TRUE(config()->GetFeeField());
  EXPECT_FALSE(config()->GetRiskField());
  EXPECT_FALSE(config()->GetOrderTip());

  // A fund of the wrong kind is passed over as a whole and its fields stay at their defaults.
  WriteSettings(R"({"ordertype":1,"fund":[true]})");
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(config()->GetOrderType(), 1);
  EXPECT_TRUE(config()->GetAvailableField());
}

TEST_F(UserConfigTest, FilesThatAreNotAnObjectLoadNothing) {
  // The last text breaks off after a readable order type, which must not be taken over.
  for (const char *content : {"", "not json", "[1,2]", "\"text\"", "{\"ordertype\":2"}) {
    SCOPED_TRACE(content);
    WriteSettings(content);
    // A value other than the default, so that the 0 below proves a failed Load resets the settings
    // too.
    config()->SetOrderType(1);
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(config()->GetOrderType(), 0);
  }
}

TEST_F(UserConfigTest, StreamlineIsNeverStoredAndOutlivesALogin) {
  config()->SetStreamline(true);
  ASSERT_EQ(Load(), 0);
  // Load resets the stored settings but not this one; only SetDefaults below switches it off.
  EXPECT_TRUE(config()->GetStreamline());
  config()->SetDefaults();
  EXPECT_FALSE(config()->GetStreamline());
}

TEST_F(UserConfigTest, AfterLeavingTradingSaveWritesNothing) {
  ASSERT_EQ(Load(), 0);
  config()->SetDefaults();
  // The change is made after the folder was forgotten, so there is something to save but nowhere
  // to put it.
  config()->SetOrderType(2);
  EXPECT_EQ(config()->Save(), 0);
  EXPECT_FALSE(FileExists(SettingsFile()));
  // Looks in the working directory, where a bare file name without its folder would end up.
  EXPECT_FALSE(FileExists("Config.json"));
}

TEST_F(UserConfigTest, SaveIntoAMissingFolderFails) {
  // The 0 only says that no settings were read; the folder is remembered although it does not
  // exist, so it is the writing in Save that fails.
  ASSERT_EQ(config()->Load(m_folder.WidePath() + L"gone"), 0);
  config()->SetOrderType(2);
  EXPECT_EQ(config()->Save(), 0);
  // A failed Save leaves the settings in memory as they were.
  EXPECT_EQ(config()->GetOrderType(), 2);
}
