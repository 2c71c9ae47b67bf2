/*
 * Sends a POST or downloads a file through libcurl, with a fresh handle per call. Both entry
 * functions apply the shared options, attach a write callback with a sink on their own stack, then
 * let PerformAndCheck run the transfer and reduce its outcome to true or false. The callback and
 * that check meet in the sink's overLimit flag, which tells an oversize body from other write
 * errors.
 */
#include "Utils/HttpTransport.h"

#include "Utils/HttpSettings.h"

#include <curl/curl.h>
#include <glog/logging.h>

#include <cstdio>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr char kUserAgent[] =
    "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/72.0.3626.121 "
    "Safari/537.36";

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// What every call sets alike: no signals (worker thread), the time limit and
// the certificate checks.
void SetCommonOptions(CURL *curl, const std::string &url) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, GetHttpTimeLimit());
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // libcurl copies this string option, so the local may go out of scope before the transfer.
  const std::string trustFile = GetHttpTrustFile();
  if (!trustFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, trustFile.c_str());
}

// Performs the call and checks the status; logs every failure. True for 200.
// `overLimit` is the flag the call's write callback sets when it refuses
// bytes beyond kHttpReplyLimit.
bool PerformAndCheck(CURL *curl, const std::string &url, const bool &overLimit) {
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kHttpReplyLimit));
  CURLcode result = curl_easy_perform(curl);
  // Refused by its announced length (libcurl's file size check) or while it
  // streamed in (the write callback).
  if (result == CURLE_FILESIZE_EXCEEDED || (result == CURLE_WRITE_ERROR && overLimit)) {
    LOG(ERROR) << "reply larger than " << kHttpReplyLimit << " bytes refused: " << url;
    return false;
  }
  // A write error without the flag, from a short fwrite or a failed append, is reported here.
  if (result != CURLE_OK) {
    LOG(ERROR) << "curl_easy_perform() failed: " << url << "[" << curl_easy_strerror(result) << "]";
    return false;
  }
  long status = 0;
  if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) {
    LOG(ERROR) << "curl_easy_getinfo() failed:[" << url << "]";
    return false;
  }
  // A redirect answer to CurlPost, such as 302, fails here, because only CurlDownload follows
  // redirects.
  if (status != 200) {
    LOG(ERROR) << "返回码:" << status << "[" << url << "]";
    return false;
  }
  return true;
}

}  // namespace

// The subtraction cannot wrap, since the text never grows past the limit. With 8,380,000 of
// 8,388,608 bytes held, 8,608 remain, so a piece of 16,384 is refused whole.
size_t CurlWriteToBuffer(char *data, size_t size, size_t count, void *buffer) {
  const size_t bytes = size * count;
  auto *reply = static_cast<HttpReplyBuffer *>(buffer);
  if (bytes > kHttpReplyLimit - reply->text.size()) {
    reply->overLimit = true;
    return 0;
  }
  // An exception must not unwind through libcurl's C frames, so it becomes a short count that ends
  // the transfer.
  try {
    reply->text.append(data, bytes);
  } catch (const std::bad_alloc &) {
    LOG(ERROR) << "not enough memory (realloc returned NULL)";
    return 0;
  }
  return bytes;
}

size_t CurlWriteToFile(char *data, size_t size, size_t count, void *sink) {
  const size_t bytes = size * count;
  auto *file = static_cast<HttpFileSink *>(sink);
  if (bytes > kHttpReplyLimit - file->written) {
    file->overLimit = true;
    return 0;
  }
  const size_t written = std::fwrite(data, 1, bytes, file->file);
  file->written += written;
  return written;
}

std::string CurlPost(const std::string &url, const std::string &header, const std::string &body) {
  CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return std::string();

  HeaderList headers(nullptr, curl_slist_free_all);
  if (!header.empty()) {
    headers.reset(curl_slist_append(nullptr, header.c_str()));
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  }
  HttpReplyBuffer reply;
  SetCommonOptions(curl.get(), url);
  curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
  // libcurl keeps this pointer without copying the data, so body must outlive the transfer. The
  // explicit size below lets it contain zero bytes.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, CurlWriteToBuffer);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, kUserAgent);

  // A body that arrived before a failure is dropped. An empty reply with status 200 looks the same
  // to the caller as a failure.
  if (!PerformAndCheck(curl.get(), url, reply.overLimit)) return std::string();
  return std::move(reply.text);
}

bool CurlDownload(const std::string &url, const std::string &path) {
  CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return false;
  SetCommonOptions(curl.get(), url);
  // Opening with "wb+" empties an existing file before the transfer starts, so a failed download
  // does not keep the old content. From here on every path must reach fclose.
  HttpFileSink sink{std::fopen(path.c_str(), "wb+")};
  if (sink.file == nullptr) return false;
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, CurlWriteToFile);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_FORBID_REUSE, 1L);
  bool ok = PerformAndCheck(curl.get(), url, sink.overLimit);
  // Closing writes out buffered bytes, so a full disk may show only here, after a good transfer.
  if (std::fclose(sink.file) != 0) ok = false;
  return ok;
}
