/*
 * Fetches captcha pictures from a local HTTP peer through RequestVerifyCodeGet and checks the
 * returned path, the recorded request and the files left on disk. The fixture points TMPDIR at a
 * scratch folder and the trade address at the peer, so the paths it computes must match those the
 * downloader builds. A test usually sets the peer's reply, asks for a picture and then compares
 * files and requests. RemoveCaptchaPicture is checked against the same paths.
 */
#include "Utils/Encoding.h"
#include "Utils/HttpEndpoints.h"
#include "Utils/HttpSettings.h"

#include "support/http_peer_test.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using peers::HttpPeer;
using peers::PeerOptions;
using peers::PeerReply;

class CaptchaTest : public HttpPeerTest {
 protected:
  void SetUp() override {
    m_tmp = m_scratch.Path();
    m_tmp.pop_back();  // no trailing '/'
    setenv("TMPDIR", m_tmp.c_str(), 1);
    // Tests compare whole path strings, so this must follow the downloader's naming: user 1000 and
    // process 4321 give norvik-1000/zel-4321.png under TMPDIR.
    m_folder = m_tmp + "/norvik-" + std::to_string(getuid());
    m_picture = m_folder + "/zel-" + std::to_string(getpid()) + ".png";
    const std::wstring url = Utf8ToWide(m_peer.BaseUrl());
    // The lambda holds its own copy of the address, so it stays usable after SetUp returns.
    SetTradeUrlSource([url] { return url; });
    SetHttpTimeLimit(30000);
  }
  void TearDown() override {
    HttpPeerTest::TearDown();
    // The environment belongs to the whole process, so a TMPDIR left set would point later tests
    // at this test's folder.
    unsetenv("TMPDIR");
  }

  static bool Exists(const std::string &path) {
    struct stat info {};
    // lstat does not follow a final link, so even a dangling link counts as existing.
    return lstat(path.c_str(), &info) == 0;
  }
  static std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened reads as empty text, so a match with non-empty content also
    // shows that the file exists.
    return text.str();
  }

  ScratchFolder m_scratch{"norvik-captcha-test"};
  HttpPeer m_peer{PeerOptions{}};
  std::string m_tmp;
  std::string m_folder;
  std::string m_picture;  // this process's
};

TEST_F(CaptchaTest, DownloadsThePictureIntoAPrivateFolder) {
  PeerReply picture;
  // The explicit length keeps the NUL at index 8; without it the text would end after eight bytes.
  picture.body = std::string("\x89PNG\r\n\x1a\n\0\x01\x02", 11);
  m_peer.SetDefaultReply(picture);
  const std::string path = RequestVerifyCodeGet(L"ab c/../x?#中");
  EXPECT_EQ(path, m_picture);
  EXPECT_EQ(ReadFile(path), picture.body);
  struct stat info {};
  ASSERT_EQ(stat(m_folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  auto requests = m_peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  // The id stays one path segment, whatever it holds.
  EXPECT_EQ(requests[0].uri, "/v1/verifycode/get/ab%20c%2F%2E%2E%2Fx%3F%23%E4%B8%AD.png");
  EXPECT_EQ(requests[0].path, "/v1/verifycode/get/ab c/../x?#中.png");
  // Starts as true, so the check also fails if Header leaves the flag untouched.
  bool found = true;
  requests[0].Header("Authorization", &found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(requests[0].body.empty());

  // A second picture replaces the first.
  picture.body = "second";
  m_peer.SetDefaultReply(picture);
  EXPECT_EQ(RequestVerifyCodeGet(L"id2"), path);
  EXPECT_EQ(ReadFile(path), "second");

  // Removed when no longer needed; removing again is no error.
  RemoveCaptchaPicture();
  EXPECT_FALSE(Exists(path));
  RemoveCaptchaPicture();
}

// Two Norvik instances of one user logging in at once: each keeps the
// picture it asked for, and removes only its own.
TEST_F(CaptchaTest, EachProcessDownloadsIntoAFileOfItsOwn) {
  m_peer.Script("/v1/verifycode/get/mine.png", {200, "my picture", {}});
  m_peer.Script("/v1/verifycode/get/theirs.png", {200, "their picture", {}});
  const std::string mine = RequestVerifyCodeGet(L"mine");
  ASSERT_EQ(mine, m_picture);

  // The child inherits TMPDIR and the trade address but has a new process id, so it writes to the
  // same folder under another name.
  const pid_t other = fork();
  ASSERT_NE(other, -1);
  if (other == 0) {
    // The other instance: it leaves by _exit, past the test machinery it
    // shares with this one.
    _exit(RequestVerifyCodeGet(L"theirs").empty() ? 1 : 0);
  }
  int status = 0;
  // Waiting ensures the child's download is over before the files are compared; exit code 1 would
  // mean it got an empty path.
  ASSERT_EQ(waitpid(other, &status, 0), other);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string theirs = m_folder + "/zel-" + std::to_string(other) + ".png";

  EXPECT_EQ(ReadFile(mine), "my picture");
  EXPECT_EQ(ReadFile(theirs), "their picture");
  RemoveCaptchaPicture();
  EXPECT_FALSE(Exists(mine));
  EXPECT_TRUE(Exists(theirs));
}

TEST_F(CaptchaTest, NoTradeAddressMakesNoRequest) {
  SetTradeUrlSource(nullptr);
  EXPECT_EQ(RequestVerifyCodeGet(L"abc"), "");
  EXPECT_TRUE(m_peer.Requests().empty());
}

TEST_F(CaptchaTest, FailedDownloadGivesEmptyReply) {
  PeerReply missing;
  missing.status = 404;
  m_peer.SetDefaultReply(missing);
  EXPECT_EQ(RequestVerifyCodeGet(L"abc"), "");
}

TEST_F(CaptchaTest, OpenFolderIsMadePrivate) {
  ASSERT_EQ(mkdir(m_folder.c_str(), 0777), 0);
  // mkdir's mode is reduced by the umask, so chmod is needed to really open the folder to
  // everyone.
  ASSERT_EQ(chmod(m_folder.c_str(), 0777), 0);
  EXPECT_EQ(RequestVerifyCodeGet(L"abc"), m_picture);
  struct stat info {};
  ASSERT_EQ(stat(m_folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(CaptchaTest, PlantedLinkOrFileIsRefused) {
  const std::string elsewhere = m_tmp + "/elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  // The target is a private folder of the same user, which leaves the link itself as the ground
  // for refusal.
  ASSERT_EQ(symlink(elsewhere.c_str(), m_folder.c_str()), 0);
  EXPECT_EQ(RequestVerifyCodeGet(L"abc"), "");
  EXPECT_TRUE(m_peer.Requests().empty());
  // Nor is anything removed through the link.
  const std::string planted = elsewhere + "/zel-" + std::to_string(getpid()) + ".png";
  std::ofstream(planted) << "x";
  RemoveCaptchaPicture();
  EXPECT_TRUE(Exists(planted));

  // unlink takes away the link and not the folder behind it, which frees the name for a plain
  // file.
  ASSERT_EQ(unlink(m_folder.c_str()), 0);
  std::ofstream(m_folder) << "x";
  EXPECT_EQ(RequestVerifyCodeGet(L"abc"), "");
  EXPECT_TRUE(m_peer.Requests().empty());
}

}  // namespace
