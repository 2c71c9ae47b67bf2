/*
 * Runs the configuration object against real files in a scratch folder: what Load accepts and
 * refuses, which folders it makes, which logs it drops, and how the command line and the setters
 * change what was loaded. The fixture points the program path into its folder, which is where Load
 * then looks for Config.json and makes Log/, User/ and BrokerId/. A typical test seals a JSON text
 * with SealLayers, writes it with WriteConfig, calls Load and asks the getters. The object is
 * shared by the tests and outlives them, so a value can still stem from an earlier Load.
 */
#include "Utils/Configuration.h"

#include <atomic>
#include <ctime>
#include <filesystem>
#include <thread>
#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include "Utils/Encoding.h"
#include "Utils/ProgramPath.h"
#include "config/config_files.h"

namespace {

// A JSON document in the system code page, as the installation tool writes it.
std::string Document(const std::string &utf8Json) { return Utf8ToAnsi(utf8Json); }

// Other tests depend on these values: the command-line cases expect broker id 1001, etype 1 and
// ptype 5 wherever no option is given, and the risk URL cases expect the web address in front.
// There is no help.address, which the fallback test needs.
const char kGoodJson[] =
    R"({"description":"期货交易终端","web.address":"http://env.example:8080","flag":3,)"
    R"("etype":1,"ptype":5,"brokerid":"1001"})";

class ConfigurationTest : public ::testing::Test {
 protected:
  // The override is the path of a program file, not of a folder: the part up to the last slash
  // comes back from GetExeDir and "Norvik" from GetExeName.
  void SetUp() override { OverrideProgramFilePath(m_folder.WidePath() + L"Norvik"); }
  void TearDown() override { OverrideProgramFilePath(L""); }

  void WriteConfig(const std::string &content) { WriteBytes(m_folder.Path() + "Config.json", content); }
  // Gives 1 when the file was accepted and 0 when it was not; the folders are made in both cases.
  int Load() { return CConfiguration::GetInstance()->Load(); }

  ScratchFolder m_folder;
};

}  // namespace

TEST_F(ConfigurationTest, ReadsTheSixSettingsInEitherDigitCase) {
  CConfiguration *config = CConfiguration::GetInstance();
  // Both passes expect the same values, so in the second it is the 1 from Load that shows the
  // lower-case digits were understood.
  for (bool lowerCase : {false, true}) {
    SCOPED_TRACE(lowerCase ? "lower case" : "upper case");
    // The line break after the digits belongs to the case: a file ending in one must still load.
    WriteConfig(SealLayers(Document(kGoodJson), lowerCase) + "\r\n");
    ASSERT_EQ(Load(), 1);
    EXPECT_STREQ(config->GetDescription(), L"期货交易终端");
    EXPECT_STREQ(config->GetWebAddress(), L"http://env.example:8080");
    EXPECT_EQ(config->GetFlag(), 3);
    EXPECT_EQ(config->GetEType(), 1);
    EXPECT_EQ(config->GetPType(), 5);
    EXPECT_EQ(config->GetBrokerId(), L"1001");
    EXPECT_EQ(std::wstring(config->GetExeDir()), m_folder.WidePath());
    EXPECT_STREQ(config->GetExeName(), L"Norvik");
  }
}

