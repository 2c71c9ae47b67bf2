/*
 * Exercises the process-wide account record and the Account.json it writes, then the process-wide
 * table of currency rates. The file tests run in a fixture that moves the program folder into a
 * scratch folder; they save through the record and read back with ReadAccountFile, so writer and
 * reader are checked against each other. Texts in the form of the earlier writer are built here
 * from CipherOf and given to the same reader. The record, the rates and the user configuration
 * outlive a test, so the tests that change them empty them or restore their defaults before they
 * end.
 */
#include "Utils/UserInfo.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Utils/Configuration.h"
#include "Utils/CurrencyRates.h"
#include "Utils/Encoding.h"
#include "Utils/ProgramPath.h"
#include "Utils/SavedLogin.h"
#include "Utils/StoredCipherText.h"
#include "Utils/UserConfig.h"
#include "config/config_files.h"

namespace {

// Puts the program (and so the user folder) into a private folder and gives
// the record a logged-in account whose folder exists.
class AccountFileTest : public ::testing::Test {
 protected:
  // The path is replaced first because Load derives the folders from it. UseAccount comes last
  // because Reset would empty the account again.
  void SetUp() override {
    OverrideProgramFilePath(m_folder.WidePath() + L"Norvik");
    CConfiguration::GetInstance()->Load();  // no Config.json: only the folders
    CUserInfo::GetInstance()->Reset();
    UseAccount(L"8001");
  }
  // Empties the shared record and drops the path into this test's folder, so neither outlives the
  // test.
  void TearDown() override {
    CUserInfo::GetInstance()->Reset();
    OverrideProgramFilePath(L"");
  }

  // Keeps the record and the folder the test looks into on the same account; a test may call it
  // again to switch both. mkdir makes only the last level, so the User folder has to exist by
  // then.
  void UseAccount(const std::wstring &account) {
    CUserInfo::GetInstance()->SetAccount(account);
    m_accountFolder = m_folder.Path() + "User/" + WideToUtf8(account);
    mkdir(m_accountFolder.c_str(), 0755);
  }
  std::string AccountFile() const { return m_accountFolder + "/Account.json"; }
  // A failed read is recorded but does not stop the test; the caller then compares a default
  // login.
  CSavedLogin ReadBack() {
    CSavedLogin login;
    EXPECT_TRUE(ReadAccountFile(Utf8ToWide(m_accountFolder), login));
    return login;
  }

  ScratchFolder m_folder;
  // UTF-8, without a closing slash. Calling SetAccount directly leaves it at the previous account.
  std::string m_accountFolder;
};

// The stored text as the earlier writer made it: the first 2048 digits of the
// ciphertext read as one number, leading zero bytes without digits.
std::string EarlierStoredText(const std::wstring &password) {
  std::string cipher = CipherOf(WideToUtf8(password), 2048);
  // Room for 2048 digits, which cover the first 1024 bytes, and a closing NUL.
  std::string hex(2049, '\0');
  BytesToHex(reinterpret_cast<const unsigned char *>(cipher.data()), 2048, hex.data());
  // Going through c_str() cuts the text at the first NUL, so dropped zero bytes give a shorter
  // text and not one padded with NULs.
  return std::string(hex.c_str());
}

// A password whose ciphertext begins with a zero byte.
std::wstring PasswordWithZeroFirstCipherByte() {
  // About one ciphertext in 256 starts with a zero byte, so a hit is expected within some hundred
  // tries; the limit only keeps the loop finite. Callers assert that the result is not empty.
  for (int i = 0; i < 100000; ++i) {
    std::wstring password = L"pw" + std::to_wstring(i);
    if (CipherOf(WideToUtf8(password), 2048)[0] == '\0') return password;
  }
  return L"";
}

}  // namespace

TEST(UserInfoTest, ResetEmptiesEverything) {
  CUserInfo *info = CUserInfo::GetInstance();
  info->SetLoginState(2);
  // Larger than 32 bits can hold, so a narrowed id would show.
  info->SetUserId(1234567890123LL);
  info->SetAccount(L"a");
  info->SetPassword(L"p");
  info->SetNick(L"n");
  info->SetRemark(L"r");
  info->SetToken(L"t");
  info->SetBrokerId(L"b");
  info->SetEquity(10);
  info->SetRisk(50);
  info->SetFee(1.5);
  EXPECT_EQ(info->GetUserId(), 1234567890123LL);
  info->Reset();
  EXPECT_EQ(info->GetLoginState(), 0);
  EXPECT_EQ(info->GetUserId(), 0);
  // These getters return character pointers, so their contents are compared; the token is a string
  // object and is compared separately below.
  for (const wchar_t *text : {info->GetAccount(), info->GetPassword(), info->GetNick(), info->GetRemark(),
                              info->GetBrokerId()}) {
    EXPECT_STREQ(text, L"");
  }
  EXPECT_EQ(info->GetToken(), L"");
  EXPECT_EQ(info->GetEquity(), 0);
  EXPECT_EQ(info->GetRisk(), 0);
  EXPECT_EQ(info->GetFee(), 0);
}

