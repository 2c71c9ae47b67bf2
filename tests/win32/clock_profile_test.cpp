// The settable wall clock and what reads it, the ATL time values, private
// profile files and the small helpers of the shell and OLE layers.
#include <atltime.h>
#include <windows.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/scratch_folder.h"

namespace {

// Sets TZ for one test and puts the old value back.
class TimeZone {
 public:
  // The old value is copied because setenv may invalidate the pointer that getenv gave. m_had
  // keeps an unset TZ apart from an empty one, so the destructor can restore either state.
  explicit TimeZone(const char *zone) {
    const char *saved = std::getenv("TZ");
    m_had = saved != nullptr;
    if (m_had) m_saved = saved;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (m_had)
      setenv("TZ", m_saved.c_str(), 1);
    else
      unsetenv("TZ");
    // The C library keeps its zone data until tzset reads TZ again, so restoring the variable
    // alone would not be enough.
    tzset();
  }

 private:
  bool m_had = false;
  std::string m_saved;
};

class WallClock {
 public:
  // The installed function returns the same captured value on each call, so time stands still
  // while the object lives. The value is held by copy and does not depend on the constructor's
  // argument.
  explicit WallClock(int64_t unixMs) { win32::SetWallClock([unixMs] { return unixMs; }); }
  // The clock is shared by the whole process. Without this reset, later tests would go on reading
  // the fixed time.
  ~WallClock() { win32::SetWallClock(nullptr); }
};

TEST(WallClockTest, OnceSetEveryReaderOfNowGivesIt) {
  TimeZone zone("Asia/Shanghai");
  WallClock clock(1700000000123LL);  // 2023-11-14 22:13:20.123 UTC
  SYSTEMTIME utc, local;
  GetSystemTime(&utc);
  GetLocalTime(&local);
  EXPECT_EQ(utc.wYear, 2023);
  EXPECT_EQ(utc.wMonth, 11);
  EXPECT_EQ(utc.wDay, 14);
  EXPECT_EQ(utc.wHour, 22);
  EXPECT_EQ(utc.wMinute, 13);
  EXPECT_EQ(utc.wSecond, 20);
  EXPECT_EQ(utc.wMilliseconds, 123);
  // Shanghai is eight hours ahead of UTC: 22:13 on the 14th plus 8 hours is 06:13 on the 15th, so
  // the day and the weekday move as well.
  EXPECT_EQ(local.wDay, 15);
  EXPECT_EQ(local.wHour, 6);
  EXPECT_EQ(local.wDayOfWeek, 3);  // Wednesday
  EXPECT_EQ(local.wMilliseconds, 123);
  EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1700000000);
  EXPECT_EQ(CTime::GetCurrentTime().Format(L"%Y-%m-%d %H:%M:%S"), L"2023-11-15 06:13:20");
  FILETIME file;
  GetSystemTimeAsFileTime(&file);
  // The conversion to whole seconds drops the 123 milliseconds.
  EXPECT_EQ(win32::UnixTimeFromFileTime(file), 1700000000);
}

TEST(WallClockTest, ClearingItGoesBackToTheSystemClock) {
  { WallClock clock(0); }
  // A clock still fixed at 0 would give 0 here, while a real present-day clock is past this
  // number.
  EXPECT_GT(CTime::GetCurrentTime().GetTime(), 1700000000);
  // Before 1970 the seconds round toward the past.
  WallClock early(-1500);
  // -1500 ms is -1.5 s, which rounds down to -2. Plain integer division would cut it to -1.
  EXPECT_EQ(CTime::GetCurrentTime().GetTime(), -2);
}

TEST(CTimeTest, FormatWritesLocalTimeWithStrftimeConversions) {
  TimeZone zone("Asia/Shanghai");
  CTime t(2024, 2, 29, 24, 0, 5);  // 24:00 is the next day's midnight
  EXPECT_EQ(t.Format(L"%Y-%m-%d %H:%M:%S"), L"2024-03-01 00:00:05");
  EXPECT_EQ(t.Format("%Y%m%d"), "20240301");
  // 1 March 2024 is a Friday. %w counts from Sunday as 0 and gives 5, while GetDayOfWeek counts
  // from Sunday as 1 and gives 6.
  EXPECT_EQ(t.Format(L"星期%w"), L"星期5");
  EXPECT_EQ(t.Format(L""), L"");
  EXPECT_EQ(t.GetDayOfWeek(), 6);
}