TEST_F(ConfigurationTest, HelpAddressIsOptionalAndDefaultsToTheWebAddress) {
  CConfiguration *config = CConfiguration::GetInstance();
  WriteConfig(SealLayers(Document(kGoodJson), false));
  ASSERT_EQ(Load(), 1);
  EXPECT_STREQ(config->GetHelpAddress(), L"http://env.example:8080");
  WriteConfig(SealLayers(Document(R"({"description":"d","web.address":"w","flag":1,"etype":1,"ptype":1,)"
                                  R"("brokerid":"1","help.address":"https://help.example/帮助"})"),
                         false));
  // The second file has an address of its own, which must win over the web address "w" and keep
  // its Chinese characters through the code page conversion.
  ASSERT_EQ(Load(), 1);
  EXPECT_STREQ(config->GetHelpAddress(), L"https://help.example/帮助");
}

TEST_F(ConfigurationTest, ReadsAFileWhoseCipherTextStartsWithAZeroByte) {
  // Vary an unused leading member until the first ciphertext byte is zero: the digits
  // "00" must put the rest of the ciphertext in its place.
  std::string json;
  // With CBC the first cipher block depends only on the first 16 plain bytes. Here these are 16
  // Base64 characters, which stand for the first 12 bytes of the JSON. The text {"pad": takes 7 of
  // them, so the up to five digits of i all fall inside the block and each i gives another one.
  // Roughly one try in 256 should start with a zero byte. A longer member name would push digits
  // out of the block and make tries repeat.
  for (int i = 0; i < 100000; ++i) {
    json = R"({"pad":)" + std::to_string(i) +
           R"(,"brokerid":"7","description":"d","etype":0,"flag":0,"ptype":0,"web.address":"w"})";
    if (CipherOf(Document(json), 0)[0] == '\0') break;
  }
  // The loop also ends when its tries run out; without this check the test would then pass on an
  // ordinary file.
  ASSERT_EQ(CipherOf(Document(json), 0)[0], '\0');
  WriteConfig(SealLayers(Document(json), false));
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(CConfiguration::GetInstance()->GetBrokerId(), L"7");
}

TEST_F(ConfigurationTest, RejectsFilesThatAreNotACompleteConfiguration) {
  struct Case {
    const char *name;
    std::string content;
    // False leaves the file absent, which is a different case from an empty file.
    bool write;
  };
  // The cases fail at different depths: no file, no digits, digits that decipher to nothing
  // usable, text that is not a JSON object, and objects with a member missing, of the wrong type
  // or too large, as 9999999999 is for a 32-bit int. The last one holds a good document, but its
  // 2064 cipher bytes make 4128 digits, one block of 32 digits over the limit.
  const Case cases[] = {
      {"missing file", "", false},
      {"empty file", "", true},
      {"no hex digits", "xyz\n", true},
      {"hex of no valid cipher text", "0123456789abcdef0123456789abcdef\n", true},
      {"not JSON", SealLayers(Document("description"), false), true},
      {"JSON array", SealLayers(Document("[1,2,3]"), false), true},
      {"JSON string", SealLayers(Document(R"("text")"), false), true},
      {"description missing",
       SealLayers(Document(R"({"web.address":"w","flag":1,"etype":1,"ptype":1,"brokerid":"1"})"), false), true},
      {"brokerid missing",
       SealLayers(Document(R"({"description":"d","web.address":"w","flag":1,"etype":1,"ptype":1})"), false), true},
      {"ptype null",
       SealLayers(Document(R"({"description":"d","web.address":"w","flag":1,"etype":1,"ptype":null,"brokerid":"1"})"),
                  false),
       true},
      {"flag as text",
       SealLayers(Document(R"({"description":"d","web.address":"w","flag":"1","etype":1,"ptype":1,"brokerid":"1"})"),
                  false),
       true},
      {"brokerid as number",
       SealLayers(Document(R"({"description":"d","web.address":"w","flag":1,"etype":1,"ptype":1,"brokerid":1})"),
                  false),
       true},
      {"etype out of range",
       SealLayers(Document(R"({"description":"d","web.address":"w","flag":1,"etype":9999999999,"ptype":1,"brokerid":"1"})"),
                  false),
       true},
      {"more than 4096 digits", SealLayers(Document(kGoodJson), false, 2064), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Starting each case without a file keeps a `write` of false meaningful wherever it stands in
    // the list.
    std::remove((m_folder.Path() + "Config.json").c_str());
    if (c.write) WriteConfig(c.content);
    EXPECT_EQ(Load(), 0);
  }
}

TEST_F(ConfigurationTest, AcceptsExactly4096Digits) {
  // 2048 cipher bytes give two digits each, exactly 4096. Together with the refused 4128 digits
  // this fixes the limit between two neighbouring block counts.
  std::string hex = SealLayers(Document(kGoodJson), false, 2048);
  ASSERT_EQ(hex.size(), 4096u);
  WriteConfig(hex);
  EXPECT_EQ(Load(), 1);
}

TEST_F(ConfigurationTest, CreatesItsFoldersAndDropsLogsTwoDaysOld) {
  std::string log = m_folder.Path() + "Log/";
  ASSERT_EQ(mkdir(log.c_str(), 0755), 0);
  // A directory among the logs: it is made older than any of the files below and must survive,
  // since only files are dropped.
  ASSERT_EQ(mkdir((log + "keep.d").c_str(), 0755), 0);
  time_t now = std::time(nullptr);
  struct Aged {
    const char *name;
    time_t age;
  };
  // The limit itself counts as old: a file aged exactly two days goes. The younger one is 600
  // seconds short of it, which leaves ten minutes for the test to reach Load before that file
  // would be due as well.
  const Aged files[] = {{"two-days.log", 2 * 86400}, {"older.log", 10 * 86400}, {"younger.log", 2 * 86400 - 600}};
  for (const Aged &file : files) {
    std::string path = log + file.name;
    WriteBytes(path, "line\n");
    // Set after the file is written, because writing would move the modification time back to the
    // present.
    utimbuf times{now - file.age, now - file.age};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
  }
  utimbuf oldTimes{now - 30 * 86400, now - 30 * 86400};
  ASSERT_EQ(utime((log + "keep.d").c_str(), &oldTimes), 0);

  WriteConfig(SealLayers(Document(kGoodJson), false));
  ASSERT_EQ(Load(), 1);

  EXPECT_FALSE(FileExists(log + "two-days.log"));
  EXPECT_FALSE(FileExists(log + "older.log"));
  EXPECT_TRUE(FileExists(log + "younger.log"));
  EXPECT_TRUE(FileExists(log + "keep.d"));
  EXPECT_TRUE(FileExists(m_folder.Path() + "User/"));
  EXPECT_TRUE(FileExists(m_folder.Path() + "BrokerId/"));
  CConfiguration *config = CConfiguration::GetInstance();
  EXPECT_EQ(std::wstring(config->GetLogDir()), m_folder.WidePath() + L"Log/");
  EXPECT_EQ(std::wstring(config->GetUserDir()), m_folder.WidePath() + L"User/");
  EXPECT_EQ(std::wstring(config->GetBrokerIdDir()), m_folder.WidePath() + L"BrokerId/");
}

// User/ holds every account's saved login and settings, Log/ order bodies
// and broker information, BrokerId/ the brokers used: others may not even
// list them, also when an earlier run made them open to them.
TEST_F(ConfigurationTest, TheProgramsFoldersAreTheOwnersAlone) {
  for (const char *name : {"User/", "Log/", "BrokerId/"}) {
    const std::string folder = m_folder.Path() + name;
    // The first pass lets Load make the folder, the second gives it one that is open to others and
    // must be narrowed.
    for (bool existedOpen : {false, true}) {
      SCOPED_TRACE(std::string(name) + (existedOpen ? " existed open" : " new"));
      std::filesystem::remove_all(folder);
      if (existedOpen) {
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);  // whatever the umask
      }
      // The result does not matter: there is no Config.json, so Load gives 0, but it makes the
      // folders all the same.
      Load();
      struct stat info {};
      ASSERT_EQ(stat(folder.c_str(), &info), 0);
      // st_mode also carries the file type, so the mask keeps just the permission bits.
      EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
  }
}

TEST_F(ConfigurationTest, FoldersAreMadeEvenWithoutAConfigFile) {
  EXPECT_EQ(Load(), 0);
  EXPECT_TRUE(FileExists(m_folder.Path() + "Log/"));
  EXPECT_TRUE(FileExists(m_folder.Path() + "User/"));
  EXPECT_TRUE(FileExists(m_folder.Path() + "BrokerId/"));
}

// This test program carries version information "5.6.7.8" (see CMakeLists.txt).
TEST_F(ConfigurationTest, LoadReadsTheProgramsFileVersion) {
  // Load takes the version from the file the override names, so that name is linked to the running
  // test program. The link in /proc is resolved first, because a link to /proc/self/exe itself
  // would lead to whichever process opens it.
  std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe"), m_folder.Path() + "Norvik");
  WriteConfig(SealLayers(Document(kGoodJson), false));
  ASSERT_EQ(Load(), 1);
  EXPECT_STREQ(CConfiguration::GetInstance()->GetFileVersion(), L"5.6.7.8");
}

TEST_F(ConfigurationTest, ProgramFilesWithoutVersionInformationLeaveTheVersionAsItWas) {
  CConfiguration *config = CConfiguration::GetInstance();
  const std::string self = ReadBytes(std::filesystem::read_symlink("/proc/self/exe").string());
  // Makes sure that the first 4096 bytes really are a cut program and not the whole of it.
  ASSERT_GT(self.size(), 4096u);
  struct Case {
    const char *name;
    std::string bytes;
    bool write;
  };
  // 40 bytes are less than an ELF header, which has 52 or 64; 4096 bytes hold the whole header,
  // but not everything that it points to.
  const Case cases[] = {
      {"missing program file", "", false},
      {"not a program", "#!/bin/sh\necho 1.0.0.1\n", true},
      {"program cut inside its header", self.substr(0, 40), true},
      {"program cut after 4096 bytes", self.substr(0, 4096), true},
  };
  WriteConfig(SealLayers(Document(kGoodJson), false));
  // The argument becomes a std::wstring of its own before the first Load, so a version changed by
  // Load cannot change the expectation with it. Load must give 1 in each case: an unreadable
  // version does not make the configuration fail.
  auto loadEach = [&](const std::wstring &expected) {
    for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      // Needed for the second round above all, where the last file of the first round would
      // otherwise stand in for the missing one.
      std::remove((m_folder.Path() + "Norvik").c_str());
      if (c.write) WriteBytes(m_folder.Path() + "Norvik", c.bytes);
      ASSERT_EQ(Load(), 1);
      EXPECT_EQ(std::wstring(config->GetFileVersion()), expected);
    }
  };
  // At start-up nothing has been read: the version stays empty.
  loadEach(config->GetFileVersion());
  // Over a version already read, it stays as it was.
  config->ReadFileVersion(std::filesystem::read_symlink("/proc/self/exe").wstring());
  // Proves there is a version to keep; with an empty one the second round would only repeat the
  // first.
  ASSERT_STREQ(config->GetFileVersion(), L"5.6.7.8");
  loadEach(L"5.6.7.8");
}

TEST_F(ConfigurationTest, CommandLineOverridesTheFile) {
  // An option that is left out keeps the file's value, but one given without a usable value still
  // replaces it: -brokerid straight before -etype empties the broker id, and a bare -ptype, -etype
  // abc and -etype -1 all give 0. The value may follow its name directly, as in -ptype7, or after
  // several blanks.
  struct Case {
    const wchar_t *line;
    const wchar_t *brokerId;
    int etype;
    int ptype;
  };
  // The file holds broker id 1001, etype 1 and ptype 5.
  const Case cases[] = {
      {L"Norvik.exe", L"1001", 1, 5},
      {L"Norvik.exe -brokerid 9999 -etype 2", L"9999", 2, 5},
      {L"Norvik.exe -etype -1", L"1001", 0, 5},
      {L"Norvik.exe -brokerid -etype 3 -ptype", L"", 3, 0},
      {L"Norvik.exe -ptype7 -brokerid  42  ", L"42", 1, 7},
      {L"Norvik.exe -etype abc", L"1001", 0, 5},
  };
  CConfiguration *config = CConfiguration::GetInstance();
  WriteConfig(SealLayers(Document(kGoodJson), false));
  for (const Case &c : cases) {
    SCOPED_TRACE(WideToUtf8(c.line));
    // Loading again puts the file's values back. Otherwise the broker id 9999 from the second line
    // would still be there for the third, which expects 1001.
    ASSERT_EQ(Load(), 1);
    config->ParseCommandLine(c.line);
    EXPECT_EQ(config->GetBrokerId(), c.brokerId);
    EXPECT_EQ(config->GetEType(), c.etype);
    EXPECT_EQ(config->GetPType(), c.ptype);
  }
}

TEST_F(ConfigurationTest, RiskUrlEncodesItsQueryValues) {
  CConfiguration *config = CConfiguration::GetInstance();
  WriteConfig(SealLayers(Document(kGoodJson), false));
  // SetRiskUrl puts the loaded web address in front of the given path, so a configuration has to
  // be loaded first.
  ASSERT_EQ(Load(), 1);
  struct Case {
    const wchar_t *given;
    const wchar_t *stored;
  };
  // Only the values of name, inver and company are encoded here, as UTF-8 bytes: a blank becomes
  // +, a dot becomes %2E, and an empty value stays empty. The value of x and the path are left as
  // they are.
  const Case cases[] = {
      {L"/risk?name=中文&x=1", L"http://env.example:8080/risk?name=%E4%B8%AD%E6%96%87&x=1"},
      {L"/risk?name=&inver=a b&company=c.d", L"http://env.example:8080/risk?name=&inver=a+b&company=c%2Ed"},
      {L"/risk/page", L"http://env.example:8080/risk/page"},
      // Only the value's own place changes, not the same text elsewhere.
      {L"/a.b/risk?name=a.b", L"http://env.example:8080/a.b/risk?name=a%2Eb"},
      {L"/r?company=x.y&name=x.y", L"http://env.example:8080/r?company=x%2Ey&name=x%2Ey"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(WideToUtf8(c.given));
    config->SetRiskUrl(c.given);
    EXPECT_EQ(config->GetRiskUrl(), c.stored);
  }
}

TEST_F(ConfigurationTest, AddressSettersStoreTheirText) {
  CConfiguration *config = CConfiguration::GetInstance();
  // No Load is needed: unlike the risk URL, these addresses are stored as given, with nothing put
  // in front and nothing encoded.
  config->SetTradeUrl(L"http://trade.example:9000");
  config->SetQuoteUrl(L"tcp://push.example:9001");
  EXPECT_EQ(config->GetTradeUrl(), L"http://trade.example:9000");
  EXPECT_EQ(config->GetQuoteUrl(), L"tcp://push.example:9001");
  config->SetTradeUrl(L"");
  EXPECT_EQ(config->GetTradeUrl(), L"");
}

TEST_F(ConfigurationTest, AddressesMayBeReadWhileTheLoginStoresThem) {
  CConfiguration *config = CConfiguration::GetInstance();
  // Stored before the worker starts, since it would count an address left by an earlier test as
  // odd.
  config->SetTradeUrl(L"http://a.example:1");
  std::atomic<bool> done{false};
  std::atomic<int> odd{0};
  std::thread worker([&] {
    while (!done) {
      std::wstring url = config->GetTradeUrl();
      // The two addresses differ in length and text, so a read that mixed an old and a new one
      // would match neither.
      if (url != L"http://a.example:1" && url != L"http://bbbbbbbbbbbbbbbbbbbbbbbb.example:2") ++odd;
    }
  });
  for (int i = 0; i < 2000; ++i) {
    config->SetTradeUrl(i % 2 ? L"http://a.example:1" : L"http://bbbbbbbbbbbbbbbbbbbbbbbb.example:2");
    config->SetRiskUrl(L"/risk?name=x");
  }
  done = true;
  // The worker uses this function's locals by reference, so it must have ended before they go; odd
  // is also final only after this.
  worker.join();
  EXPECT_EQ(odd, 0);
}
