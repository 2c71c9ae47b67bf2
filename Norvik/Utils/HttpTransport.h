// The HTTP transport of the REST services, on libcurl's easy interface.
//
// Each call creates and releases its own handle, so calls keep no state and
// share nothing; the REST worker makes them one at a time. libcurl's
// process-wide initialisation belongs to the REST service's start and stop
// (tests call curl_global_init themselves). HTTPS always verifies the peer's
// certificate chain and host name, against the trust file of the settings
// when one is set. Both calls are bounded by the settings' time limit, and a
// reply body by kHttpReplyLimit: a server that announces or sends more is
// refused before more than that is held.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The largest reply body taken. The largest real replies, the code tables of
// an exchange, stay far below it.
constexpr size_t kHttpReplyLimit = 8u << 20;

// A reply body as it arrives; `overLimit` tells that the write callback
// refused bytes that would have taken it beyond kHttpReplyLimit.
struct HttpReplyBuffer {
  std::string text;
  bool overLimit = false;
};

// A file a download writes, and how much of it; `overLimit` as above.
struct HttpFileSink {
  FILE *file = nullptr;
  size_t written = 0;
  bool overLimit = false;
};

// POSTs `body` to `url`, sending `header` as the one extra header line when it
// is not empty. Returns the reply body when the server answers with status
// 200; an empty text for every failure (no handle, transport error, time
// limit, a body beyond kHttpReplyLimit, unreadable status, any other status),
// each logged as one error line.
std::string CurlPost(const std::string &url, const std::string &header, const std::string &body);

// GETs `url` into the file `path` (created or emptied), following redirects.
// True when the transfer completed with status 200. False when no handle could
// be made, the file could not be opened, or the transfer failed (logged; a
// body beyond kHttpReplyLimit among them); the file then holds whatever
// arrived, at most kHttpReplyLimit bytes.
bool CurlDownload(const std::string &url, const std::string &path);

// libcurl write callbacks: append to an HttpReplyBuffer / write to an
// HttpFileSink, each up to kHttpReplyLimit. Return the bytes taken; fewer
// than offered makes libcurl abandon the call.
size_t CurlWriteToBuffer(char *data, size_t size, size_t count, void *buffer);
size_t CurlWriteToFile(char *data, size_t size, size_t count, void *file);
