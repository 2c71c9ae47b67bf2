/*
 * Checks the Windows file calls against a real folder: creating and deleting, searching by
 * pattern, file times, open modes and the error code of each refusal. The fixture gives each test
 * its own root folder, and tests build paths by adding names to m_root. Its WriteFile and List
 * helpers prepare files and collect search results. Where the stored form matters, the tests go
 * past the Windows layer and use stat or utime on the UTF-8 path. GetLastError is read right after
 * the call it belongs to, since a later call may change it.
 */
#include <windows.h>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

namespace {

// With -1 the count includes the terminator, so L"Log" gives 4 and the last byte is dropped again.
std::string Utf8(const std::wstring &wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), n, nullptr, nullptr);
  out.pop_back();
  return out;
}

// A fresh folder under the temporary folder, removed with its content.
class FileSystemTest : public ::testing::Test {
 protected:
  // The new GUID in the name keeps runs at the same time apart and makes sure the folder starts
  // empty. m_root ends in a slash, so a name can be added directly.
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    GUID guid;
    ASSERT_EQ(CoCreateGuid(&guid), S_OK);
    wchar_t name[40];
    // The text form of a GUID has 38 characters with its braces, so 40 places also hold the
    // terminator.
    StringFromGUID2(guid, name, 40);
    m_root = std::wstring(temp) + L"win32fs" + name + L"/";
    ASSERT_TRUE(CreateDirectoryW(m_root.c_str(), nullptr));
  }
  void TearDown() override {
    // This form of remove_all reports through the code and does not throw, so a failed clean-up
    // does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(Utf8(m_root), ignored);
  }

  // The method hides the Windows function of the same name, which is why that one is called with a
  // leading "::". CREATE_ALWAYS replaces the content of an existing file.
  void WriteFile(const std::wstring &name, const std::string &content) {
    HANDLE file = CreateFileW((m_root + name).c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr));
    ASSERT_EQ(written, content.size());
    CloseHandle(file);
  }

  // A search without a match gives an empty list. The first name comes with the opening call,
  // hence the do loop. The names are sorted because the order in which a folder is read is not
  // fixed.
  std::vector<std::wstring> List(const std::wstring &pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((m_root + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    // This tells the normal end of the list from a search that broke off, and must be read before
    // FindClose can change the code.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    std::sort(names.begin(), names.end());
    return names;
  }

  std::wstring m_root;
};

TEST_F(FileSystemTest, FoldersAreCreatedAndRemovedOneLevelAtATime) {
  const std::wstring folder = m_root + L"Log";
  EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(PathFileExistsW(folder.c_str()));

  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  EXPECT_EQ(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(CreateDirectoryW(folder.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

  EXPECT_FALSE(CreateDirectoryW((m_root + L"a/b").c_str(), nullptr));  // no parents made
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // The file makes the folder non-empty; it can be removed only after the file has been deleted
  // below.
  WriteFile(L"Log/x.log", "x");
  EXPECT_FALSE(RemoveDirectoryW(folder.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(DeleteFileW(folder.c_str()));  // a folder is not a file
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(DeleteFileW((m_root + L"Log\\x.log").c_str()));  // either separator
  EXPECT_FALSE(DeleteFileW((m_root + L"Log/x.log").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A missing folder on the way gives another error than a missing file in an existing folder, as
  // tested just above.
  EXPECT_FALSE(DeleteFileW((m_root + L"nofolder/x.log").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(RemoveDirectoryW(folder.c_str()));
  EXPECT_FALSE(PathFileExistsW(folder.c_str()));
}

TEST_F(FileSystemTest, FindListsMatchingNamesWithTheirKind) {
  WriteFile(L"a.log", "1");
  WriteFile(L"B.LOG", "22");
  WriteFile(L"c.txt", "333");
  WriteFile(L"noext", "");
  ASSERT_TRUE(CreateDirectoryW((m_root + L"sub.log").c_str(), nullptr));

  // The order is by character code: the dot comes before capitals and capitals before small
  // letters, so B.LOG stands before a.log.
  const std::vector<std::wstring> all = {L".", L"..", L"B.LOG", L"a.log", L"c.txt", L"noext", L"sub.log"};
  EXPECT_EQ(List(L"*"), all);
  // "*.*" also finds noext, although that name has no dot.
  EXPECT_EQ(List(L"*.*"), all);
  // Letter case does not matter to the pattern, and folders are matched like files.
  EXPECT_EQ(List(L"*.log"), (std::vector<std::wstring>{L"B.LOG", L"a.log", L"sub.log"}));
  EXPECT_EQ(List(L"?.txt"), (std::vector<std::wstring>{L"c.txt"}));
  EXPECT_EQ(List(L"noext"), (std::vector<std::wstring>{L"noext"}));

  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((m_root + L"*.log").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  int seen = 0;
  do {
    const std::wstring name = data.cFileName;
    const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Both directions are checked: sub.log must carry the folder flag and the two files must not.
    EXPECT_EQ(folder, name == L"sub.log") << Utf8(name);
    if (name == L"B.LOG") {
      EXPECT_EQ(data.nFileSizeLow, 2u);
    }
    ++seen;
  } while (FindNextFileW(find, &data));
  EXPECT_EQ(seen, 3);
  FindClose(find);

  EXPECT_EQ(FindFirstFileW((m_root + L"*.dat").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileW((m_root + L"missing/*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileSystemTest, ChineseNamesRoundTrip) {
  ASSERT_TRUE(CreateDirectoryW((m_root + L"账户").c_str(), nullptr));
  WriteFile(L"账户/日志.log", "内容");
  // The pattern may lead through a folder, but the names found come back without it.
  EXPECT_EQ(List(L"账户/*.log"), (std::vector<std::wstring>{L"日志.log"}));
  struct stat info;
  EXPECT_EQ(stat((Utf8(m_root) + "账户/日志.log").c_str(), &info), 0);  // stored as UTF-8
  EXPECT_TRUE(DeleteFileW((m_root + L"账户\\日志.log").c_str()));
  EXPECT_TRUE(RemoveDirectoryW((m_root + L"账户").c_str()));
}

// Old-file clean-up compares now with each entry's last-write time.
TEST_F(FileSystemTest, LastWriteTimeIsTheModificationTime) {
  WriteFile(L"old.log", "x");
  const time_t threeDaysAgo = time(nullptr) - 3 * 86400;
  // The two fields are the access and the modification time. Both are set to the same moment,
  // 259200 seconds back.
  utimbuf times{threeDaysAgo, threeDaysAgo};
  ASSERT_EQ(utime((Utf8(m_root) + "old.log").c_str(), &times), 0);

  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((m_root + L"old.log").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  FindClose(find);
  // The search is already closed, but data is the caller's own copy and stays valid.
  EXPECT_EQ(win32::UnixTimeFromFileTime(data.ftLastWriteTime), threeDaysAgo);

  HANDLE file = CreateFileW((m_root + L"old.log").c_str(), GENERIC_READ, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME written;
  ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
  // The search and the open handle must report the very same time, not just the same second.
  EXPECT_EQ(CompareFileTime(&written, &data.ftLastWriteTime), 0);
  CloseHandle(file);

  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // -1 means that the first time is the earlier one.
  EXPECT_EQ(CompareFileTime(&written, &now), -1);
}

TEST_F(FileSystemTest, OpenDispositionsAndAppend) {
  const std::wstring path = m_root + L"data.txt";
  const auto open = [&](DWORD access, DWORD disposition) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_WRITE, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  EXPECT_EQ(open(GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  HANDLE file = open(GENERIC_WRITE, OPEN_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // OPEN_ALWAYS succeeds whether or not the file was there; the last error is what tells them
  // apart. A new file gives ERROR_SUCCESS, an existing one ERROR_ALREADY_EXISTS with an equally
  // valid handle.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  DWORD n = 0;
  EXPECT_TRUE(::WriteFile(file, "hello", 5, &n, nullptr));
  CloseHandle(file);

  file = open(GENERIC_WRITE, OPEN_ALWAYS);  // existing: kept, pointer at the start
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Without this move the write would start at 0 and overwrite "hello". The result is the new
  // position, 5, and six more bytes make 11.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), 5u);
  EXPECT_TRUE(::WriteFile(file, " world", 6, &n, nullptr));
  EXPECT_EQ(GetFileSize(file, nullptr), 11u);
  // The position is 11 after the write, so going back 20 would end at -9, before the start of the
  // file.
  EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  CloseHandle(file);

  // CREATE_NEW refuses an existing file, with a different code from the one OPEN_ALWAYS leaves on
  // success.
  EXPECT_EQ(open(GENERIC_WRITE, CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));

  file = open(GENERIC_READ, OPEN_EXISTING);
  char buffer[8];
  EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &n, nullptr));
  // The 11 bytes arrive through the 8-byte buffer as 8, then 3, then 0. The buffer has no
  // terminator, so n has to give the length.
  EXPECT_EQ(std::string(buffer, n), "hello wo");
  EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &n, nullptr));
  EXPECT_EQ(std::string(buffer, n), "rld");
  EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &n, nullptr));  // end of file is not an error
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(::WriteFile(file, "x", 1, &n, nullptr));  // opened for reading only
  CloseHandle(file);

  file = open(GENERIC_WRITE, CREATE_ALWAYS);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(GetFileSize(file, nullptr), 0u);  // replaced
  CloseHandle(file);

  // A folder can't be opened as a file; it is refused as access denied, not as missing.
  EXPECT_EQ(CreateFileW(m_root.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, buffer, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Needs no folder of its own, so it does without the fixture.
TEST(FileSystemPathTest, EmptyOrNullPathsFail) {
  EXPECT_FALSE(CreateDirectoryW(L"", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesW(nullptr), INVALID_FILE_ATTRIBUTES);
  WIN32_FIND_DATAW data;
  // After the last slash there is no name or pattern left to search for.
  EXPECT_EQ(FindFirstFileW(L"/tmp/", &data), INVALID_HANDLE_VALUE);
}

}  // namespace
