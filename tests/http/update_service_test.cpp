// The update service's query and the installer check, against the update
// service peer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "http/StreamingServer.h"
#include "peers/UpdatePeer.h"
#include "support/scratch_folder.h"
#include "Utils/Encoding.h"
#include "Utils/UpdateService.h"

namespace {

using peers::UpdatePeer;
using peers::UpdateReply;

// The members are read as isForce, version, url, remark, md5, and reading ends at the first one
// that is missing or of the wrong type; what was read before it is kept. With a null url, isForce
// true and version 2.0.1 stay, while the remark and md5 behind it are dropped although both are
// good strings.
TEST(UpdateInfoTest, MembersAreReadInOrderUntilTheFirstThatDoesNotFit) {
  struct Case {
    const char *reply;
    UpdateInfo expected;
  } cases[] = {
      {R"({"isForce":true,"version":"2.0.1","url":"https://u/setup.exe","remark":"★ 修复","md5":"AB12"})",
       {L"2.0.1", true, L"https://u/setup.exe", L"★ 修复", L"AB12"}},
      // A number is not a boolean: nothing is read.
      {R"({"isForce":1,"version":"2.0.1","url":"u","remark":"r","md5":"m"})", {}},
      // No digest: the rest stays.
      {R"({"isForce":false,"version":"2.0.1","url":"u","remark":"r"})", {L"2.0.1", false, L"u", L"r", L""}},
      {R"({"isForce":false,"version":2,"url":"u"})", {L"", false, L"", L"", L""}},
      {R"({"isForce":true,"version":"2.0.1","url":null,"remark":"r","md5":"m"})", {L"2.0.1", true, L"", L"", L""}},
      {"not json", {}},
      {R"(["isForce"])", {}},
      {"", {}},
  };
  for (const Case &c : cases) {
    const UpdateInfo info = ParseUpdateInfo(c.reply);
    EXPECT_EQ(info.version, c.expected.version) << c.reply;
    EXPECT_EQ(info.isForce, c.expected.isForce) << c.reply;
    EXPECT_EQ(info.url, c.expected.url) << c.reply;
    EXPECT_EQ(info.remark, c.expected.remark) << c.reply;
    EXPECT_EQ(info.md5, c.expected.md5) << c.reply;
  }
}

class UpdateQueryTest : public ::testing::Test {
 protected:
  // The address is set through a free function, not on an object, so it outlives a test. Setting
  // it here points the next query at this test's own peer.
  void SetUp() override { SetUpdateServiceAddress(Utf8ToWide(peer.BaseUrl())); }
  UpdatePeer peer;
};

TEST_F(UpdateQueryTest, PostsTheKeyAsJsonAndReadsTheAnswer) {
  peer.Script("/v1/soft/getsoftlastversion",
              UpdateReply{200, "OK", {}, R"({"isForce":false,"version":"1.2.4","url":"https://u/s.exe","remark":"r","md5":"m"})"});
  const UpdateInfo info = QueryLatestVersion(L"键-1");
  EXPECT_EQ(info.version, L"1.2.4");
  EXPECT_EQ(info.url, L"https://u/s.exe");

  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/v1/soft/getsoftlastversion");
  // The key travels as UTF-8: the three escaped bytes are the character 键. The last escape ends at
  // the dash, which is no hex digit.
  EXPECT_EQ(requests[0].body, "{\"key\":\"\xE9\x94\xAE-1\"}");
  bool json = false;
  for (const auto &[name, value] : requests[0].headers) json |= name == "content-type" && value == "application/json";
  EXPECT_TRUE(json);
}

TEST_F(UpdateQueryTest, AnythingButAGoodReplyOffersNothing) {
  // The body would parse to version 9 by itself, so the empty version shows that the status
  // decides.
  peer.Script("/v1/soft/getsoftlastversion", UpdateReply{500, "Error", {}, R"({"isForce":false,"version":"9"})"});
  EXPECT_EQ(QueryLatestVersion(L"k").version, L"");
  peer.Script("/v1/soft/getsoftlastversion", UpdateReply{200, "OK", {}, ""});
  EXPECT_EQ(QueryLatestVersion(L"k").version, L"");
  // An answer padded beyond what a reply may hold is refused, even though
  // the part read would parse.
  StreamingServer padded(-1, 9 << 20, R"({"isForce":false,"version":"9"})", ' ');
  SetUpdateServiceAddress(Utf8ToWide(padded.BaseUrl()));
  EXPECT_EQ(QueryLatestVersion(L"k").version, L"");

  peers::ClosedPort closed;
  SetUpdateServiceAddress(L"http://127.0.0.1:" + std::to_wstring(closed.Port()));
  EXPECT_EQ(QueryLatestVersion(L"k").version, L"");
}

TEST(InstallerCheckTest, OnlyAnHttpsDownloadWithItsDigestMayStart) {
  ScratchFolder folder("installer-check");
  const std::wstring empty = Utf8ToWide(folder.File("empty.exe"));
  std::ofstream(folder.File("empty.exe")).close();
  const std::wstring setup = Utf8ToWide(folder.File("setup.exe"));
  // The temporary stream is closed at the end of the statement, so the three bytes are on disk
  // before the check reads them.
  std::ofstream(folder.File("setup.exe")) << "abc";
  const std::wstring https = L"https://update.example/setup.exe";

  // The digest is compared without regard to letter case, so both spellings pass for the same
  // file.
  EXPECT_TRUE(MayStartInstaller(https, setup, L"900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_TRUE(MayStartInstaller(https, setup, L"900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_TRUE(MayStartInstaller(https, empty, L"d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_FALSE(MayStartInstaller(L"http://update.example/setup.exe", setup, L"900150983cd24fb0d6963f7d28e17f72"));
  // A well-formed digest that belongs to the empty file, not to this one.
  EXPECT_FALSE(MayStartInstaller(https, setup, L"d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_FALSE(MayStartInstaller(https, setup, L""));
  // This digest fits empty content, so a file that cannot be opened must not be taken for an empty
  // one.
  EXPECT_FALSE(MayStartInstaller(https, Utf8ToWide(folder.File("missing.exe")), L"d41d8cd98f00b204e9800998ecf8427e"));
}

}  // namespace
