/*
 * Runs GET and POST requests over WinINet and hands back the body as a string, a heap buffer or a
 * file. Each of these entry points goes through Open, which parses the URL, builds the session,
 * connection and request handles, sends, and stores the status code; the body is then read from
 * m_request. Helpers signal failure by throwing an HttpInterfaceError, which the entry points
 * catch and keep in m_error, so these errors don't reach the caller as exceptions. The handles
 * stay open afterwards until the next Open, Close or the destructor.
 */
#include "Utils/WininetHttp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "win32/codepage_string.h"
#include "win32/filesystem.h"

namespace {

constexpr DWORD kPiece = 4096;

// The WinINet calls in their wide and narrow forms, so that one template
// serves RequestW and RequestA.
HINTERNET Connect(HINTERNET session, const std::wstring &host, int port) {
  return InternetConnectW(session, host.c_str(), static_cast<INTERNET_PORT>(port), nullptr, nullptr,
                          INTERNET_SERVICE_HTTP, 0, 0);
}
HINTERNET Connect(HINTERNET session, const std::string &host, int port) {
  return InternetConnectA(session, host.c_str(), static_cast<INTERNET_PORT>(port), nullptr, nullptr,
                          INTERNET_SERVICE_HTTP, 0, 0);
}
HINTERNET OpenRequest(HINTERNET connection, const char *verb, const std::wstring &path, DWORD flags) {
  // Widening char by char is enough because the verbs passed in are plain ASCII.
  const std::wstring wideVerb(verb, verb + strlen(verb));
  return HttpOpenRequestW(connection, wideVerb.c_str(), path.c_str(), L"HTTP/1.1", nullptr, nullptr, flags, 0);
}
HINTERNET OpenRequest(HINTERNET connection, const char *verb, const std::string &path, DWORD flags) {
  return HttpOpenRequestA(connection, verb, path.c_str(), "HTTP/1.1", nullptr, nullptr, flags, 0);
}
// The body is measured with strlen, so it ends at its first zero byte; null headers or a null body
// are sent with length 0.
BOOL Send(HINTERNET request, const wchar_t *headers, LPCSTR body) {
  return HttpSendRequestW(request, headers, headers ? static_cast<DWORD>(wcslen(headers)) : 0,
                          const_cast<char *>(body), body ? static_cast<DWORD>(strlen(body)) : 0);
}
BOOL Send(HINTERNET request, const char *headers, LPCSTR body) {
  return HttpSendRequestA(request, headers, headers ? static_cast<DWORD>(strlen(headers)) : 0,
                          const_cast<char *>(body), body ? static_cast<DWORD>(strlen(body)) : 0);
}

template <typename Char>
std::basic_string<Char> Literal(const char *text) {
  return std::basic_string<Char>(text, text + strlen(text));
}

// Where the host part starts, and whether the scheme was "https://".
template <typename Char>
size_t SchemeEnd(const std::basic_string<Char> &url, bool &https) {
  https = false;
  const auto http = Literal<Char>("http://");
  size_t at = url.find(http);
  if (at != std::basic_string<Char>::npos) return at + http.size();
  const auto secure = Literal<Char>("https://");
  at = url.find(secure);
  // Without a scheme the host starts at offset 0 and plain HTTP is assumed.
  if (at == std::basic_string<Char>::npos) return 0;
  https = true;
  return at + secure.size();
}

template <typename Char>
bool Parse(const std::basic_string<Char> &url, std::basic_string<Char> &host, std::basic_string<Char> &path,
           int &port) {
  bool https = false;
  const auto rest = url.substr(SchemeEnd(url, https));
  port = https ? 443 : 80;
  const size_t slash = rest.find(Char('/'));
  host = rest.substr(0, slash);
  path = slash == std::basic_string<Char>::npos ? Literal<Char>("/") : rest.substr(slash);
  // Searched in the host part only, so a colon in the path or query is not taken for a port.
  const size_t colon = host.find(Char(':'));
  if (colon != std::basic_string<Char>::npos) {
    port = 0;
    // Stops at the first non-digit: ":8443" builds up 8, 84, 844, 8443, while a colon with no
    // digits after it leaves port 0.
    for (size_t i = colon + 1; i < host.size() && host[i] >= '0' && host[i] <= '9'; ++i)
      port = port * 10 + (host[i] - '0');
    host.erase(colon);
  }
  return https;
}

// Creates every folder along `path` (the text before each separator).
void CreateFolders(const std::wstring &path) {
  // Starting at 1 skips a leading separator, which has no folder name before it. Text after the
  // last separator is the file name and gets no folder.
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] != L'/' && path[i] != L'\\') continue;
    const std::wstring folder = path.substr(0, i);
    if (!PathFileExistsW(folder.c_str())) CreateDirectoryW(folder.c_str(), nullptr);
  }
}

