// The Pellar program as its callers see it: each test copies the program
// into a scratch program folder of its own, stores follower accounts on
// CTP-protocol test fronts in that folder's database, and starts it from a
// caller window of the test process (peers::PellarCaller) or of another
// process (peers::PellarCallerProcess).
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BridgeProtocol.h"
#include "QXDatabase.h"
#include "Utils/ProgramPath.h"
#include "Window/MAccounts/FollowOrderRecord.h"
#include "maccounts/follow_front.h"
#include "peers/PellarCaller.h"
#include "support/scratch_folder.h"

// Bounds, not sleeps: a start under a loaded machine can take seconds.
inline constexpr DWORD kWaitMs = 30000;
// How long a message that must change nothing is given to arrive.
inline constexpr DWORD kQuietMs = 300;

inline WPARAM Code(BridgeCommand command) { return static_cast<WPARAM>(command); }

// Instance keys name machine-wide mutexes: each test process takes its own,
// so tests running side by side never hand their callers to each other.
inline std::wstring InstanceKey(const wchar_t *name) { return name + (L"-" + std::to_wstring(getpid())); }

inline std::string ReadText(const std::filesystem::path &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// How often `text` occurs in `in`.
inline int Occurrences(const std::string &in, const std::string &text) {
  int count = 0;
  for (size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + text.size())) ++count;
  return count;
}

class PellarProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetUpFollowTestProcess(); }

  PellarProgramTest() {
    std::filesystem::copy_file(PELLAR_PROGRAM, m_program);
    for (auto &front : m_fronts) front->AddTwoMarkets();
  }
  ~PellarProgramTest() override { OverrideProgramFilePath(L""); }

  // Installs the program in the folder `name` of the scratch folder instead;
  // every later step uses it as the program folder.
  void InstallInto(const std::string &name) {
    m_programFolder = m_folder.File(name + "/");
    std::filesystem::create_directory(m_programFolder);
    m_program = m_programFolder + "Pellar";
    std::filesystem::copy_file(PELLAR_PROGRAM, m_program);
  }

  // Stores follower accounts in the program folder's User/7001/data.db, one
  // per front.
  void StoreFollowers() {
    OverrideProgramFilePath(std::wstring(m_program.begin(), m_program.end()));
    CQXDatabase &db = *CQXDatabase::GetInstance();
    ASSERT_TRUE(db.Open(L"7001"));
    for (size_t i = 0; i < m_fronts.size(); ++i) {
      CAccountRecord account;
      account.m_address = L"127.0.0.1";
      account.m_port = m_fronts[i]->Port();
      account.m_account = L"F" + std::to_wstring(i + 1);
      account.m_password = L"secret-" + std::to_wstring(i + 1);
      account.m_nickname = L"跟单";
      ASSERT_GT(db.InsertAccount(account), 0);
    }
  }

  // Waits until every follower has signed in and asked for its contracts.
  void WaitFollowersSignedIn() {
    for (auto &front : m_fronts) ASSERT_TRUE(front->WaitRequests(kCtpReqQryInstrument, 2));
  }

  pid_t Start(peers::PellarCaller &caller, const std::wstring &key = InstanceKey(L"k1")) {
    return caller.Start(m_program, caller.CommandLine(key, L"7001"));
  }

  // Stores the followers, starts Pellar for `caller` and waits for its
  // Hello and for every follower to sign in.
  void StartWithFollowers(peers::PellarCaller &caller, pid_t *pid, HWND *bridge) {
    ASSERT_NO_FATAL_FAILURE(StoreFollowers());
    *pid = Start(caller);
    *bridge = caller.WaitHello(kWaitMs);
    ASSERT_NE(*bridge, nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitFollowersSignedIn());
  }

  std::vector<std::filesystem::path> LogFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(m_programFolder + "Log", ignored))
      if (!entry.is_symlink()) files.push_back(entry.path());
    return files;
  }
  // The text of the INFO files, which hold the lines of every severity.
  std::string LogText() const {
    std::string text;
    for (const auto &file : LogFiles())
      if (file.filename().string().find(".INFO.") != std::string::npos) text += ReadText(file);
    return text;
  }

  std::vector<echoStruct::CThostFtdcInputOrderField> Orders(size_t front) const {
    std::vector<echoStruct::CThostFtdcInputOrderField> orders;
    for (const auto &request : m_fronts[front]->Requests(kCtpReqOrderInsert))
      orders.push_back(FollowFront::Body<echoStruct::CThostFtdcInputOrderField>(request));
    return orders;
  }

  // An order as a front sees it: direction '0' (buy) or '1' (sell), volume.
  using Placed = std::pair<char, int>;
  // Waits until every front has received `expected.size()` orders, then
  // checks that those are exactly the orders expected, in order.
  void ExpectOrders(const std::vector<Placed> &expected) {
    for (size_t i = 0; i < m_fronts.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "front " << i);
      ASSERT_TRUE(m_fronts[i]->WaitRequests(kCtpReqOrderInsert, expected.size()));
      std::vector<Placed> placed;
      for (const auto &order : Orders(i))
        placed.emplace_back(static_cast<char>(order.direction()), order.volumetotaloriginal());
      EXPECT_EQ(placed, expected);
    }
  }

  // A record's bytes, with one byte more than the record for the tests of
  // a too long cbData.
  static std::vector<unsigned char> Bytes(const CFollowOrderRecord &record) {
    std::vector<unsigned char> bytes(kFollowOrderRecordSize + 1);
    EncodeFollowOrderRecord(record, bytes.data());
    return bytes;
  }
  static std::vector<unsigned char> Record(int side, int quantity) {
    return Bytes(MakeFollowOrderRecord(L"SHFE", L"rb", L"2305", 'F', '2', side, 3500, quantity, 'O'));
  }

  ScratchFolder m_folder{"pellar-program"};
  std::string m_programFolder = m_folder.Path();
  std::string m_program = m_programFolder + "Pellar";
  std::vector<std::unique_ptr<FollowFront>> m_fronts = [] {
    std::vector<std::unique_ptr<FollowFront>> made;
    for (int i = 0; i < 2; ++i) made.push_back(std::make_unique<FollowFront>());
    return made;
  }();
};
