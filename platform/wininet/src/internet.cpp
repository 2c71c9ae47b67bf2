// WinINet's handles on libcurl. A request drives one easy handle through its
// own multi handle, so that the caller can stop after the reply's head
// (HttpSendRequest) and then pull the body piece by piece (InternetReadFile)
// while the transfer stays paused whenever the caller is behind.
#include "wininet.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "win32/codepage_string.h"

namespace {

constexpr long kConnectTimeoutSeconds = 30;
// A reply that delivers less than one byte a second for this long fails.
constexpr long kStallSeconds = 30;
// Body bytes held for the reader before the transfer is paused.
constexpr size_t kMaxPending = 256 * 1024;

std::mutex g_trustMutex;
std::string g_trustFile;

std::string TrustFile() {
  std::lock_guard<std::mutex> lock(g_trustMutex);
  return g_trustFile;
}

// libcurl's global set-up has to be finished before a handle is made. Threads sending at the same
// moment wait in call_once until the first has run it.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool SameName(const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

std::string Trim(std::string text) {
  const char *space = " \t\r\n";
  // In a text of nothing but spaces the search gives npos and everything is erased; the next
  // search gives npos again, and npos + 1 is 0, which suits an empty string.
  text.erase(0, text.find_first_not_of(space));
  text.erase(text.find_last_not_of(space) + 1);
  return text;
}

std::string Narrow(LPCWSTR text) { return text ? WideToMultiByte(CP_UTF8, text) : std::string(); }
std::string Narrow(LPCSTR text) { return text ? std::string(text) : std::string(); }

std::string NarrowPart(LPCWSTR text, DWORD length) {
  if (!text) return {};
  return length == static_cast<DWORD>(-1) ? Narrow(text) : WideToMultiByte(CP_UTF8, std::wstring_view(text, length));
}
std::string NarrowPart(LPCSTR text, DWORD length) {
  if (!text) return {};
  return length == static_cast<DWORD>(-1) ? std::string(text) : std::string(text, length);
}

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The value of the first of the received header `lines` named `name`.
bool FindHeaderIn(const std::vector<std::string> &lines, const char *name, std::string &value) {
  for (const std::string &line : lines) {
    const size_t colon = line.find(':');
    if (colon != std::string::npos && SameName(Trim(line.substr(0, colon)), name)) {
      value = Trim(line.substr(colon + 1));
      return true;
    }
  }
  return false;
}

// Adds the "Name: value" lines of `text` to `headers`; lines without a
// colon are skipped.
void AddHeaderLines(HeaderList &headers, const std::string &text, bool replace) {
  size_t start = 0;
  while (start < text.size()) {
    // Splits at '\n' alone and leaves a '\r' to Trim. For "A: 1\r\nB: 2" the first line ends at 5,
    // the next starts at 6 and, with no line end left, runs to the size, 10.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = Trim(line.substr(0, colon));
    std::string value = Trim(line.substr(colon + 1));
    if (name.empty()) continue;
    auto same = [&](const auto &h) { return SameName(h.first, name); };
    auto found = std::find_if(headers.begin(), headers.end(), same);
    if (found != headers.end() && replace)
      found->second = value;
    else
      headers.emplace_back(std::move(name), std::move(value));
  }
}

// Called only with a failed result. Codes without a case of their own, such as a reply cut short
// or too many redirects, count as a reset connection.
DWORD ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return ERROR_INTERNET_INVALID_URL;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case CURLE_WEIRD_SERVER_REPLY:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    default:
      return ERROR_INTERNET_CONNECTION_RESET;
  }
}

// Callers hold these objects as void pointers. `kind` is what Lookup checks before it casts down,
// and the virtual destructor lets InternetCloseHandle delete any of them through the base.
struct InternetHandle {
  enum class Kind { kSession, kConnection, kRequest };
  explicit InternetHandle(Kind k) : kind(k) {}
  virtual ~InternetHandle() = default;
  const Kind kind;
};

struct Session : InternetHandle {
  Session() : InternetHandle(Kind::kSession) {}
  std::string agent;
};

// Holds a copy of the session's agent instead of a pointer to the session, so the session may be
// closed first. Request copies from the connection in the same way.
struct Connection : InternetHandle {
  Connection() : InternetHandle(Kind::kConnection) {}
  std::string agent;
  std::string host;
  INTERNET_PORT port = 0;
};