// The trade link's network thread reads the token while the UI thread
// empties it (run under ThreadSanitizer): every read is a whole token.
TEST(UserInfoTest, TheTokenIsReadWholeWhileAnotherThreadChangesIt) {
  CUserInfo *info = CUserInfo::GetInstance();
  // 64 characters exceed the usual small-string buffers, so the text lives on the heap and a read
  // during a change would touch storage being replaced.
  const std::wstring token(64, L't');
  info->SetToken(token);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done) {
      const std::wstring read = info->GetToken();
      EXPECT_TRUE(read.empty() || read == token);
    }
  });
  // The token switches between empty and full, the only two values the reader may see.
  for (int i = 0; i < 2000; ++i) {
    info->Reset();
    info->SetToken(token);
  }
  // The reader uses done, info and token by reference, so it has to be stopped and joined before
  // they go out of scope.
  done = true;
  reader.join();
  info->Reset();
}

TEST(UserInfoTest, FourFiguresAreKeptToTwoDecimals) {
  CUserInfo *info = CUserInfo::GetInstance();
  info->SetTermInitial(1234.5678);
  info->SetFee(0.125);  // a binary tie: printf rounds it to even
  info->SetCashInValue(-0.001);
  info->SetCashOutValue(99.999);
  // Not one of the four rounded figures: it keeps all its decimals.
  info->SetAvailable(1.23456);
  // Exact comparison works because the rounded value is the double nearest to 1234.57, the same
  // one the literal gives.
  EXPECT_EQ(info->GetTermInitial(), 1234.57);
  EXPECT_EQ(info->GetFee(), 0.12);
  EXPECT_EQ(info->GetCashInValue(), 0.0);
  // -0.001 rounds to minus zero, which compares equal to 0.0; only the sign bit shows whether the
  // minus was removed.
  EXPECT_FALSE(std::signbit(info->GetCashInValue()));
  EXPECT_EQ(info->GetCashOutValue(), 100.0);
  EXPECT_EQ(info->GetAvailable(), 1.23456);
  info->Reset();
}

TEST_F(AccountFileTest, WithoutRememberTheFileHoldsTheAccountOnly) {
  CUserInfo *info = CUserInfo::GetInstance();
  UseAccount(L"资金8001");
  info->SetPassword(L"secret");
  info->SaveAccountFile(false);
  // The file is written in the ANSI code page, so the UTF-8 literal is converted before the bytes
  // are compared.
  EXPECT_EQ(ReadBytes(AccountFile()), Utf8ToAnsi(R"({"account":"资金8001","passwd":""})"));
  CSavedLogin login = ReadBack();
  EXPECT_EQ(login.account, L"资金8001");
  EXPECT_EQ(login.password, L"");
  EXPECT_EQ(login.passwordState, SavedPasswordState::kNotRemembered);
}

TEST_F(AccountFileTest, RememberedPasswordsReadBack) {
  CUserInfo *info = CUserInfo::GetInstance();
  std::wstring zeroFirst = PasswordWithZeroFirstCipherByte();
  ASSERT_FALSE(zeroFirst.empty());
  // The lengths matter as well as the characters: in Base64, 700 letters take 936 characters and
  // fit the 1024 bytes that 2048 digits hold, while 1000 letters take 1336 and need a longer text.
  const std::wstring passwords[] = {L"q", L"Pa55-word!", L"密码ÄÖ", std::wstring(700, L'x'), zeroFirst,
                                    std::wstring(1000, L'y')};
  for (const std::wstring &password : passwords) {
    SCOPED_TRACE(WideToUtf8(password.substr(0, 20)));
    info->SetPassword(password);
    info->SaveAccountFile(true);
    std::string file = ReadBytes(AccountFile());
    // This holds even for the password "q": neither the key names, the account nor upper-case
    // hexadecimal digits contain that letter.
    EXPECT_EQ(file.find(WideToAnsi(password)), std::string::npos);
    EXPECT_EQ(file.find('\n'), std::string::npos);
    CSavedLogin login = ReadBack();
    EXPECT_EQ(login.account, L"8001");
    EXPECT_EQ(login.password, password);
    EXPECT_EQ(login.passwordState, SavedPasswordState::kRemembered);
  }
}

