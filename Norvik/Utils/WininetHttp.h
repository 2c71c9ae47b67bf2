// CWininetHttp: the small synchronous HTTP client of the update check, on
// WinINet. Each operation opens its own session, connection and request
// (kept open until the next operation or the client's end), and never lets
// an error escape: a failure gives false or an empty reply, and its code
// stays readable with GetErrorCode (a later success does not clear it).
//
// A client is used by one thread at a time. The progress callback runs on
// the thread that called DownloadToFile.
#pragma once

#include <string>

#include "Utils/HttpHeader.h"
#include "wininet.h"

enum HttpInterfaceError {
  HttpOk = 0,
  HttpOpenFailed = 1,     // the session or the request could not be opened
  HttpConnectFailed = 2,  // the connection could not be made
  HttpSendFailed = 3,
  HttpQueryFailed = 4,  // the Content-Length could not be read
  HttpNotFound = 5,     // status 404
  HttpEmptyUrl = 6,     // downloads given no URL
  HttpFileOpenFailed = 7,
  HttpSizeMismatch = 8,  // the bytes received differ from the Content-Length (a
                         // file download stops at the first byte beyond it)
  HttpTooLarge = 12,     // a reply or memory download above 8 MiB, a file above 1 GiB
  HttpBadArgument = 14,  // requests given no URL
  HttpWriteFailed = 15,
};

// Download progress. States: 0 a chunk was written, 1 the download failed
// (total and received 0), 2 the download finished.
class IHttpCallback {
 public:
  virtual void OnDownloadProgress(void *userData, int state, double total, double received) = 0;
  // Whether the receiver wants the download to stop. The client never asks;
  // it is part of the interface's shape.
  virtual bool IsCancelled() = 0;

 protected:
  ~IHttpCallback() = default;
};

class IHttpBase {
 public:
  virtual void SetProgressCallback(IHttpCallback *callback, void *userData) = 0;
  virtual bool DownloadToFile(LPCWSTR url, LPCWSTR filePath) = 0;
  // The buffer is allocated with malloc; the caller frees it with free.
  virtual bool DownloadToMemory(LPCWSTR url, void **data, int *length) = 0;
  virtual void Destroy() = 0;
  virtual HttpInterfaceError GetErrorCode() = 0;
  virtual void AddHeader(LPCSTR name, LPCSTR value) = 0;
  virtual int GetStatusCode() = 0;

 protected:
  ~IHttpBase() = default;
};

class IWininetHttp : public IHttpBase {
 public:
  // A POST (post true) or GET; gives the reply's body, or what was read of
  // it before a failure. A body beyond kMemoryLimit is a failure
  // (HttpTooLarge) and no more of it is read.
  virtual std::string RequestW(LPCWSTR url, bool post, LPCSTR body, LPCWSTR extraHeaders) = 0;
  virtual std::string RequestA(LPCSTR url, bool post, LPCSTR body, LPCSTR extraHeaders) = 0;

 protected:
  ~IWininetHttp() = default;
};

class CWininetHttp : public IWininetHttp {
 public:
  CWininetHttp() = default;
  CWininetHttp(const CWininetHttp &) = delete;
  CWininetHttp &operator=(const CWininetHttp &) = delete;

  void SetProgressCallback(IHttpCallback *callback, void *userData) override;
  bool DownloadToFile(LPCWSTR url, LPCWSTR filePath) override;
  bool DownloadToMemory(LPCWSTR url, void **data, int *length) override;
  void Destroy() override;
  HttpInterfaceError GetErrorCode() override { return m_error; }
  void AddHeader(LPCSTR name, LPCSTR value) override;
  int GetStatusCode() override { return m_statusCode; }
  std::string RequestW(LPCWSTR url, bool post, LPCSTR body, LPCWSTR extraHeaders) override;
  std::string RequestA(LPCSTR url, bool post, LPCSTR body, LPCSTR extraHeaders) override;
  virtual ~CWininetHttp();

  // Replies and memory downloads take at most this many bytes.
  static constexpr long kMemoryLimit = 8388608;
  // A file download announcing more is refused before the file is made.
  static constexpr double kFileLimit = 1073741824;

 private:
  void Close();
  // Opens the session, connection and request of one operation and sends
  // it; throws HttpInterfaceError.
  template <typename Char>
  void Open(const std::basic_string<Char> &url, const char *verb, const Char *extraHeaders, LPCSTR body);
  // Appends the body to `reply`; throws HttpTooLarge at the first piece
  // that would take it beyond kMemoryLimit.
  void ReadReply(std::string &reply);
  // The Content-Length, false when the reply has none; throws
  // HttpQueryFailed when it cannot be read for another reason.
  bool QueryContentLength(std::string &length);
  void Report(int state, double total, double received);
  template <typename Char>
  std::string Request(const Char *url, bool post, LPCSTR body, const Char *extraHeaders);

  int m_statusCode = 0;
  bool m_secure = false;
  HINTERNET m_session = nullptr;
  HINTERNET m_connection = nullptr;
  HINTERNET m_request = nullptr;
  CHttpHeader m_header;
  void *m_progressUserData = nullptr;
  IHttpCallback *m_progressCallback = nullptr;
  HttpInterfaceError m_error = HttpOk;
};

// Splits a URL into host, path (query included; "/" when there is none) and
// port: 443 after "https://", the digits after the host's ':' when given,
// else 80. Anything before the scheme is dropped.
void ParseUrl(const std::wstring &url, std::wstring &host, std::wstring &path, int &port);
void ParseUrl(const std::string &url, std::string &host, std::string &path, int &port);
// Whether a request to `url` goes over TLS: an "https://" URL whatever its
// port, or port 443.
bool IsSecureUrl(const std::wstring &url);
bool IsSecureUrl(const std::string &url);
