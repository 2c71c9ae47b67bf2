// The indicator parameters: built-in defaults, merging the stored rows and
// writing changed blocks back, against a scratch data.db.
#include <glog/logging.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <mutex>
#include <string>
#include <vector>

#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"
#include "chart/IdxConfig.h"
#include "support/scratch_database.h"
#include "support/time_scale.h"

namespace {

struct ExpectedParam {
  const char *idxName;
  const char *paramName;
  int32_t value;
  int32_t min;
  int32_t max;
};

// Every parameter in block order with its default, as the dialog offers them.
const ExpectedParam kDefaults[] = {
    {"ma", "n1", 5, 0, 300},        {"ma", "n2", 10, 0, 300},       {"ma", "n3", 20, 0, 300},
    {"ma", "n4", 40, 0, 300},       {"ma", "n5", 60, 0, 300},       {"boll", "n", 26, 5, 300},
    {"boll", "m", 26, 1, 100},      {"boll", "p", 2, 1, 10},        {"pubu", "m1", 4, 0, 10},
    {"pubu", "m2", 6, 0, 20},       {"pubu", "m3", 9, 0, 30},       {"pubu", "m4", 13, 0, 30},
    {"pubu", "m5", 18, 0, 30},      {"pubu", "m6", 24, 0, 30},      {"vr", "n", 26, 5, 300},
    {"macd", "_short", 12, 1, 40},  {"macd", "_long", 26, 1, 100},  {"macd", "m", 9, 1, 60},
    {"kdj", "n", 9, 1, 100},        {"kdj", "m1", 3, 2, 140},       {"kdj", "m2", 3, 2, 40},
    {"rsi", "n1", 7, 2, 100},       {"rsi", "n2", 14, 2, 100},      {"cci", "n", 14, 1, 100},
    {"bias", "l1", 6, 1, 100},      {"bias", "l2", 12, 1, 100},     {"bias", "l3", 24, 1, 100},
    {"wr", "n", 14, 2, 100},        {"dma", "_short", 10, 2, 300},  {"dma", "_long", 50, 10, 300},
    {"dma", "m", 10, 2, 300},       {"psy", "n", 12, 2, 100},       {"psy", "m", 6, 2, 100},
};
constexpr size_t kParamCount = std::size(kDefaults);

template <size_t N>
void Append(std::vector<CIdxParam> &all, const std::array<CIdxParam, N> &block) {
  all.insert(all.end(), block.begin(), block.end());
}

// The twelve blocks back to back, in the order of kDefaults.
std::vector<CIdxParam> AllParams(const CIdxConfig &config) {
  std::vector<CIdxParam> all;
  Append(all, config.GetMa());
  Append(all, config.GetBoll());
  Append(all, config.GetPubu());
  Append(all, config.GetVr());
  Append(all, config.GetMacd());
  Append(all, config.GetKdj());
  Append(all, config.GetRsi());
  Append(all, config.GetCci());
  Append(all, config.GetBias());
  Append(all, config.GetWr());
  Append(all, config.GetDma());
  Append(all, config.GetPsy());
  return all;
}

// Calls every setter with the given parameters, taken in the order of kDefaults.
void SetAll(CIdxConfig &config, const std::vector<CIdxParam> &p) {
  config.SetMa(p[0], p[1], p[2], p[3], p[4]);
  config.SetBoll(p[5], p[6], p[7]);
  config.SetPubu(p[8], p[9], p[10], p[11], p[12], p[13]);
  config.SetVr(p[14]);
  config.SetMacd(p[15], p[16], p[17]);
  config.SetKdj(p[18], p[19], p[20]);
  config.SetRsi(p[21], p[22]);
  config.SetCci(p[23]);
  config.SetBias(p[24], p[25], p[26]);
  config.SetWr(p[27]);
  config.SetDma(p[28], p[29], p[30]);
  config.SetPsy(p[31], p[32]);
}

std::string Describe(const CIdxParam &p) {
  return std::to_string(p.m_value) + "/" + std::to_string(p.m_min) + "/" + std::to_string(p.m_max);
}

std::string Describe(const ExpectedParam &p) {
  return std::to_string(p.value) + "/" + std::to_string(p.min) + "/" + std::to_string(p.max);
}

std::wstring Wide(const char *ascii) { return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii)); }

CIdxParamRecord Row(const char *idxName, const char *paramName, int32_t value, int32_t min, int32_t max) {
  CIdxParamRecord record;
  record.m_idxName = Wide(idxName);
  record.m_paramName = Wide(paramName);
  record.m_value = value;
  record.m_min = min;
  record.m_max = max;
  return record;
}