// One HTTP exchange at a time. Send builds new curl handles and runs until the head is there;
// ReadBody then drives the same handles further; a second Send drops what is left and starts over.
// libcurl calls OnHeader and OnBody with this object's address, so the object must stay in place
// while the handles exist.
class Request : public InternetHandle {
 public:
  Request(const Connection &connection, std::string verb, std::string path, bool secure)
      : InternetHandle(Kind::kRequest),
        m_agent(connection.agent),
        m_host(connection.host),
        m_port(connection.port),
        m_verb(std::move(verb)),
        m_path(std::move(path)),
        m_secure(secure) {}
  ~Request() override { Reset(); }

  // Headers added here stay for later sends; those passed to Send count for that one alone.
  void AddHeaders(const std::string &text, bool replace) { AddHeaderLines(m_headers, text, replace); }

  BOOL Send(const std::string &extraHeaders, const void *body, DWORD bodyLength);
  BOOL ReadBody(void *buffer, DWORD toRead, DWORD *read);

  bool HasHead() const { return m_headFinal; }
  int Status() const { return m_status; }
  // The final head's value of `name`; false when it has none.
  bool FindHeader(const char *name, std::string &value) const {
    return m_headFinal && FindHeaderIn(m_headLines, name, value);
  }

 private:
  static size_t OnHeader(char *data, size_t size, size_t count, void *self);
  static size_t OnBody(char *data, size_t size, size_t count, void *self);
  void Reset();
  // Runs the transfer until `ready` holds or it ends.
  void Drive(const std::function<bool()> &ready);
  std::string Url() const;
  bool Has(const char *name, const HeaderList &headers) const;

  const std::string m_agent, m_host;
  const INTERNET_PORT m_port;
  const std::string m_verb, m_path;
  const bool m_secure;
  HeaderList m_headers;

  CURL *m_easy = nullptr;
  CURLM *m_multi = nullptr;
  // libcurl does not copy this list; it has to outlive m_easy.
  curl_slist *m_sent = nullptr;
  std::vector<std::string> m_headLines;  // of the response being received
  std::string m_statusLine;
  int m_status = 0;
  bool m_headFinal = false;
  std::string m_pending;  // body bytes not yet read
  bool m_paused = false;
  bool m_done = false;
  CURLcode m_result = CURLE_OK;
};

std::mutex g_handlesMutex;
// The open handles. Looking a pointer up here first means a closed or foreign one is turned away
// without being dereferenced.
std::set<InternetHandle *> g_handles;

HINTERNET Register(std::unique_ptr<InternetHandle> handle) {
  std::lock_guard<std::mutex> lock(g_handlesMutex);
  // Inserted before release(): if the insertion throws, the unique_ptr still frees the object.
  g_handles.insert(handle.get());
  return handle.release();
}

