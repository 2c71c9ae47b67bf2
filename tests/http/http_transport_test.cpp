/*
 * Runs CurlPost and CurlDownload over real sockets against servers on the local machine. A test
 * sets up a peer's reply, makes the call, then compares what came back with what the peer recorded
 * and what was logged. Failures reach the caller only as an empty string or false, so log lines
 * tell most of the causes apart. The time limit and the trust file are set through free functions
 * and outlive a call, so the fixture sets both again before each test. The TLS tests also share
 * one certificate authority for their whole suite.
 */
#include "Utils/HttpSettings.h"
#include "Utils/HttpTransport.h"

#include "http/LogCapture.h"
#include "http/StreamingServer.h"
#include "peers/TcpPeer.h"
#include "support/http_peer_test.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

using peers::ClosedPort;
using peers::HttpPeer;
using peers::PeerOptions;
using peers::PeerReply;

// Gives an empty string for a file that cannot be opened as well as for an empty one, so a size of
// 0 does not prove that the file exists. Binary mode keeps the bytes as they were written.
std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TransportTest : public HttpPeerTest {
 protected:
  void SetUp() override {
    SetHttpTimeLimit(30000);
    SetHttpTrustFile("");
  }
};

TEST_F(TransportTest, PostReturnsTheBodyOfA200Reply) {
  HttpPeer peer(PeerOptions{});
  PeerReply reply;
  // The non-ASCII text shows that the reply's bytes come back unconverted.
  reply.body = "{\"code\":0,\"msg\":\"成功\",\"data\":[1,2]}";
  peer.Script("/v1/x", reply);
  EXPECT_EQ(CurlPost(peer.BaseUrl() + "/v1/x", "Authorization:tok", "body text"), reply.body);

  auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/v1/x");
  EXPECT_EQ(requests[0].body, "body text");
  EXPECT_EQ(requests[0].Header("Authorization"), "tok");
  EXPECT_NE(requests[0].Header("User-Agent").find("Chrome/72.0.3626.121"), std::string::npos);
}

TEST_F(TransportTest, HeaderLineGoesOnlyWhenNotEmpty) {
  HttpPeer peer(PeerOptions{});
  CurlPost(peer.BaseUrl() + "/a", "", "{}");
  CurlPost(peer.BaseUrl() + "/b", "Content-Type:application/json;charset=UTF-8", "{}");
  auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // Starts as true so that the check below passes only if the lookup itself reports the header as
  // absent.
  bool found = true;
  requests[0].Header("Authorization", &found);
  EXPECT_FALSE(found);
  // Without a content type line libcurl's form default goes out.
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[1].Header("Content-Type"), "application/json;charset=UTF-8");
}