TEST_F(AccountFileTest, StoredTextIs2048UpperCaseDigitsForUsualPasswords) {
  CUserInfo *info = CUserInfo::GetInstance();
  info->SetPassword(L"abc123");
  info->SaveAccountFile(true);
  std::string file = ReadBytes(AccountFile());
  const std::string head = R"({"account":"8001","passwd":")";
  // Stops here on a mismatch, because the substr calls below need a file at least as long as the
  // head.
  ASSERT_EQ(file.compare(0, head.size(), head), 0);
  // The 2 leaves out the closing quote and brace.
  std::string digits = file.substr(head.size(), file.size() - head.size() - 2);
  EXPECT_EQ(file.substr(file.size() - 2), "\"}");
  EXPECT_EQ(digits.size(), 2048u);
  EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  // For a usual password the text equals the earlier writer's digit for digit.
  EXPECT_EQ(digits, EarlierStoredText(L"abc123"));
}

TEST_F(AccountFileTest, FilesOfTheEarlierWriterStillReadBack) {
  for (const wchar_t *password : {L"abc123", L"密码", L"0000"}) {
    SCOPED_TRACE(WideToUtf8(password));
    std::string stored = EarlierStoredText(password);
    // The earlier form has no digits for leading zero bytes, so this checks the helper's output
    // before it goes into the file.
    ASSERT_NE(stored.compare(0, 2, "00"), 0);
    WriteBytes(AccountFile(), Utf8ToAnsi(R"({"account":"8001","passwd":")" + stored + R"("})"));
    EXPECT_EQ(ReadBack().password, password);
  }
}

TEST_F(AccountFileTest, EarlierWriterTextsThatLostLeadingZeroBytesReadBack) {
  // The earlier writer dropped the digits of the ciphertext's leading zero
  // bytes; the reader puts them back. This writer keeps them.
  std::wstring password = PasswordWithZeroFirstCipherByte();
  ASSERT_FALSE(password.empty());
  std::wstring read;
  // With one zero byte lost the text has 2046 digits instead of 2048.
  ASSERT_TRUE(RecoverStoredPassword(EarlierStoredText(password), read));
  EXPECT_EQ(read, password);
  std::string stored;
  ASSERT_TRUE(StoredPasswordText(password, stored));
  EXPECT_EQ(stored.compare(0, 2, "00"), 0);
  ASSERT_TRUE(RecoverStoredPassword(stored, read));
  EXPECT_EQ(read, password);
}