std::string FileSystemPath(const std::wstring &path) {
  std::string out = WideToMultiByte(CP_UTF8, path);
  // Replacing single bytes is sound in UTF-8, since bytes of multi-byte characters are all 0x80 or
  // above and can't equal a backslash.
  for (char &c : out)
    if (c == '\\') c = '/';
  return out;
}

struct FileCloser {
  void operator()(FILE *file) const { fclose(file); }
};

}  // namespace

void ParseUrl(const std::wstring &url, std::wstring &host, std::wstring &path, int &port) {
  Parse(url, host, path, port);
}

void ParseUrl(const std::string &url, std::string &host, std::string &path, int &port) {
  Parse(url, host, path, port);
}

bool IsSecureUrl(const std::wstring &url) {
  std::wstring host, path;
  int port = 0;
  // Must stay the same rule as the one Open uses for m_secure, so "host:443/x" counts as secure
  // even without a scheme.
  return Parse(url, host, path, port) || port == 443;
}

bool IsSecureUrl(const std::string &url) {
  std::string host, path;
  int port = 0;
  return Parse(url, host, path, port) || port == 443;
}

CWininetHttp::~CWininetHttp() { Close(); }

void CWininetHttp::Close() {
  // Child handles go before their parents: request, connection, session. Nulling each one lets
  // Close run again, as it does from Open and the destructor.
  for (HINTERNET *handle : {&m_request, &m_connection, &m_session}) {
    if (*handle) InternetCloseHandle(*handle);
    *handle = nullptr;
  }
}

void CWininetHttp::SetProgressCallback(IHttpCallback *callback, void *userData) {
  m_progressCallback = callback;
  m_progressUserData = userData;
}

// The object must have been created with new, and must not be touched after this call.
void CWininetHttp::Destroy() { delete this; }

void CWininetHttp::AddHeader(LPCSTR name, LPCSTR value) {
  if (name && value) m_header.AddHeader(name, value);
}

void CWininetHttp::Report(int state, double total, double received) {
  if (m_progressCallback) m_progressCallback->OnDownloadProgress(m_progressUserData, state, total, received);
}

// Leaves m_request sent and ready for reading, or throws. Closing first lets one object serve
// several requests in turn.
template <typename Char>
void CWininetHttp::Open(const std::basic_string<Char> &url, const char *verb, const Char *extraHeaders,
                        LPCSTR body) {
  Close();
  m_session = InternetOpenW(L"Http-connect", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!m_session) throw HttpOpenFailed;
  std::basic_string<Char> host, path;
  int port = 0;
  // TLS for every https URL, whatever its port, and for port 443.
  m_secure = Parse(url, host, path, port) || port == 443;
  m_connection = Connect(m_session, host, port);
  if (!m_connection) throw HttpConnectFailed;
  m_request = OpenRequest(m_connection, verb, path, INTERNET_FLAG_RELOAD | (m_secure ? INTERNET_FLAG_SECURE : 0));
  if (!m_request) throw HttpOpenFailed;
  const std::string headers = m_header.BuildHeaderLines();
  // Length -1 makes WinINet measure the zero-terminated text; the flags replace a header of the
  // same name or add it if absent. This has to come before Send.
  HttpAddRequestHeadersA(m_request, headers.c_str(), static_cast<DWORD>(-1),
                         HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);
  if (!Send(m_request, extraHeaders, body)) throw HttpSendFailed;
  char status[32] = {};
  DWORD length = sizeof status;
  // Stays 0 when the status can't be read. Only 404 is turned into an error; the body of any other
  // status, such as 500, is read as usual, and m_statusCode tells them apart.
  m_statusCode = HttpQueryInfoA(m_request, HTTP_QUERY_STATUS_CODE, status, &length, nullptr) ? atoi(status) : 0;
  if (m_statusCode == 404) throw HttpNotFound;
}

void CWininetHttp::ReadReply(std::string &reply) {
  char piece[kPiece];
  DWORD read = 0;
  while (InternetReadFile(m_request, piece, kPiece, &read) && read > 0) {
    // Compared by subtraction before appending, so the reply never grows past kMemoryLimit and the
    // sum can't overflow.
    if (read > static_cast<size_t>(kMemoryLimit) - reply.size()) throw HttpTooLarge;
    reply.append(piece, read);
  }
}