TEST_F(TransportTest, StatusOtherThan200GivesEmptyReplyAndOneLogLine) {
  // 204 is a success in HTTP, yet it counts as a failed call here just like 404 and 500: only 200
  // yields a body.
  for (int status : {204, 500, 404}) {
    SCOPED_TRACE(status);
    HttpPeer peer(PeerOptions{});
    PeerReply reply;
    reply.status = status;
    reply.body = status == 204 ? "" : "{\"code\":1}";
    peer.SetDefaultReply(reply);
    LogCapture log;
    EXPECT_EQ(CurlPost(peer.BaseUrl() + "/v1/order/new", "", "{}"), "");
    EXPECT_EQ(log.CountErrors("返回码:" + std::to_string(status) + "[" + peer.BaseUrl() + "/v1/order/new]"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST_F(TransportTest, RefusedConnectionGivesEmptyReply) {
  ClosedPort port;
  LogCapture log;
  EXPECT_EQ(CurlPost("http://127.0.0.1:" + std::to_string(port.Port()) + "/v1/x", "", "{}"), "");
  EXPECT_EQ(log.CountErrors("curl_easy_perform() failed: "), 1);
}

TEST_F(TransportTest, SlowServerMeetsTheTimeLimit) {
  HttpPeer peer(PeerOptions{});
  PeerReply slow;
  // The three times work together: the call should give up after 300 ms, the peer would answer
  // after 20 s, and the 15 s bound lies between. A loaded machine has room to be late, but a call
  // that waited for the reply would fail.
  slow.delay = std::chrono::seconds(20);
  peer.SetDefaultReply(slow);
  SetHttpTimeLimit(300);
  LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(CurlPost(peer.BaseUrl() + "/v1/x", "", "{}"), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  EXPECT_EQ(log.CountErrors("curl_easy_perform() failed: "), 1);
}

// A reply beyond the limit, announced or streamed, is a failed call with its
// own line, refused before the client holds more than the limit: the server
// gets to write little more than what the sockets buffer. A download (the
// captcha picture) is held to the same limit, in its file.
TEST_F(TransportTest, RepliesBeyondTheLimitAreRefused) {
  const size_t limit = kHttpReplyLimit;
  // The announced length and the bytes really streamed are separate, so a refusal can be provoked
  // by the length alone or by counting what arrives. The first two rows pin the boundary: exactly
  // the limit is taken, limit + 1 is not.
  struct Case {
    const char *name;
    long long announced;  // negative: chunked, no length
    size_t streamed;
    bool taken;
  } const cases[] = {
      {"exactly the limit", static_cast<long long>(limit), limit, true},
      {"one byte more", static_cast<long long>(limit) + 1, limit + 1, false},
      {"2 GiB announced", 2147483648LL, 4 * limit, false},
      {"chunked without end", -1, 4 * limit, false},
  };
  ScratchFolder scratch;
  const std::string file = scratch.File("zel.png");
  for (const Case &c : cases) {
    for (const bool download : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (download ? ", downloaded" : ", posted"));
      StreamingServer server(c.announced, c.streamed);
      LogCapture log;
      bool answered = false;
      size_t held = 0;
      if (download) {
        answered = CurlDownload(server.Url(), file);
        held = ReadFile(file).size();
      } else {
        const std::string reply = CurlPost(server.Url(), "", "{}");
        // CurlPost has no success flag; a non-empty reply stands for success, which works because
        // the accepted case carries a full limit of bytes.
        answered = !reply.empty();
        held = reply.size();
      }
      const size_t sent = server.Sent();
      if (c.taken) {
        EXPECT_TRUE(answered);
        EXPECT_EQ(held, limit);
        EXPECT_TRUE(log.Lines().empty());
        continue;
      }
      EXPECT_FALSE(answered);
      // A refused download may leave up to the limit in its file, while a refused post must hand
      // back nothing.
      EXPECT_LE(held, download ? limit : 0);
      EXPECT_EQ(log.CountErrors("reply larger than " + std::to_string(limit) + " bytes refused: " + server.Url()),
                1);
      EXPECT_EQ(log.Lines().size(), 1u);
      // Only the rows streaming 4 * limit can show an early hang-up. With limit + 1 bytes on
      // offer, sent would be below 2 * limit even if the client read everything.
      if (c.streamed > 2 * limit) {
        EXPECT_LT(sent, 2 * limit);
      }
    }
  }
}

// Uses no fixture, because SetUp sets 30000 itself and would hide a different default.
TEST(TransportDefaultsTest, TimeLimitIsThirtySeconds) { EXPECT_EQ(GetHttpTimeLimit(), 30000); }

class TlsTransportTest : public TransportTest {
 protected:
  static void SetUpTestSuite() {
    TransportTest::SetUpTestSuite();
    ca = new peers::TestCertificateAuthority;
    caFolder = new ScratchFolder;
    caFile = new std::string(caFolder->Write("ca.pem", ca->CertificatePem()));
  }
  static void TearDownTestSuite() {
    delete ca;
    delete caFile;
    delete caFolder;
    TransportTest::TearDownTestSuite();
  }
  static PeerOptions Tls(const peers::ServerIdentity &identity) {
    PeerOptions options;
    options.certificatePem = identity.certificatePem;
    options.privateKeyPem = identity.privateKeyPem;
    return options;
  }

  // Static because the suite's setup runs before any fixture object exists. The tests only read
  // them; each issues its own server certificate from the shared authority.
  static peers::TestCertificateAuthority *ca;
  static ScratchFolder *caFolder;
  static std::string *caFile;
};

peers::TestCertificateAuthority *TlsTransportTest::ca = nullptr;
ScratchFolder *TlsTransportTest::caFolder = nullptr;
std::string *TlsTransportTest::caFile = nullptr;

TEST_F(TlsTransportTest, TrustedServerAnswers) {
  HttpPeer peer(Tls(ca->Issue("localhost", "127.0.0.1")));
  SetHttpTrustFile(*caFile);
  EXPECT_EQ(CurlPost(peer.BaseUrl() + "/v1/x", "", "{}"), PeerReply().body);
  EXPECT_EQ(CurlPost(peer.BaseUrl("localhost") + "/v1/x", "", "{}"), PeerReply().body);
}

TEST_F(TlsTransportTest, UntrustedCertificateFails) {
  // The certificate names the right host and address, so its unknown issuer is the only ground for
  // refusal.
  peers::TestCertificateAuthority stranger;
  HttpPeer peer(Tls(stranger.Issue("localhost", "127.0.0.1")));
  SetHttpTrustFile(*caFile);
  LogCapture log;
  EXPECT_EQ(CurlPost(peer.BaseUrl() + "/v1/x", "", "{}"), "");
  EXPECT_EQ(log.CountErrors("curl_easy_perform() failed: "), 1);
  // The handshake fails before any HTTP is sent, so the peer records no request.
  EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(TlsTransportTest, CertificateForAnotherHostFails) {
  // The reverse case: the issuer is trusted but the name does not match.
  HttpPeer peer(Tls(ca->Issue("other.example", "")));
  SetHttpTrustFile(*caFile);
  EXPECT_EQ(CurlPost(peer.BaseUrl() + "/v1/x", "", "{}"), "");
  EXPECT_EQ(CurlPost(peer.BaseUrl("localhost") + "/v1/x", "", "{}"), "");
  EXPECT_TRUE(peer.Requests().empty());
  ScratchFolder scratch;
  const std::string file = scratch.Write("pic.png", "");
  EXPECT_FALSE(CurlDownload(peer.BaseUrl() + "/v1/verifycode/get/a.png", file));
}

TEST_F(TransportTest, DownloadWritesTheFileAnew) {
  HttpPeer peer(PeerOptions{});
  PeerReply picture;
  // The explicit length of 10 is needed because the data holds a zero byte; without it the string
  // would end after 8 bytes.
  picture.body = std::string("\x89PNG\r\n\x1a\n\0\x01", 10);
  peer.Script("/v1/verifycode/get/abc.png", picture);
  ScratchFolder scratch;
  // The old content is longer than the picture, so a file overwritten without being truncated
  // would keep 90 trailing bytes and fail the comparison.
  const std::string file = scratch.Write("zel.png", std::string(100, 'z'));
  EXPECT_TRUE(CurlDownload(peer.BaseUrl() + "/v1/verifycode/get/abc.png", file));
  EXPECT_EQ(ReadFile(file), picture.body);
  auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
}

TEST_F(TransportTest, DownloadReportsFailures) {
  HttpPeer peer(PeerOptions{});
  PeerReply missing;
  missing.status = 404;
  peer.Script("/missing.png", missing);
  PeerReply slow;
  slow.delay = std::chrono::seconds(20);
  peer.Script("/slow.png", slow);
  ScratchFolder scratch;
  const std::string file = scratch.Write("zel.png", "");
  EXPECT_FALSE(CurlDownload(peer.BaseUrl() + "/missing.png", file));
  EXPECT_FALSE(CurlDownload(peer.BaseUrl() + "/x.png", file + ".d/none/zel.png"));  // cannot open the file
  // Lowered only now, so the two calls above run under the normal limit and cannot fail merely by
  // being slow.
  SetHttpTimeLimit(300);
  EXPECT_FALSE(CurlDownload(peer.BaseUrl() + "/slow.png", file));
  ClosedPort port;
  EXPECT_FALSE(CurlDownload("http://127.0.0.1:" + std::to_string(port.Port()) + "/a.png", file));
}

}  // namespace