// The lock ends with the call, so the result is good only until the handle is closed; the caller
// must not close it on another thread meanwhile.
template <typename T>
T *Lookup(HINTERNET handle, InternetHandle::Kind kind) {
  std::lock_guard<std::mutex> lock(g_handlesMutex);
  auto *h = static_cast<InternetHandle *>(handle);
  if (!handle || !g_handles.count(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (h->kind != kind) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  return static_cast<T *>(h);
}

// Brings the request back to its unsent state, keeping m_headers. The order matters: the easy
// handle leaves the multi handle before either is cleaned up, and the header list is freed last
// because the easy handle refers to it. Works on a half-built request too, which Send relies on
// when a handle cannot be made.
void Request::Reset() {
  if (m_multi && m_easy) curl_multi_remove_handle(m_multi, m_easy);
  if (m_easy) curl_easy_cleanup(m_easy);
  if (m_multi) curl_multi_cleanup(m_multi);
  curl_slist_free_all(m_sent);
  m_easy = nullptr;
  m_multi = nullptr;
  m_sent = nullptr;
  m_headLines.clear();
  m_statusLine.clear();
  m_status = 0;
  m_headFinal = false;
  m_pending.clear();
  m_paused = false;
  m_done = false;
  m_result = CURLE_OK;
}

std::string Request::Url() const {
  // A colon in the host marks an IPv6 address, which needs brackets to keep its colons apart from
  // the one before the port.
  std::string host = m_host.find(':') != std::string::npos ? "[" + m_host + "]" : m_host;
  std::string path = m_path.empty() || m_path[0] != '/' ? "/" + m_path : m_path;
  return std::string(m_secure ? "https://" : "http://") + host + ":" + std::to_string(m_port) + path;
}

bool Request::Has(const char *name, const HeaderList &headers) const {
  return std::any_of(headers.begin(), headers.end(), [&](const auto &h) { return SameName(h.first, name); });
}

// libcurl hands over one whole header line per call, the empty line that ends the head included. A
// return value other than the byte count would abort the transfer.
size_t Request::OnHeader(char *data, size_t size, size_t count, void *self) {
  auto *r = static_cast<Request *>(self);
  const std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new response: an interim one, or the next after a redirect.
    r->m_statusLine = Trim(line);
    r->m_headLines.clear();
    r->m_headFinal = false;
    const size_t space = r->m_statusLine.find(' ');
    // "HTTP/1.1 200 OK" has its first space at 8, so atoi starts at 9, reads 200 and stops at the
    // next space. Without a space the status is 0, which never counts as final.
    r->m_status = space == std::string::npos ? 0 : atoi(r->m_statusLine.c_str() + space + 1);
  } else if (Trim(line).empty()) {
    std::string location;
    // A 3xx reply with a Location is followed by libcurl, so its head is not the one to report; a
    // 304 without one is final. A 100 fails the test for 200 and above.
    const bool followed = r->m_status / 100 == 3 && FindHeaderIn(r->m_headLines, "Location", location);
    r->m_headFinal = r->m_status >= 200 && !followed;
  } else {
    r->m_headLines.push_back(line);
  }
  return size * count;
}

size_t Request::OnBody(char *data, size_t size, size_t count, void *self) {
  auto *r = static_cast<Request *>(self);
  // Tested before appending, so the buffer can pass the limit by one piece: 262143 bytes held
  // still accept 16384 more. libcurl keeps a refused piece and delivers it again after the pause.
  if (r->m_pending.size() >= kMaxPending) {
    r->m_paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  r->m_pending.append(data, size * count);
  return size * count;
}

// Each round lets libcurl do what it can without waiting, collects the end message if there is
// one, then sleeps. The callbacks run inside curl_multi_perform, on the caller's thread, so the
// state they fill needs no lock.
void Request::Drive(const std::function<bool()> &ready) {
  while (!m_done && !ready()) {
    int running = 0;
    curl_multi_perform(m_multi, &running);
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &left)) {
      if (message->msg == CURLMSG_DONE) {
        m_done = true;
        m_result = message->data.result;
      }
    }
    // Tested again before sleeping; otherwise data that has just come in would wait for the next
    // socket event or up to a second.
    if (m_done || ready()) break;
    curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
  }
}

BOOL Request::Send(const std::string &extraHeaders, const void *body, DWORD bodyLength) {
  Reset();
  HeaderList headers = m_headers;
  AddHeaderLines(headers, extraHeaders, /*replace=*/true);
  for (const auto &[name, value] : headers) m_sent = curl_slist_append(m_sent, (name + ": " + value).c_str());
  // libcurl's own additions that WinINet does not make.
  m_sent = curl_slist_append(m_sent, "Expect:");
  // A name with nothing after its colon tells libcurl to leave that header out. This is skipped if
  // the caller supplied the header, whose own value then goes out.
  if (!Has("Accept", headers)) m_sent = curl_slist_append(m_sent, "Accept:");
  if (!Has("Content-Type", headers)) m_sent = curl_slist_append(m_sent, "Content-Type:");

  InitCurlOnce();
  m_easy = curl_easy_init();
  m_multi = curl_multi_init();
  if (!m_easy || !m_multi) {
    Reset();
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  const std::string url = Url();
  // libcurl copies string options, so the local texts may go out of scope while the transfer lives
  // on after Send.
  curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(m_easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(m_easy, CURLOPT_USERAGENT, m_agent.c_str());
  curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_sent);
  curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, 10L);
  // After https a redirect to http ends the transfer with CURLE_UNSUPPORTED_PROTOCOL, which
  // ErrorOf turns into ERROR_INTERNET_INVALID_URL.
  curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, m_secure ? "https" : "http,https");
  curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string trust = TrustFile();
  if (!trust.empty()) curl_easy_setopt(m_easy, CURLOPT_CAINFO, trust.c_str());
  curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &Request::OnHeader);
  curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Request::OnBody);
  curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
  if (m_verb == "GET" && bodyLength == 0) {
    curl_easy_setopt(m_easy, CURLOPT_HTTPGET, 1L);
  } else {
    // Only replaces the word in the request line; the exchange is still run as a POST with a body,
    // even an empty one.
    if (m_verb != "POST") curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, m_verb.c_str());
    // The size has to be set first, since COPYPOSTFIELDS copies that many bytes and would
    // otherwise stop at a zero byte. The copy frees the caller to reuse the buffer once Send
    // returns.
    curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body ? bodyLength : 0));
    curl_easy_setopt(m_easy, CURLOPT_COPYPOSTFIELDS, body ? static_cast<const char *>(body) : "");
  }
  curl_multi_add_handle(m_multi, m_easy);

  Drive([this] { return m_headFinal || !m_pending.empty(); });
  // A transfer that broke after its head still counts as sent; ReadBody reports the failure once
  // the bytes received are used up.
  if (m_headFinal) return TRUE;
  SetLastError(m_result == CURLE_OK ? ERROR_HTTP_INVALID_SERVER_RESPONSE : ErrorOf(m_result));
  return FALSE;
}

