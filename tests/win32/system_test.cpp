/*
 * Exercises Win32-style calls for module paths, folders, GUIDs and clocks on a system with
 * slash-separated paths and POSIX environment variables. Expected values are either fixed literals
 * or worked out from a second call. The environment variables, the time zone and the current
 * directory belong to the whole process, so a test that changes one puts it back before it ends.
 */
#include <windows.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cwctype>
#include <set>
#include <string>

namespace {

TEST(ModulePathTest, ProgramPathAndFolder) {
  wchar_t path[1024];
  const DWORD n = GetModuleFileNameW(nullptr, path, 1024);
  ASSERT_GT(n, 0u);
  const std::wstring full(path, n);
  EXPECT_EQ(full.front(), L'/');
  EXPECT_NE(full.find(L"win32_test"), std::wstring::npos);

  const std::wstring folder = win32::GetProgramFolder();
  EXPECT_EQ(folder.back(), L'/');
  // The folder already ends in a slash, so the name is taken from one past the last slash; joining
  // the two must give the full path without a doubled separator.
  EXPECT_EQ(folder + full.substr(full.rfind(L'/') + 1), full);

  // Five slots hold four characters and the terminator. A return equal to the buffer size, not the
  // four characters stored, is what tells a caller the path was cut.
  wchar_t small[5];
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);  // cut and terminated
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::wstring(small), full.substr(0, 4));
  int dummy = 0;
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(&dummy), path, 1024), 0u);
}

TEST(ModulePathTest, TempPathEndsWithSeparator) {
  const char *saved = std::getenv("TMPDIR");
  // Copied because setenv and unsetenv may invalidate the pointer getenv returned.
  const std::string restore = saved != nullptr ? saved : "";
  const struct {
    const char *tmpdir;
    const wchar_t *expected;
  } cases[] = {{nullptr, L"/tmp/"}, {"", L"/tmp/"}, {"/var/tmp", L"/var/tmp/"}, {"/data/临时/", L"/data/临时/"}};
  for (const auto &c : cases) {
    if (c.tmpdir == nullptr) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", c.tmpdir, 1);
    }
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, buffer);
    EXPECT_EQ(std::wstring(buffer, n), c.expected);
    // On success the count leaves out the terminator, while the size needed includes it: "/tmp/"
    // gives 5, then 6.
    EXPECT_EQ(GetTempPathW(2, buffer), n + 1);  // too small: the size needed
  }
  if (saved != nullptr) {
    setenv("TMPDIR", restore.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

TEST(ModulePathTest, CurrentDirectoryFollowsSet) {
  wchar_t before[1024];
  ASSERT_GT(GetCurrentDirectoryW(1024, before), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(L"/"));
  wchar_t now[1024];
  EXPECT_EQ(GetCurrentDirectoryW(1024, now), 1u);
  EXPECT_STREQ(now, L"/");
  EXPECT_FALSE(SetCurrentDirectoryW(L"/no/such/folder"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(SetCurrentDirectoryW(before));
}

TEST(GuidTest, TextFormIsBracedUpperCaseHex) {
  const GUID guid = {0x0123ABCD, 0x45EF, 0x4a01, {0x8b, 0x02, 0xc3, 0x04, 0xd5, 0x06, 0xe7, 0x08}};
  // 32 hex digits, 4 hyphens and 2 braces make 38 characters, plus the terminator.
  wchar_t text[39];
  EXPECT_EQ(StringFromGUID2(guid, text, 39), 39);
  EXPECT_STREQ(text, L"{0123ABCD-45EF-4A01-8B02-C304D506E708}");
  EXPECT_EQ(StringFromGUID2(guid, text, 38), 0);
}

TEST(GuidTest, NewGuidsAreVersionFourAndDistinct) {
  std::set<std::wstring> seen;
  for (int i = 0; i < 1000; ++i) {
    GUID guid;
    ASSERT_EQ(CoCreateGuid(&guid), S_OK);
    // The version sits in the top four bits of Data3, and the variant in the top two bits of
    // Data4[0], which must be binary 10.
    EXPECT_EQ(guid.Data3 >> 12, 4);
    EXPECT_EQ(guid.Data4[0] & 0xC0, 0x80);
    wchar_t text[39];
    ASSERT_EQ(StringFromGUID2(guid, text, 39), 39);
    for (int j = 1; j < 37; ++j) EXPECT_FALSE(std::iswlower(static_cast<wint_t>(text[j])));
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

TEST(TimeTest, TickCountNeverGoesBack) {
  ULONGLONG last = GetTickCount64();
  for (int i = 0; i < 1000; ++i) {
    const ULONGLONG now = GetTickCount64();
    EXPECT_GE(now, last);
    last = now;
  }
  const ULONGLONG before = GetTickCount64();
  Sleep(20);
  EXPECT_GE(GetTickCount64() - before, 19u);
}

TEST(TimeTest, LocalTimeFollowsTheTimeZone) {
  const char *saved = std::getenv("TZ");
  const std::string restore = saved != nullptr ? saved : "";
  setenv("TZ", "Asia/Shanghai", 1);
  // Makes the C library read TZ again after the change.
  tzset();
  SYSTEMTIME utc;
  SYSTEMTIME local;
  GetSystemTime(&utc);
  GetLocalTime(&local);
  // Shanghai is UTC+8 with no daylight saving; allow for a minute changing between the calls.
  const int utcMinutes = utc.wHour * 60 + utc.wMinute;
  const int localMinutes = local.wHour * 60 + local.wMinute;
  // Wraps across midnight: 20:00 UTC is 1200 and 04:00 local is 240, so -960 becomes 480.
  const int difference = ((localMinutes - utcMinutes) % 1440 + 1440) % 1440;
  EXPECT_TRUE(difference == 480 || difference == 481) << difference;
  if (saved != nullptr) {
    setenv("TZ", restore.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(TimeTest, FileTimeConversions) {
  const SYSTEMTIME epoch = {1970, 1, 4, 1, 0, 0, 0, 0};
  FILETIME file;
  ASSERT_TRUE(SystemTimeToFileTime(&epoch, &file));
  EXPECT_EQ((static_cast<uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime, 116444736000000000ull);
  EXPECT_EQ(win32::UnixTimeFromFileTime(file), 0);

  // The weekday is passed as 0 although the date is a Thursday; the conversion back must work it
  // out from the date.
  const SYSTEMTIME leap = {2024, 2, 0, 29, 23, 59, 58, 123};
  ASSERT_TRUE(SystemTimeToFileTime(&leap, &file));
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
  EXPECT_EQ(back.wYear, 2024);
  EXPECT_EQ(back.wMonth, 2);
  EXPECT_EQ(back.wDay, 29);
  EXPECT_EQ(back.wDayOfWeek, 4);  // a Thursday
  EXPECT_EQ(back.wHour, 23);
  EXPECT_EQ(back.wSecond, 58);
  EXPECT_EQ(back.wMilliseconds, 123);
  // The fraction is dropped, not rounded up to the next second.
  EXPECT_EQ(win32::UnixTimeFromFileTime(win32::FileTimeFromUnixTime(1700000000, 999999999)), 1700000000);

  // A 29 February outside a leap year, a thirteenth month, and a year before 1601, where FILETIME
  // starts counting.
  const SYSTEMTIME bad[] = {{2023, 2, 0, 29, 0, 0, 0, 0}, {2024, 13, 0, 1, 0, 0, 0, 0}, {1600, 1, 0, 1, 0, 0, 0, 0}};
  for (const SYSTEMTIME &t : bad) EXPECT_FALSE(SystemTimeToFileTime(&t, &file));
}

}  // namespace