bool CWininetHttp::QueryContentLength(std::string &length) {
  char text[64] = {};
  DWORD size = sizeof text;
  if (HttpQueryInfoA(m_request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) {
    length = text;
    return true;
  }
  // A reply without the header is a normal case and returns false; any other failure throws. The
  // error code must be read before another API call can change it.
  if (GetLastError() == ERROR_HTTP_HEADER_NOT_FOUND) return false;
  throw HttpQueryFailed;
}

// On failure m_error is set and the text received so far is returned, which is empty if the
// request failed before any reading.
template <typename Char>
std::string CWininetHttp::Request(const Char *url, bool post, LPCSTR body, const Char *extraHeaders) {
  std::string reply;
  try {
    if (!url || !*url) throw HttpBadArgument;
    Open(std::basic_string<Char>(url), post ? "POST" : "GET", extraHeaders, body);
    ReadReply(reply);
  } catch (HttpInterfaceError error) {
    m_error = error;
  }
  return reply;
}

std::string CWininetHttp::RequestW(LPCWSTR url, bool post, LPCSTR body, LPCWSTR extraHeaders) {
  return Request(url, post, body, extraHeaders);
}

std::string CWininetHttp::RequestA(LPCSTR url, bool post, LPCSTR body, LPCSTR extraHeaders) {
  return Request(url, post, body, extraHeaders);
}

// On success the caller owns the malloc'ed buffer and must release it with free; on failure the
// outputs are left untouched and the buffer is freed here.
bool CWininetHttp::DownloadToMemory(LPCWSTR url, void **data, int *length) {
  char *buffer = nullptr;
  try {
    if (!url || !*url) throw HttpEmptyUrl;
    Open(std::wstring(url), "GET", static_cast<const wchar_t *>(nullptr), nullptr);
    std::string announced;
    const bool checked = QueryContentLength(announced);
    // With no announced length the buffer is allocated at the full limit, and the length check
    // after the loop is skipped.
    long size = kMemoryLimit;
    if (checked) {
      size = strtol(announced.c_str(), nullptr, 10);
      if (size > kMemoryLimit || size < 0) throw HttpTooLarge;
    }
    // At least one byte, so that a null result means only that allocation failed, even for an
    // empty body.
    buffer = static_cast<char *>(malloc(size > 0 ? size : 1));
    if (!buffer) throw HttpTooLarge;
    long received = 0;
    DWORD read = 0;
    while (received < size &&
           InternetReadFile(m_request, buffer + received, static_cast<DWORD>(size - received), &read) && read > 0)
      received += read;
    if (checked && received != size) throw HttpSizeMismatch;
    *data = buffer;
    *length = static_cast<int>(received);
    return true;
  } catch (HttpInterfaceError error) {
    m_error = error;
    free(buffer);
    return false;
  }
}

bool CWininetHttp::DownloadToFile(LPCWSTR url, LPCWSTR filePath) {
  std::unique_ptr<FILE, FileCloser> file;
  try {
    if (!url || !*url) throw HttpEmptyUrl;
    Open(std::wstring(url), "GET", static_cast<const wchar_t *>(nullptr), nullptr);
    std::string announced;
    // Unlike DownloadToMemory, a length is required here, since both the progress total and the
    // completeness check depend on it.
    if (!QueryContentLength(announced)) throw HttpQueryFailed;
    const double total = atof(announced.c_str());
    if (total > kFileLimit) throw HttpTooLarge;
    // Small bodies are read in one piece of their own size: a total of 100 gives chunk 100, a
    // total of 10000 gives 4096.
    const DWORD chunk = total < kPiece ? static_cast<DWORD>(total > 0 ? total : 0) : kPiece;
    std::unique_ptr<char[]> buffer(new char[chunk > 0 ? chunk : 1]);
    const std::wstring path = filePath ? filePath : L"";
    CreateFolders(path);
    // "wb+" empties an existing file, so it is opened only after the request has succeeded and the
    // size was accepted; a 404 leaves the old file as it was.
    file.reset(fopen(FileSystemPath(path).c_str(), "wb+"));
    if (!file) throw HttpFileOpenFailed;
    double received = 0;
    DWORD read = 0;
    while (InternetReadFile(m_request, buffer.get(), chunk, &read) && read > 0) {
      // A body running past its announced length is refused before the
      // excess reaches the file.
      if (received + read > total) throw HttpSizeMismatch;
      if (fwrite(buffer.get(), 1, read, file.get()) != read) throw HttpWriteFailed;
      received += read;
      Report(0, total, received);
    }
    // Closing flushes buffered data and can fail on its own, so it counts as a write. The release
    // keeps FileCloser from closing the file a second time.
    if (fclose(file.release()) != 0) throw HttpWriteFailed;
    if (received != total) throw HttpSizeMismatch;
    Report(2, total, received);
    return true;
  } catch (HttpInterfaceError error) {
    m_error = error;
    // State 1 reports failure, after 0 for each piece written and in place of the final 2.
    Report(1, 0, 0);
    return false;
  }
}