BOOL Request::ReadBody(void *buffer, DWORD toRead, DWORD *read) {
  if (!m_easy) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return FALSE;
  }
  auto *out = static_cast<char *>(buffer);
  DWORD got = 0;
  // The order of the steps counts: bytes held go out first, even after a failure; a paused
  // transfer is resumed next, with the buffer empty; only then does the end of the transfer stop
  // the loop.
  while (got < toRead) {
    if (!m_pending.empty()) {
      const size_t n = std::min<size_t>(toRead - got, m_pending.size());
      memcpy(out + got, m_pending.data(), n);
      m_pending.erase(0, n);
      got += static_cast<DWORD>(n);
      continue;
    }
    if (m_paused) {
      // Cleared before the call, because OnBody may run inside it and set the flag again.
      m_paused = false;
      curl_easy_pause(m_easy, CURLPAUSE_CONT);  // may deliver at once
      continue;
    }
    if (m_done) break;
    Drive([this] { return !m_pending.empty() || m_paused; });
  }
  if (read) *read = got;
  // If the reply breaks after 10 of 100 bytes wanted, this call gives TRUE with 10 and the next
  // one FALSE.
  if (got == 0 && m_done && m_result != CURLE_OK) {
    SetLastError(ErrorOf(m_result));
    return FALSE;
  }
  return TRUE;
}