// Binary mode hands over the bytes as stored, so the tests can tell "\r\n" from "\n". A file that
// can't be opened reads as empty text.
std::string ReadAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Values of up to 511 characters fit beside the terminator; a longer one would come back cut.
std::wstring Get(const wchar_t *section, const wchar_t *key, const wchar_t *fallback, const std::wstring &file) {
  wchar_t buffer[512];
  GetPrivateProfileStringW(section, key, fallback, buffer, 512, file.c_str());
  return buffer;
}

TEST(PrivateProfileTest, SectionsAndKeysMatchInAnyLetterCaseAndMissingReadsAsDefault) {
  ScratchFolder folder;
  std::ofstream(folder.File("version.ini"), std::ios::binary)
      << "; update state\r\n[EXE]\r\nKey = abc \r\nVersion=1.2.3.4\r\n\r\n[Other]\r\nkey=other\r\n";
  const std::wstring file = folder.WidePath() + L"version.ini";
  EXPECT_EQ(Get(L"EXE", L"Version", L"", file), L"1.2.3.4");
  EXPECT_EQ(Get(L"exe", L"VERSION", L"", file), L"1.2.3.4");
  // The file holds "Key = abc " with blanks around the name and the value, and neither side keeps
  // them. The [Other] section has the same key, so this also shows that the search stays inside
  // its section.
  EXPECT_EQ(Get(L"Exe", L"key", L"", file), L"abc");
  EXPECT_EQ(Get(L"OTHER", L"KEY", L"", file), L"other");
  EXPECT_EQ(Get(L"EXE", L"Missing", L"fallback", file), L"fallback");
  EXPECT_EQ(Get(L"Nowhere", L"Version", L"", file), L"");
  // A null default reads as empty text, even when the file itself does not exist.
  EXPECT_EQ(Get(L"EXE", L"Version", nullptr, folder.WidePath() + L"absent.ini"), L"");
  EXPECT_EQ(Get(L"EXE", L"Version", L"d", folder.WidePath() + L"absent.ini"), L"d");

  wchar_t small[4];
  EXPECT_EQ(GetPrivateProfileStringW(L"EXE", L"Version", L"", small, 4, file.c_str()), 3u);
  EXPECT_EQ(std::wstring(small), L"1.2");
}

