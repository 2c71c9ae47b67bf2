// The WinINet calls of the update check, on libcurl: a session, a connection
// to one host and port, and HTTP requests whose reply is read in pieces.
//
// What differs from the system's WinINet, on purpose:
// - TLS verifies the peer and the host name, always, against the system's
//   trust store or the file given to wininet::SetTrustFile.
// - A request has time limits: 30 s to connect, and it fails once fewer
//   than one byte a second arrived for 30 s.
// - A secure request follows redirects only to https.
// - Wide texts (host, path, headers) are converted as UTF-8.
// - Closing a handle never closes its children; each must be closed.
//
// Handles belong to one thread at a time; different handles may be used on
// different threads.
#pragma once

#include <string>

#include "win32/error.h"
#include "win32/types.h"

typedef void *HINTERNET;
typedef WORD INTERNET_PORT;

#define INTERNET_OPEN_TYPE_PRECONFIG 0
#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443
#define INTERNET_SERVICE_HTTP 3

#define INTERNET_FLAG_RELOAD 0x80000000
#define INTERNET_FLAG_SECURE 0x00800000

#define HTTP_ADDREQ_FLAG_ADD 0x20000000
#define HTTP_ADDREQ_FLAG_REPLACE 0x80000000

#define HTTP_QUERY_CONTENT_LENGTH 5
#define HTTP_QUERY_STATUS_CODE 19
#define HTTP_QUERY_FLAG_NUMBER 0x20000000

#define ERROR_INTERNET_TIMEOUT 12002
#define ERROR_INTERNET_INVALID_URL 12005
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007
#define ERROR_INTERNET_INCORRECT_HANDLE_TYPE 12018
#define ERROR_INTERNET_CANNOT_CONNECT 12029
#define ERROR_INTERNET_CONNECTION_RESET 12031
#define ERROR_INTERNET_SECURITY_CHANNEL_ERROR 12157
#define ERROR_HTTP_HEADER_NOT_FOUND 12150
#define ERROR_HTTP_INVALID_SERVER_RESPONSE 12152

HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass, DWORD flags);

HINTERNET InternetConnectW(HINTERNET session, LPCWSTR serverName, INTERNET_PORT port, LPCWSTR userName,
                           LPCWSTR password, DWORD service, DWORD flags, DWORD_PTR context);
HINTERNET InternetConnectA(HINTERNET session, LPCSTR serverName, INTERNET_PORT port, LPCSTR userName,
                           LPCSTR password, DWORD service, DWORD flags, DWORD_PTR context);

// Opens a request; nothing is sent before HttpSendRequest.
HINTERNET HttpOpenRequestW(HINTERNET connection, LPCWSTR verb, LPCWSTR objectName, LPCWSTR version,
                           LPCWSTR referrer, LPCWSTR *acceptTypes, DWORD flags, DWORD_PTR context);
HINTERNET HttpOpenRequestA(HINTERNET connection, LPCSTR verb, LPCSTR objectName, LPCSTR version,
                           LPCSTR referrer, LPCSTR *acceptTypes, DWORD flags, DWORD_PTR context);

// "Name: value" lines separated by "\r\n"; a length of (DWORD)-1 reads up
// to the terminating zero. With HTTP_ADDREQ_FLAG_REPLACE a header of the
// same name (compared without regard to case) is replaced.
BOOL HttpAddRequestHeadersW(HINTERNET request, LPCWSTR headers, DWORD headersLength, DWORD modifiers);
BOOL HttpAddRequestHeadersA(HINTERNET request, LPCSTR headers, DWORD headersLength, DWORD modifiers);

// Sends the request with further header lines and a body, and returns once
// the reply's head has arrived (or the reply has ended, or failed).
BOOL HttpSendRequestW(HINTERNET request, LPCWSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength);
BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength);

// HTTP_QUERY_STATUS_CODE or HTTP_QUERY_CONTENT_LENGTH, as text (the length
// is in bytes, the zero not counted on success) or, with
// HTTP_QUERY_FLAG_NUMBER, as a DWORD. A header the reply lacks gives FALSE
// with ERROR_HTTP_HEADER_NOT_FOUND; a buffer too small FALSE with
// ERROR_INSUFFICIENT_BUFFER and the length needed.
BOOL HttpQueryInfoW(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD index);
BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD index);

// Reads the reply's body: blocks until `toRead` bytes are there or the reply
// has ended. TRUE with 0 bytes at the end; FALSE when the reply broke off
// (ERROR_INTERNET_CONNECTION_RESET, ERROR_INTERNET_TIMEOUT ...) and nothing
// of it is left to read.
BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD toRead, LPDWORD read);

BOOL InternetCloseHandle(HINTERNET handle);

namespace wininet {

// PEM file of the certificate authorities TLS trusts in place of the
// system's store; empty restores the system's. For tests and private
// deployments; takes effect for requests sent afterwards.
void SetTrustFile(const std::string &pemPath);

}  // namespace wininet