// A crafted or damaged "passwd" reads as unreadable, never as rubbish.
TEST_F(AccountFileTest, PasswordTextsThatDoNotReadBackAreReportedUnreadable) {
  std::string good;
  ASSERT_TRUE(StoredPasswordText(L"secret", good));
  std::string notBase64;  // deciphers to 2047 letters: no whole Base64 groups
  ASSERT_TRUE(EncipherStoredBuffer(std::string(2047, 'A'), 2048, notBase64));
  // The first four break the form of the text: 103 characters ending in letters that are no
  // digits, a sign, 2047 digits and 6144 digits. The next three are well-formed hexadecimal that
  // fails only once deciphered. The last two are no JSON strings, which is why passwd carries its
  // own quotes.
  struct Case {
    const char *what;
    std::string passwd;  // the JSON value
  } cases[] = {
      {"not hex", "\"" + good.substr(0, 100) + "xyz\""},
      {"a leading minus", "\"-" + good + "\""},
      {"odd length", "\"" + good.substr(1) + "\""},
      {"over 4096 digits", "\"" + good + good + good + "\""},
      {"rubbish", "\"" + std::string(2048, '7') + "\""},
      {"another key's text", "\"" + std::string(good.rbegin(), good.rend()) + "\""},
      {"no Base64 text", "\"" + notBase64 + "\""},
      {"a number", "17"},
      {"null", "null"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(AccountFile(), R"({"account":"8001","passwd":)" + c.passwd + "}");
    CSavedLogin login = ReadBack();
    EXPECT_EQ(login.passwordState, SavedPasswordState::kUnreadable);
    EXPECT_EQ(login.password, L"");
  }
  // A missing "passwd" is unreadable too, unlike an empty one, which means not remembered.
  WriteBytes(AccountFile(), R"({"account":"8001"})");
  EXPECT_EQ(ReadBack().passwordState, SavedPasswordState::kUnreadable);
  // A failed recovery leaves the output as it was. Empty text counts as a failure here, although
  // an empty "passwd" in the file does not.
  std::wstring untouched = L"kept";
  EXPECT_FALSE(RecoverStoredPassword("", untouched));
  EXPECT_FALSE(RecoverStoredPassword(std::string(2048, '7'), untouched));
  EXPECT_EQ(untouched, L"kept");
}

TEST_F(AccountFileTest, APasswordTooLongToStoreIsNotRemembered) {
  CUserInfo *info = CUserInfo::GetInstance();
  // In Base64 these 1600 letters take 2136 characters, more than a buffer of 2048 holds. The file
  // then looks as if remembering was off, with no shortened password in it.
  info->SetPassword(std::wstring(1600, L'z'));
  info->SaveAccountFile(true);
  EXPECT_EQ(ReadBytes(AccountFile()), R"({"account":"8001","passwd":""})");
}

TEST_F(AccountFileTest, FileIsOwnerOnlyEvenWhenItExistedBefore) {
  WriteBytes(AccountFile(), "old");
  // The mode given when opening a file applies only to a newly created one, so an existing file
  // open to others is the harder case.
  ASSERT_EQ(chmod(AccountFile().c_str(), 0644), 0);
  CUserInfo *info = CUserInfo::GetInstance();
  info->SetPassword(L"secret");
  info->SaveAccountFile(true);
  struct stat st;
  ASSERT_EQ(stat(AccountFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadBack().password, L"secret");
}

TEST_F(AccountFileTest, NothingIsWrittenOutsideTheAccountFolder) {
  CUserInfo *info = CUserInfo::GetInstance();
  for (const wchar_t *account : {L"..", L"../x", L"a/b", L""}) {
    SCOPED_TRACE(WideToUtf8(account));
    // Set directly, since UseAccount would create folders for these names. Appended to "User/",
    // the account ".." would lead to Account.json in the program folder and an empty one to
    // User/Account.json.
    info->SetAccount(account);
    info->SaveAccountFile(false);
  }
  EXPECT_FALSE(FileExists(m_folder.Path() + "Account.json"));
  EXPECT_FALSE(FileExists(m_folder.Path() + "x/Account.json"));
  EXPECT_FALSE(FileExists(m_folder.Path() + "User/Account.json"));
}

TEST_F(AccountFileTest, MissingAccountFolderLeavesNoFile) {
  // Only the folder of 8001 was made, and saving must not create the one for 9999.
  CUserInfo::GetInstance()->SetAccount(L"9999");
  CUserInfo::GetInstance()->SaveAccountFile(true);
  EXPECT_FALSE(FileExists(m_folder.Path() + "User/9999"));
  CSavedLogin login;
  EXPECT_FALSE(ReadAccountFile(m_folder.WidePath() + L"User/9999", login));
}

TEST(CurrencyRatesTest, RatesKeepTheirOrderAndAreFoundIgnoringCase) {
  CCurrencyRates *rates = CCurrencyRates::GetInstance();
  rates->Clear();
  rates->Add(L"USD", 7.1);
  rates->Add(L"HKD", 0.9);
  // A second entry differing only in case does not replace the first: "usd" still gives 7.1.
  rates->Add(L"usd", 6.0);
  EXPECT_EQ(rates->GetRate(L"usd"), 7.1);
  EXPECT_EQ(rates->GetRate(L"hKd"), 0.9);
  // An unknown, empty or null currency gives 1.0, which leaves an amount unchanged when
  // multiplied.
  EXPECT_EQ(rates->GetRate(L"EUR"), 1.0);
  EXPECT_EQ(rates->GetRate(L""), 1.0);
  EXPECT_EQ(rates->GetRate(nullptr), 1.0);
  rates->Clear();
  EXPECT_EQ(rates->GetRate(L"USD"), 1.0);
}

TEST(CurrencyRatesTest, RadioElementsCheckOnlyTheDisplayCurrency) {
  CUserConfig::GetInstance()->SetDefaults();
  // Lower case on purpose: it has to match the "USD" entry below.
  CUserConfig::GetInstance()->SetCurrency(L"usd");
  CCurrencyRates *rates = CCurrencyRates::GetInstance();
  rates->Clear();
  EXPECT_TRUE(rates->RadioElements().empty());
  rates->Add(L"JB", 1);
  rates->Add(L"USD", 7.1);
  // Quote, angle bracket and ampersand would break the XML attribute unless escaped, in the name
  // as well as in the text.
  rates->Add(L"A\"<&", 2);
  std::vector<std::wstring> elements = rates->RadioElements();
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0],
            L"<radio name=\"JB\" pos=\"10,[5\" skin=\"radio_blue\" focusSkin=\"radio_focus\" text=\"JB\"/>");
  EXPECT_EQ(elements[1],
            L"<radio name=\"USD\" pos=\"10,[5\" skin=\"radio_blue\" focusSkin=\"radio_focus\" text=\"USD\" "
            L"checked=\"1\"/>");
  EXPECT_EQ(elements[2],
            L"<radio name=\"A&quot;&lt;&amp;\" pos=\"10,[5\" skin=\"radio_blue\" focusSkin=\"radio_focus\" "
            L"text=\"A&quot;&lt;&amp;\"/>");
  rates->Clear();
  CUserConfig::GetInstance()->SetDefaults();
}
