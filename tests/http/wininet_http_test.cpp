// The update check's HTTP client against the update service peer: URLs,
// the headers each request carries, status and error codes, and file and
// memory downloads with their progress reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "http/StreamingServer.h"
#include "peers/UpdatePeer.h"
#include "peers/http/HttpPeer.h"
#include "peers/http/TestPki.h"
#include "support/scratch_folder.h"
#include "Utils/WininetHttp.h"

namespace {

using peers::UpdatePeer;
using peers::UpdateReply;

// Widens char by char, which is right for ASCII only; URLs and paths given to it must hold nothing
// else.
std::wstring Wide(const std::string &text) { return std::wstring(text.begin(), text.end()); }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened also gives an
// empty string, so an empty result does not show that the file exists.
std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

// Byte i is i * 7 + 3 cut to eight bits: 3, 10, 17, and after 255 at index 36 comes 6. As 7 is
// odd, each run of 256 bytes holds each value once, so a zero byte stands at index 219 and code
// that treats a body as a C string would lose the rest.
std::string Bytes(size_t n) {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(i * 7 + 3);
  return out;
}

// Records the progress reports in the order they come. Tests register the same object as callback
// and as user data, which lets the callback check that the pointer comes back unchanged.
struct Progress : IHttpCallback {
  struct Report {
    int state;
    double total, received;
    // Comparing doubles exactly is fine here, as the values are whole byte counts.
    bool operator==(const Report &o) const {
      return state == o.state && total == o.total && received == o.received;
    }
  };
  void OnDownloadProgress(void *userData, int state, double total, double received) override {
    EXPECT_EQ(userData, this);
    reports.push_back({state, total, received});
  }
  // Lets each download run to its own end.
  bool IsCancelled() override { return false; }
  std::vector<Report> reports;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Progress. Without it a failed comparison would print a report as raw bytes.
void PrintTo(const Progress::Report &r, std::ostream *os) {
  *os << "{" << r.state << ", " << r.total << ", " << r.received << "}";
}

TEST(UrlTest, SchemePortAndPath) {
  struct Case {
    std::string url, host, path;
    int port;
    bool secure;
  } cases[] = {
      {"https://update.example", "update.example", "/", 443, true},
      {"http://update.example:8002/v1/soft/getsoftlastversion", "update.example", "/v1/soft/getsoftlastversion",
       8002, false},
      // An explicit port keeps TLS on an https URL.
      {"https://update.example:8443/a?b=1", "update.example", "/a?b=1", 8443, true},
      {"update.example:81/x", "update.example", "/x", 81, false},
      {"update.example", "update.example", "/", 80, false},
      {"http://update.example:443/", "update.example", "/", 443, true},
      {"see http://h/p", "h", "/p", 80, false},
  };
  // Each URL goes through the narrow and the wide overloads, which must agree. Both ports start at
  // 0, a value no case expects, so a port left unset is noticed.
  for (const Case &c : cases) {
    std::string host, path;
    int port = 0;
    ParseUrl(c.url, host, path, port);
    EXPECT_EQ(host, c.host) << c.url;
    EXPECT_EQ(path, c.path) << c.url;
    EXPECT_EQ(port, c.port) << c.url;
    EXPECT_EQ(IsSecureUrl(c.url), c.secure) << c.url;
    std::wstring wideHost, widePath;
    int widePort = 0;
    ParseUrl(Wide(c.url), wideHost, widePath, widePort);
    EXPECT_EQ(wideHost, Wide(c.host)) << c.url;
    EXPECT_EQ(widePath, Wide(c.path)) << c.url;
    EXPECT_EQ(widePort, c.port) << c.url;
    EXPECT_EQ(IsSecureUrl(Wide(c.url)), c.secure) << c.url;
  }
}

TEST(HttpHeaderTest, ParsesAResponseHead) {
  // Two lines leave no trace in the map: the second Server line, because the first value stays,
  // and the line without a colon. The reason keeps its inner space, so only the first two spaces
  // of the status line separate fields.
  CHttpHeader head("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nServer: peer\r\nServer: second\r\nbroken\r\n\r\n");
  EXPECT_EQ(head.GetVersion(), "HTTP/1.1");
  EXPECT_EQ(head.GetStatusCode(), 404);
  EXPECT_EQ(head.GetReason(), "Not Found");
  const std::map<std::string, std::string> expected = {{"Content-Length", "9"}, {"Server", "peer"}};
  EXPECT_EQ(head.GetHeaders(), expected);
}

TEST(HttpHeaderTest, DefaultsFillOnlyWhatIsMissingAndTheFirstValueStays) {
  CHttpHeader header;
  header.AddHeader("Accept", "text/plain");
  header.AddHeader("Accept", "image/png");
  // A header with an empty value is left out of the lines altogether.
  header.AddHeader("empty", "");
  // The caller's Accept replaces the default one, and the other defaults are filled in. Each line
  // ends with CRLF, and no blank line closes the block.
  EXPECT_EQ(header.BuildHeaderLines(),
            "Accept: text/plain\r\n"
            "Accept-Language: zh-CN,zh;q=0.9\r\n"
            "Connection: Keep-Alive\r\n"
            "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Chrome/80.0.4044.92 Safari/537.36\r\n");
}

// GoogleTest builds a new fixture for each test, so the peer's recorded requests, the scratch
// files and the progress reports start empty every time.
class WininetHttpTest : public ::testing::Test {
 protected:
  std::wstring Url(const std::string &path) const { return Wide(peer.BaseUrl() + path); }
  UpdatePeer peer;
  ScratchFolder folder{"wininet-test"};
  Progress progress;
};

TEST_F(WininetHttpTest, APostCarriesItsHeadersInNameOrderAndReturnsTheBody) {
  peer.Script("/v1/soft/getsoftlastversion", UpdateReply{200, "OK", {}, R"({"version":"1.0.1"})"});
  CWininetHttp http;
  http.AddHeader("content-type", "application/json");
  // The first value stays, so this second content type must not reach the peer.
  http.AddHeader("content-type", "text/plain");
  EXPECT_EQ(http.RequestW(Url("/v1/soft/getsoftlastversion").c_str(), true, R"({"key":"k"})", nullptr),
            R"({"version":"1.0.1"})");
  EXPECT_EQ(http.GetStatusCode(), 200);
  EXPECT_EQ(http.GetErrorCode(), HttpOk);

  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/v1/soft/getsoftlastversion");
  EXPECT_EQ(requests[0].body, R"({"key":"k"})");
  std::vector<std::string> ours;
  // Host and Content-Length depend on the peer's address and the body, so they are left out of the
  // comparison. The others keep their order of arrival, which makes the comparison below a check
  // of the order too.
  for (const auto &[name, value] : requests[0].headers)
    if (name != "Host" && name != "Content-Length") ours.push_back(name + ": " + value);
  // The order is by byte value, where capitals come before small letters; that puts content-type
  // after User-Agent.
  const std::vector<std::string> expected = {
      "Accept: */*",
      "Accept-Language: zh-CN,zh;q=0.9",
      "Connection: Keep-Alive",
      "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/80.0.4044.92 Safari/537.36",
      "content-type: application/json",
  };
  EXPECT_EQ(ours, expected);
}

TEST_F(WininetHttpTest, NarrowRequestWithExtraHeadersIsAGet) {
  peer.Script("/v1/x", UpdateReply{500, "Server Error", {}, "oops"});
  CWininetHttp http;
  // A 500 reply still hands over its body and leaves the error code at HttpOk, so a caller must
  // look at the status code to notice it. A 404 differs: it sets an error code of its own.
  EXPECT_EQ(http.RequestA((peer.BaseUrl() + "/v1/x?a=1").c_str(), false, nullptr, "X-Extra: yes\r\n"), "oops");
  EXPECT_EQ(http.GetStatusCode(), 500);
  EXPECT_EQ(http.GetErrorCode(), HttpOk);
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/v1/x?a=1");
  EXPECT_TRUE(requests[0].body.empty());
  bool extra = false;
  for (const auto &[name, value] : requests[0].headers) extra |= name == "X-Extra" && value == "yes";
  EXPECT_TRUE(extra);
}

TEST_F(WininetHttpTest, NotFoundAndEmptyUrlsGiveTheirCodes) {
  CWininetHttp http;
  EXPECT_EQ(http.RequestW(Url("/missing").c_str(), false, nullptr, nullptr), "");
  EXPECT_EQ(http.GetErrorCode(), HttpNotFound);
  EXPECT_EQ(http.GetStatusCode(), 404);

  // Counted after the request for the missing page, so the comparison at the end shows that no
  // call with an empty or null URL reached the peer.
  const size_t sent = peer.Requests().size();
  // A new client, because an error code stays on the client that met it: the 404 above would
  // otherwise still be there to be read.
  CWininetHttp requests;
  EXPECT_EQ(requests.RequestW(L"", true, "{}", nullptr), "");
  EXPECT_EQ(requests.GetErrorCode(), HttpBadArgument);
  EXPECT_EQ(requests.RequestA(nullptr, true, "{}", nullptr), "");
  EXPECT_EQ(requests.GetErrorCode(), HttpBadArgument);

  CWininetHttp downloads;
  downloads.SetProgressCallback(&progress, &progress);
  EXPECT_FALSE(downloads.DownloadToFile(L"", Wide(folder.File("a.exe")).c_str()));
  // Requests answer an empty or null URL with HttpBadArgument, downloads with HttpEmptyUrl.
  EXPECT_EQ(downloads.GetErrorCode(), HttpEmptyUrl);
  // Even a download that fails before it sends anything reports its end, as state 1 with both
  // sizes zero.
  EXPECT_EQ(progress.reports, (std::vector<Progress::Report>{{1, 0, 0}}));
  void *data = nullptr;
  int length = 0;
  EXPECT_FALSE(downloads.DownloadToMemory(nullptr, &data, &length));
  EXPECT_EQ(downloads.GetErrorCode(), HttpEmptyUrl);
  EXPECT_EQ(peer.Requests().size(), sent);
}

// A reply is read up to the memory limit and no further, announced or
// streamed: one byte more fails, with no more than the limit read.
TEST(WininetReplyLimitTest, RepliesAreReadUpToTheMemoryLimit) {
  const size_t limit = CWininetHttp::kMemoryLimit;
  const struct {
    const char *name;
    long long announced;  // negative: chunked, no length
    // The size of the body the server is set to send, whether or not the client takes all of it.
    size_t streamed;
    HttpInterfaceError error;
  } cases[] = {
      {"exactly the limit", static_cast<long long>(limit), limit, HttpOk},
      {"one byte more", static_cast<long long>(limit) + 1, limit + 1, HttpTooLarge},
      {"chunked without end", -1, 4 * limit, HttpTooLarge},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    StreamingServer server(c.announced, c.streamed);
    std::string body;
    {
      // The client holds its connection until it goes.
      CWininetHttp http;
      // The inner block ends the client before the server is asked how much it sent.
      body = http.RequestA(server.Url().c_str(), false, nullptr, nullptr);
      EXPECT_EQ(http.GetErrorCode(), c.error);
    }
    if (c.error == HttpOk) {
      EXPECT_EQ(body.size(), c.streamed);
    } else {
      // Only an upper bound is checked on failure, so what a refused reply returns is left open
      // within the limit.
      EXPECT_LE(body.size(), limit);
    }
    // True for the endless case only, since limit + 1 is not above 2 * limit. Socket buffers take
    // in bytes the client has not read, so the server may send somewhat more than the limit;
    // staying under twice the limit, out of four times, shows that the client stopped.
    if (c.streamed > 2 * limit) {
      EXPECT_LT(server.Sent(), 2 * limit);
    }
  }
}

// The status code follows the last request, but a success does not clear the error code: after a
// 404 and then a 200 the client still says HttpNotFound. Code that uses one client for several
// requests cannot read the error code as the result of the last one.
TEST_F(WininetHttpTest, AnErrorStaysAfterALaterSuccess) {
  peer.Script("/ok", UpdateReply{200, "OK", {}, "fine"});
  CWininetHttp http;
  http.RequestW(Url("/missing").c_str(), false, nullptr, nullptr);
  EXPECT_EQ(http.RequestW(Url("/ok").c_str(), false, nullptr, nullptr), "fine");
  EXPECT_EQ(http.GetStatusCode(), 200);
  EXPECT_EQ(http.GetErrorCode(), HttpNotFound);
}

TEST_F(WininetHttpTest, AServerThatIsNotThereFailsTheSend) {
  peers::ClosedPort closed;
  CWininetHttp http;
  EXPECT_EQ(http.RequestA(("http://127.0.0.1:" + std::to_string(closed.Port()) + "/x").c_str(), false, nullptr,
                          nullptr),
            "");
  // A refused connection shows up as a failed send, and the status stays 0 because no reply head
  // came.
  EXPECT_EQ(http.GetErrorCode(), HttpSendFailed);
  EXPECT_EQ(http.GetStatusCode(), 0);
}

TEST_F(WininetHttpTest, FileDownloadsReportEveryChunkThenTheEnd) {
  const std::string installer = Bytes(10000);
  peer.Script("/setup.exe", UpdateReply{200, "OK", {}, installer});
  peer.Script("/empty.exe", UpdateReply{200, "OK", {}, ""});
  CWininetHttp http;
  http.SetProgressCallback(&progress, &progress);

  // Folders along the path are made.
  const std::string target = folder.File("a/b/setup.exe");
  ASSERT_TRUE(http.DownloadToFile(Url("/setup.exe").c_str(), Wide(target).c_str()));
  EXPECT_EQ(ReadFile(target), installer);
  // The 10000 bytes arrive as 4096 + 4096 + 1808, and each state 0 report carries the sum so far.
  // The closing report has state 2 and repeats the full size.
  EXPECT_EQ(progress.reports,
            (std::vector<Progress::Report>{{0, 10000, 4096}, {0, 10000, 8192}, {0, 10000, 10000}, {2, 10000, 10000}}));

  // The reports pile up in one vector, so the first download's must go before the second is
  // checked.
  progress.reports.clear();
  const std::string empty = folder.File("empty.exe");
  ASSERT_TRUE(http.DownloadToFile(Url("/empty.exe").c_str(), Wide(empty).c_str()));
  // Tested apart from the content, because ReadFile gives an empty string for a missing file as
  // well.
  EXPECT_TRUE(std::ifstream(empty).good());
  EXPECT_EQ(ReadFile(empty), "");
  // With no bytes there is no chunk to report, only the end.
  EXPECT_EQ(progress.reports, (std::vector<Progress::Report>{{2, 0, 0}}));
  EXPECT_EQ(http.GetErrorCode(), HttpOk);
}

TEST_F(WininetHttpTest, FileDownloadFailures) {
  UpdateReply cut{200, "OK", {}, Bytes(10000)};
  // The peer announces 10000 bytes and stops after 5000, so the count received falls short of the
  // length.
  cut.cutAfter = 5000;
  peer.Script("/cut.exe", cut);
  UpdateReply unannounced{200, "OK", {}, Bytes(100)};
  // A file download needs an announced length and fails without one; a memory download does not,
  // as the MemoryDownloads test shows.
  unannounced.contentLength = false;
  peer.Script("/unannounced.exe", unannounced);
  peer.Script("/setup.exe", UpdateReply{200, "OK", {}, Bytes(10)});
  // Ten bytes announced, and a chunked body of 100000 that goes on past them.
  UpdateReply longer{200, "OK", {{"Content-Length", "10"}, {"Transfer-Encoding", "chunked"}},
                     "186a0\r\n" + Bytes(100000) + "\r\n0\r\n\r\n"};
  longer.contentLength = false;
  peer.Script("/longer.exe", longer);
  // 4000000000 is above INT_MAX but still fits in 32 unsigned bits, so a length kept in a signed
  // int would go wrong here. No body follows, which means that the refusal must come from the
  // header alone.
  UpdateReply huge{200, "OK", {{"Content-Length", "4000000000"}}, ""};
  huge.contentLength = false;
  huge.cutAfter = 0;
  peer.Script("/huge.exe", huge);

  // Two cases fail for reasons outside the reply: /nothing.exe has no script at the peer and so
  // gives a 404, and the target "setup.exe/" ends in a slash and cannot be opened as a file.
  struct Case {
    const char *path;
    std::string file;
    HttpInterfaceError error;
  } cases[] = {
      {"/cut.exe", folder.File("cut.exe"), HttpSizeMismatch},
      {"/unannounced.exe", folder.File("unannounced.exe"), HttpQueryFailed},
      {"/nothing.exe", folder.File("nothing.exe"), HttpNotFound},
      {"/setup.exe", folder.File("setup.exe/"), HttpFileOpenFailed},
      {"/longer.exe", folder.File("longer.exe"), HttpSizeMismatch},
      {"/huge.exe", folder.File("huge.exe"), HttpTooLarge},
  };
  for (const Case &c : cases) {
    // A new client for each case, since an error code left by the case before would hide a missing
    // one.
    CWininetHttp http;
    progress.reports.clear();
    http.SetProgressCallback(&progress, &progress);
    EXPECT_FALSE(http.DownloadToFile(Url(c.path).c_str(), Wide(c.file).c_str())) << c.path;
    EXPECT_EQ(http.GetErrorCode(), c.error) << c.path;
    // Must be fatal: back() on an empty vector is undefined.
    ASSERT_FALSE(progress.reports.empty()) << c.path;
    // Only the last report is compared, because a download that breaks off midway may have
    // reported chunks before it.
    EXPECT_EQ(progress.reports.back(), (Progress::Report{1, 0, 0})) << c.path;
  }
  // What arrived of the cut download stays on disk; nothing beyond the
  // announced length is written, and a file announced above the limit is
  // not made.
  EXPECT_EQ(ReadFile(folder.File("cut.exe")), Bytes(5000));
  EXPECT_LE(ReadFile(folder.File("longer.exe")).size(), 10u);
  EXPECT_FALSE(std::filesystem::exists(folder.File("huge.exe")));
}

TEST_F(WininetHttpTest, MemoryDownloads) {
  peer.Script("/small", UpdateReply{200, "OK", {}, "twelve bytes"});
  UpdateReply unannounced{200, "OK", {}, Bytes(20000)};
  unannounced.contentLength = false;
  peer.Script("/unannounced", unannounced);
  // Here the limit is the one for memory, which is far lower than the 4000000000 of the file test:
  // 9000000 bytes are already refused.
  UpdateReply huge{200, "OK", {{"Content-Length", "9000000"}}, ""};
  huge.contentLength = false;
  huge.cutAfter = 0;
  peer.Script("/huge", huge);
  UpdateReply cut{200, "OK", {}, Bytes(3000)};
  cut.cutAfter = 1000;
  peer.Script("/cut", cut);

  CWininetHttp http;
  void *data = nullptr;
  int length = 0;
  ASSERT_TRUE(http.DownloadToMemory(Url("/small").c_str(), &data, &length));
  // The length is needed to build the string: the data may hold zero bytes, and no terminator is
  // promised here.
  EXPECT_EQ(std::string(static_cast<char *>(data), length), "twelve bytes");
  // The buffer belongs to the caller after a success and is released with free.
  free(data);
  ASSERT_TRUE(http.DownloadToMemory(Url("/unannounced").c_str(), &data, &length));
  EXPECT_EQ(std::string(static_cast<char *>(data), length), Bytes(20000));
  free(data);
  EXPECT_EQ(http.GetErrorCode(), HttpOk);

  // The pointer still holds the freed buffer; clearing it lets the checks below show that a failed
  // download hands out nothing.
  data = nullptr;
  EXPECT_FALSE(http.DownloadToMemory(Url("/huge").c_str(), &data, &length));
  EXPECT_EQ(http.GetErrorCode(), HttpTooLarge);
  EXPECT_EQ(data, nullptr);
  // This one fails after 1000 of 3000 bytes have come in, and the part received is not handed over
  // either.
  EXPECT_FALSE(http.DownloadToMemory(Url("/cut").c_str(), &data, &length));
  EXPECT_EQ(http.GetErrorCode(), HttpSizeMismatch);
  EXPECT_EQ(data, nullptr);
}

class WininetTlsTest : public ::testing::Test {
 protected:
  // The certificate must be on disk before its path is set as the trust file. Each test gets its
  // own authority, and servers with a certificate from it are accepted.
  void SetUp() override {
    m_caFile = m_caFolder.Write("wininet-ca.pem", m_ca.CertificatePem());
    wininet::SetTrustFile(m_caFile);
  }
  // The trust file is set by a free function and would outlive the fixture, so it is replaced
  // before the next test.
  void TearDown() override { wininet::SetTrustFile(""); }
  static peers::PeerOptions Tls(const peers::ServerIdentity &identity) {
    peers::PeerOptions options;
    options.certificatePem = identity.certificatePem;
    options.privateKeyPem = identity.privateKeyPem;
    return options;
  }
  peers::TestCertificateAuthority m_ca;
  ScratchFolder m_caFolder;
  std::string m_caFile;
};

TEST_F(WininetTlsTest, HttpsOnAnyPortUsesVerifiedTls) {
  // The peer listens on a port of its own, so it is the https scheme in the URL that brings in
  // TLS.
  peers::HttpPeer trusted(Tls(m_ca.Issue("localhost", "127.0.0.1")));
  peers::PeerReply reply;
  reply.body = "over tls";
  trusted.Script("/v1/soft/getsoftlastversion", reply);
  CWininetHttp http;
  EXPECT_EQ(http.RequestW(Wide(trusted.BaseUrl() + "/v1/soft/getsoftlastversion").c_str(), true, "{}", nullptr),
            "over tls");
  EXPECT_EQ(http.GetErrorCode(), HttpOk);

  // This certificate carries the same names as the accepted one and differs only in who issued it,
  // so the refusal can be put down to the issuer.
  peers::TestCertificateAuthority stranger;
  peers::HttpPeer untrusted(Tls(stranger.Issue("localhost", "127.0.0.1")));
  CWininetHttp refused;
  EXPECT_EQ(refused.RequestW(Wide(untrusted.BaseUrl() + "/v1/x").c_str(), true, "{}", nullptr), "");
  EXPECT_EQ(refused.GetErrorCode(), HttpSendFailed);
  // The connection is dropped before any request is sent, so the body does not reach a server that
  // failed the check.
  EXPECT_TRUE(untrusted.Requests().empty());
}

}  // namespace