// Writes `text` into a caller's buffer of `*length` bytes as WinINet does:
// the length without the zero on success, the length needed on failure.
template <typename Char>
BOOL CopyOut(const std::basic_string<Char> &text, void *buffer, DWORD *length) {
  // For "200" char needs 4 bytes and wchar_t, 4 bytes wide here, 16; on success *length becomes 3
  // or 12. A null buffer is a way to ask for the size.
  const DWORD needed = static_cast<DWORD>((text.size() + 1) * sizeof(Char));
  if (!buffer || *length < needed) {
    *length = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  memcpy(buffer, text.c_str(), needed);
  *length = needed - sizeof(Char);
  return TRUE;
}

// `Char` decides only the text form; numbers are written as a DWORD for both. An unsent request
// fails with ERROR_HTTP_HEADER_NOT_FOUND, as its head is not final.
template <typename Char>
BOOL QueryInfo(HINTERNET handle, DWORD infoLevel, LPVOID buffer, LPDWORD length) {
  auto *request = Lookup<Request>(handle, InternetHandle::Kind::kRequest);
  if (!request) return FALSE;
  if (!length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string value;
  switch (infoLevel & ~HTTP_QUERY_FLAG_NUMBER) {
    case HTTP_QUERY_STATUS_CODE:
      if (!request->HasHead()) {
        SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
        return FALSE;
      }
      value = std::to_string(request->Status());
      break;
    case HTTP_QUERY_CONTENT_LENGTH:
      if (!request->FindHeader("Content-Length", value)) {
        SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
        return FALSE;
      }
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (infoLevel & HTTP_QUERY_FLAG_NUMBER) {
    if (!buffer || *length < sizeof(DWORD)) {
      *length = sizeof(DWORD);
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    const DWORD number = static_cast<DWORD>(strtoul(value.c_str(), nullptr, 10));
    memcpy(buffer, &number, sizeof number);
    *length = sizeof number;
    return TRUE;
  }
  if constexpr (sizeof(Char) == 1)
    return CopyOut(value, buffer, length);
  else
    return CopyOut(MultiByteToWide(CP_UTF8, value), buffer, length);
}

HINTERNET Connect(HINTERNET sessionHandle, std::string host, INTERNET_PORT port, DWORD service) {
  auto *session = Lookup<Session>(sessionHandle, InternetHandle::Kind::kSession);
  if (!session) return nullptr;
  if (service != INTERNET_SERVICE_HTTP || host.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto connection = std::make_unique<Connection>();
  connection->agent = session->agent;
  connection->host = std::move(host);
  // Port 0 stands for 80, also for a later secure request, since the secure flag comes only with
  // the request.
  connection->port = port ? port : INTERNET_DEFAULT_HTTP_PORT;
  return Register(std::move(connection));
}

HINTERNET OpenRequest(HINTERNET connectionHandle, std::string verb, std::string path, DWORD flags) {
  auto *connection = Lookup<Connection>(connectionHandle, InternetHandle::Kind::kConnection);
  if (!connection) return nullptr;
  if (verb.empty()) verb = "GET";
  if (path.empty()) path = "/";
  return Register(std::make_unique<Request>(*connection, verb, path, (flags & INTERNET_FLAG_SECURE) != 0));
}

}  // namespace

HINTERNET InternetOpenW(LPCWSTR agent, DWORD, LPCWSTR, LPCWSTR, DWORD) {
  auto session = std::make_unique<Session>();
  session->agent = Narrow(agent);
  return Register(std::move(session));
}

// User name and password are ignored, and nothing goes over the network yet: the host is first
// contacted in Send.
HINTERNET InternetConnectW(HINTERNET session, LPCWSTR serverName, INTERNET_PORT port, LPCWSTR, LPCWSTR,
                           DWORD service, DWORD, DWORD_PTR) {
  return Connect(session, Narrow(serverName), port, service);
}

HINTERNET InternetConnectA(HINTERNET session, LPCSTR serverName, INTERNET_PORT port, LPCSTR, LPCSTR,
                           DWORD service, DWORD, DWORD_PTR) {
  return Connect(session, Narrow(serverName), port, service);
}

HINTERNET HttpOpenRequestW(HINTERNET connection, LPCWSTR verb, LPCWSTR objectName, LPCWSTR, LPCWSTR, LPCWSTR *,
                           DWORD flags, DWORD_PTR) {
  return OpenRequest(connection, Narrow(verb), Narrow(objectName), flags);
}

HINTERNET HttpOpenRequestA(HINTERNET connection, LPCSTR verb, LPCSTR objectName, LPCSTR, LPCSTR, LPCSTR *,
                           DWORD flags, DWORD_PTR) {
  return OpenRequest(connection, Narrow(verb), Narrow(objectName), flags);
}

BOOL HttpAddRequestHeadersW(HINTERNET handle, LPCWSTR headers, DWORD headersLength, DWORD modifiers) {
  auto *request = Lookup<Request>(handle, InternetHandle::Kind::kRequest);
  if (!request) return FALSE;
  request->AddHeaders(NarrowPart(headers, headersLength), (modifiers & HTTP_ADDREQ_FLAG_REPLACE) != 0);
  return TRUE;
}

BOOL HttpAddRequestHeadersA(HINTERNET handle, LPCSTR headers, DWORD headersLength, DWORD modifiers) {
  auto *request = Lookup<Request>(handle, InternetHandle::Kind::kRequest);
  if (!request) return FALSE;
  request->AddHeaders(NarrowPart(headers, headersLength), (modifiers & HTTP_ADDREQ_FLAG_REPLACE) != 0);
  return TRUE;
}

BOOL HttpSendRequestW(HINTERNET handle, LPCWSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength) {
  auto *request = Lookup<Request>(handle, InternetHandle::Kind::kRequest);
  return request && request->Send(NarrowPart(headers, headersLength), optional, optionalLength);
}

BOOL HttpSendRequestA(HINTERNET handle, LPCSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength) {
  auto *request = Lookup<Request>(handle, InternetHandle::Kind::kRequest);
  return request && request->Send(NarrowPart(headers, headersLength), optional, optionalLength);
}

BOOL HttpQueryInfoW(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD) {
  return QueryInfo<wchar_t>(request, infoLevel, buffer, bufferLength);
}

BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD) {
  return QueryInfo<char>(request, infoLevel, buffer, bufferLength);
}

BOOL InternetReadFile(HINTERNET handle, LPVOID buffer, DWORD toRead, LPDWORD read) {
  if (read) *read = 0;
  auto *request = Lookup<Request>(handle, InternetHandle::Kind::kRequest);
  return request && request->ReadBody(buffer, toRead, read);
}

BOOL InternetCloseHandle(HINTERNET handle) {
  // Declared outside the lock's scope, so the object is destroyed after unlocking: cleaning up a
  // transfer may take time, and calls on other handles need the mutex.
  std::unique_ptr<InternetHandle> owned;
  {
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    auto *h = static_cast<InternetHandle *>(handle);
    if (!handle || !g_handles.erase(h)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    owned.reset(h);
  }
  return TRUE;
}

namespace wininet {

void SetTrustFile(const std::string &pemPath) {
  std::lock_guard<std::mutex> lock(g_trustMutex);
  g_trustFile = pemPath;
}

}  // namespace wininet