TEST(PrivateProfileTest, AWriteCreatesTheFileAndKeepsItsOtherKeys) {
  ScratchFolder folder;
  const std::wstring file = folder.WidePath() + L"version.ini";
  ASSERT_TRUE(WritePrivateProfileStringW(L"EXE", L"Version", L"1.0.0.1", file.c_str()));
  EXPECT_EQ(ReadAll(folder.File("version.ini")), "[EXE]\r\nVersion=1.0.0.1\r\n");

  ASSERT_TRUE(WritePrivateProfileStringW(L"EXE", L"Key", L"skip", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(L"Second", L"名字", L"值", file.c_str()));
  // The names match the existing entry despite their letter case, so its line is replaced and no
  // second one is added. The line takes the new spelling of the key, while the section header
  // keeps its old one. The 35 bytes compared below are 7 for the header, 17 for this line, 10 for
  // Key and the bracket that opens the next section.
  ASSERT_TRUE(WritePrivateProfileStringW(L"exe", L"VERSION", L"2.0.0.0", file.c_str()));
  EXPECT_EQ(Get(L"EXE", L"Version", L"", file), L"2.0.0.0");
  EXPECT_EQ(Get(L"EXE", L"Key", L"", file), L"skip");
  EXPECT_EQ(Get(L"second", L"名字", L"", file), L"值");
  // The key was rewritten in place, the new key went to the end of its section.
  EXPECT_EQ(ReadAll(folder.File("version.ini")).substr(0, 35), "[EXE]\r\nVERSION=2.0.0.0\r\nKey=skip\r\n[");

  // A file written elsewhere with '\n' line ends keeps them and its comments.
  std::ofstream(folder.File("plain.ini"), std::ios::binary) << "# note\n[a]\nx=1\n";
  const std::wstring plain = folder.WidePath() + L"plain.ini";
  // L"A" finds the section written as [a], and the added line takes over the file's "\n" ending.
  ASSERT_TRUE(WritePrivateProfileStringW(L"A", L"y", L"2", plain.c_str()));
  EXPECT_EQ(ReadAll(folder.File("plain.ini")), "# note\n[a]\nx=1\ny=2\n");

  // The write creates a missing file but not a missing folder, here "no".
  EXPECT_FALSE(WritePrivateProfileStringW(L"EXE", L"Version", L"1", (folder.WidePath() + L"no/such.ini").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(WritePrivateProfileStringW(L"EXE", nullptr, L"1", file.c_str()));
}

TEST(PrivateProfileTest, ALineBreakInANameOrValueIsRefusedAndTheFileStays) {
  ScratchFolder folder;
  const std::wstring file = folder.WidePath() + L"version.ini";
  ASSERT_TRUE(WritePrivateProfileStringW(L"EXE", L"Version", L"1.0", file.c_str()));
  // The whole file is kept for comparison, so a refused write that changed even one byte would
  // show.
  const std::string before = ReadAll(folder.File("version.ini"));
  // Written as they stand, these texts would spill over into lines of their own: the first would
  // add a Key entry to [EXE], the second would open a section [Other]. A lone "\r" counts as a
  // line break too, and the section and key names are checked like the value.
  struct Case {
    const wchar_t *section, *key, *value;
  } cases[] = {
      {L"EXE", L"Version", L"2.0\r\nKey=stolen"},
      {L"EXE", L"Version", L"2.0\n[Other]"},
      {L"EXE", L"Version", L"2.0\r"},
      {L"EXE", L"Key\nVersion", L"x"},
      {L"EXE]\r\n[Other", L"Key", L"x"},
  };
  for (const Case &c : cases) {
    // Clears the code left by the previous case, which would otherwise satisfy the check below
    // even if this call set none.
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringW(c.section, c.key, c.value, file.c_str())) << c.value;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(ReadAll(folder.File("version.ini")), before);
  EXPECT_EQ(Get(L"EXE", L"Key", L"none", file), L"none");
}

TEST(ShellStringTest, StrToIntExReadsDecimalAndWithTheFlagHex) {
  // Reading stops at the first character that does not fit, and one digit is enough for success.
  // So "0x1F" without the hex flag is a valid 0 that ends at the x, and "0x" with the flag is 0 as
  // well. With no digit at all the call fails. 0xFFFFFFFF fills all 32 bits and so reads as -1.
  struct Case {
    const wchar_t *text;
    DWORD flags;
    BOOL ok;
    int value;
  } const cases[] = {
      {L"42", STIF_DEFAULT, TRUE, 42},         {L"  -17xyz", STIF_DEFAULT, TRUE, -17},
      {L"+8", STIF_DEFAULT, TRUE, 8},          {L"0x1F", STIF_DEFAULT, TRUE, 0},
      {L"0x1F", STIF_SUPPORT_HEX, TRUE, 31},   {L"0XfF00", STIF_SUPPORT_HEX, TRUE, 0xFF00},
      {L"0xFFFFFFFF", STIF_SUPPORT_HEX, TRUE, -1}, {L"12", STIF_SUPPORT_HEX, TRUE, 12},
      {L"0x", STIF_SUPPORT_HEX, TRUE, 0},      {L"", STIF_DEFAULT, FALSE, 0},
      {L"abc", STIF_SUPPORT_HEX, FALSE, 0},    {L"-", STIF_DEFAULT, FALSE, 0},
  };
  for (const Case &c : cases) {
    // 99 is not among the expected values, so the failing cases prove that the call stores 0 and
    // does not leave the variable alone.
    int value = 99;
    EXPECT_EQ(StrToIntEx(c.text, c.flags, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(ProcessTextTest, CommandLineHoldsTheProgramAndItsArguments) {
  std::wstring line = GetCommandLineW();
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring program = path;
  // Only the name after the last '/' is looked for, because the command line may give the program
  // by another path than the module name does. Without a slash, rfind gives npos, and adding 1
  // wraps to 0, which keeps the whole text.
  EXPECT_NE(line.find(program.substr(program.rfind(L'/') + 1)), std::wstring::npos) << line;
  // This compares the two pointers, not the characters.
  EXPECT_EQ(GetCommandLineW(), GetCommandLineW());  // one text for the process
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  OleUninitialize();
}

TEST(HandleTest, EveryCloseHandleCallCountsOnce) {
  // Earlier tests have closed handles in the same process, so only the difference from this value
  // means anything.
  const uint64_t before = win32::CloseHandleCount();
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_TRUE(CloseHandle(event));
  EXPECT_EQ(win32::CloseHandleCount(), before + 1);
  // The refused call raises the count too: it counts calls, not closed handles.
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_EQ(win32::CloseHandleCount(), before + 2);
}

}  // namespace