// Collects the error lines the database layer logs while installed.
class ErrorLines : public google::LogSink {
 public:
  ErrorLines() { google::AddLogSink(this); }
  ~ErrorLines() override { google::RemoveLogSink(this); }
  void send(google::LogSeverity severity, const char *, const char *, int, const google::LogMessageTime &,
            const char *message, size_t length) override {
    if (severity < google::GLOG_ERROR) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.emplace_back(message, length);
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

// A scratch program folder with data.db opened in it; a second connection
// reads the file as another process would.
class IdxConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_database.Opened()); }

  // The IDXPARAM rows in the file, in the order they were first inserted.
  std::vector<std::string> StoredRows() {
    std::vector<std::string> rows;
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(m_database.Folder().File("data.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "select IDXNAME, PARAMNAME, PARAMVALUE, PARAMMIN, PARAMMAX from IDXPARAM order by ID",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < 5; ++i) {
        row += reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        row += i == 0 ? " " : i < 4 ? "/" : "";
      }
      rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
  }

  // A second connection that holds the file's exclusive lock until released,
  // so that every read and write of the program's connection fails at once.
  sqlite3 *LockFile() {
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(m_database.Folder().File("data.db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    return db;
  }
  static void Release(sqlite3 *db) {
    sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }

  ScratchDatabase m_database;
};

TEST(IdxConfigDefaults, EveryParameterStartsAtItsBuiltInDefault) {
  CIdxConfig config;
  const std::vector<CIdxParam> all = AllParams(config);
  ASSERT_EQ(all.size(), kParamCount);
  for (size_t i = 0; i < kParamCount; ++i)
    EXPECT_EQ(Describe(all[i]), Describe(kDefaults[i])) << kDefaults[i].idxName << "/" << kDefaults[i].paramName;
}

TEST(IdxConfigDefaults, TheInstanceIsTheSingletonWhileItLives) {
  EXPECT_EQ(CIdxConfig::getSingletonPtr(), nullptr);
  {
    auto *config = new CIdxConfig;
    EXPECT_EQ(CIdxConfig::getSingletonPtr(), config);
    EXPECT_EQ(&CIdxConfig::getSingleton(), config);
    delete config;
  }
  EXPECT_EQ(CIdxConfig::getSingletonPtr(), nullptr);
}

TEST(IdxConfigDefaults, GettersHandOutCopies) {
  CIdxConfig config;
  auto ma = config.GetMa();
  ma[0] = {99, 98, 97};
  auto psy = config.GetPsy();
  psy[1].m_max = 1;
  EXPECT_EQ(Describe(config.GetMa()[0]), "5/0/300");
  EXPECT_EQ(Describe(config.GetPsy()[1]), "6/2/100");
}

TEST_F(IdxConfigTest, AnEmptyTableLeavesTheDefaultsAndWritesNothing) {
  CIdxConfig config;
  config.LoadFromDb();
  const std::vector<CIdxParam> all = AllParams(config);
  for (size_t i = 0; i < kParamCount; ++i) EXPECT_EQ(Describe(all[i]), Describe(kDefaults[i])) << i;
  EXPECT_TRUE(StoredRows().empty());
}

TEST_F(IdxConfigTest, LoadingReplacesValueMinimumAndMaximumEachOnlyWhenNotZero) {
  struct Case {
    size_t index;  // into kDefaults
    int32_t value, min, max;
    const char *loaded;
  };
  const Case cases[] = {
      {6, 2, 0, 0, "2/1/100"},       // boll m: only the value was stored
      {0, 0, 3, 250, "5/3/250"},     // ma n1: a stored 0 cannot replace the value
      {19, 0, 0, 90, "3/2/90"},      // kdj m1: only the maximum
      {16, 30, 5, 0, "30/5/100"},    // macd _long: value and minimum
      {32, -1, -5, 7, "-1/-5/7"},    // psy m: negative figures are not "unset"
      {14, 0, 0, 0, "26/5/300"},     // vr n: a row of zeros changes nothing
      {29, 500, 600, 1, "500/600/1"}, // dma _long: nothing is checked on the way in
  };
  for (const Case &c : cases)
    DBSaveIdxParam(Row(kDefaults[c.index].idxName, kDefaults[c.index].paramName, c.value, c.min, c.max));
  // Rows under names the program does not use are never read.
  DBSaveIdxParam(Row("MA", "n1", 1, 1, 1));
  DBSaveIdxParam(Row("ma", "n6", 1, 1, 1));
  DBSaveIdxParam(Row("ma", "N2", 1, 1, 1));

  CIdxConfig config;
  config.LoadFromDb();
  std::vector<std::string> expected;
  for (const ExpectedParam &p : kDefaults) expected.push_back(Describe(p));
  for (const Case &c : cases) expected[c.index] = c.loaded;
  const std::vector<CIdxParam> all = AllParams(config);
  for (size_t i = 0; i < kParamCount; ++i)
    EXPECT_EQ(Describe(all[i]), expected[i]) << kDefaults[i].idxName << "/" << kDefaults[i].paramName;
}

TEST_F(IdxConfigTest, SettersWriteOneRowPerParameterUnderItsNamesAndTheNextRunLoadsThem) {
  std::vector<CIdxParam> changed;
  for (size_t i = 0; i < kParamCount; ++i)
    changed.push_back({kDefaults[i].value + 1000 + static_cast<int32_t>(i), kDefaults[i].min + 1,
                       kDefaults[i].max + 2});
  {
    CIdxConfig config;
    SetAll(config, changed);
    const std::vector<CIdxParam> all = AllParams(config);
    for (size_t i = 0; i < kParamCount; ++i) EXPECT_EQ(Describe(all[i]), Describe(changed[i])) << i;
  }

  const std::vector<std::string> rows = StoredRows();
  ASSERT_EQ(rows.size(), kParamCount);
  for (size_t i = 0; i < kParamCount; ++i)
    EXPECT_EQ(rows[i], std::string(kDefaults[i].idxName) + " " + kDefaults[i].paramName + "/" + Describe(changed[i]));

  CIdxConfig nextRun;
  nextRun.LoadFromDb();
  const std::vector<CIdxParam> loaded = AllParams(nextRun);
  for (size_t i = 0; i < kParamCount; ++i) EXPECT_EQ(Describe(loaded[i]), Describe(changed[i])) << i;
}

TEST_F(IdxConfigTest, ASetterUpdatesItsRowsInPlaceAndTouchesNoOtherBlock) {
  CIdxConfig config;
  config.SetPsy({20, 2, 100}, {8, 2, 100});
  EXPECT_EQ(StoredRows(), (std::vector<std::string>{"psy n/20/2/100", "psy m/8/2/100"}));
  EXPECT_EQ(Describe(config.GetPsy()[0]), "20/2/100");
  EXPECT_EQ(Describe(config.GetPsy()[1]), "8/2/100");

  // A value beyond its maximum is kept and stored as the dialog passed it.
  config.SetPsy({500, 2, 100}, {0, 0, 0});
  EXPECT_EQ(StoredRows(), (std::vector<std::string>{"psy n/500/2/100", "psy m/0/0/0"}));
  EXPECT_EQ(Describe(config.GetPsy()[0]), "500/2/100");
  EXPECT_EQ(Describe(config.GetPsy()[1]), "0/0/0");

  const std::vector<CIdxParam> all = AllParams(config);
  for (size_t i = 0; i < kParamCount - 2; ++i) EXPECT_EQ(Describe(all[i]), Describe(kDefaults[i])) << i;
}

TEST_F(IdxConfigTest, AFailedWriteKeepsTheNewBlockInMemoryAndTheOldRowsOnDisk) {
  ScopedTimeScale noWait(DBSetTimeScale, 0);  // the held file fails at once
  ErrorLines log;
  CIdxConfig config;
  config.SetKdj({10, 1, 100}, {4, 2, 140}, {5, 2, 40});

  sqlite3 *lock = LockFile();
  config.SetKdj({11, 1, 100}, {6, 2, 140}, {7, 2, 40});
  EXPECT_EQ(Describe(config.GetKdj()[0]), "11/1/100");
  EXPECT_EQ(Describe(config.GetKdj()[2]), "7/2/40");
  // Per parameter that could not be written: its failed look-up and its failed write.
  EXPECT_EQ(log.Lines().size(), 6u);
  Release(lock);

  EXPECT_EQ(StoredRows(), (std::vector<std::string>{"kdj n/10/1/100", "kdj m1/4/2/140", "kdj m2/5/2/40"}));
}

TEST_F(IdxConfigTest, AClosedDatabaseChangesOnlyMemory) {
  {
    CIdxConfig config;
    DBClose();
    config.SetBoll({30, 5, 300}, {20, 1, 100}, {3, 1, 10});
    EXPECT_EQ(Describe(config.GetBoll()[0]), "30/5/300");
    EXPECT_EQ(Describe(config.GetBoll()[2]), "3/1/10");
    config.LoadFromDb();  // nothing to read: memory stays as it is
    EXPECT_EQ(Describe(config.GetBoll()[1]), "20/1/100");
  }
  ASSERT_EQ(DBOpen(), 1);
  EXPECT_TRUE(StoredRows().empty());
}

TEST_F(IdxConfigTest, AFailedReadKeepsWhatMemoryHolds) {
  ScopedTimeScale noWait(DBSetTimeScale, 0);  // the held file fails at once
  DBSaveIdxParam(Row("wr", "n", 30, 3, 90));
  CIdxConfig config;
  config.SetCci({40, 1, 100});

  sqlite3 *lock = LockFile();
  config.LoadFromDb();
  Release(lock);
  EXPECT_EQ(Describe(config.GetWr()[0]), "14/2/100");
  EXPECT_EQ(Describe(config.GetCci()[0]), "40/1/100");

  config.LoadFromDb();
  EXPECT_EQ(Describe(config.GetWr()[0]), "30/3/90");
}

}  // namespace
