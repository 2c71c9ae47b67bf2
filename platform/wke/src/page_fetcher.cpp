/*
 * Downloads addresses one at a time on a background thread, using libcurl. Fetch queues a request
 * with a copy of the current rules, Run takes it and calls Perform without the lock, and the
 * result waits until TakeFinished collects it. The mutex guards the queue, the results and the
 * state flags; m_abandon is also atomic, because the running transfer polls it without the lock.
 */
#include "page_fetcher.h"

#include <curl/curl.h>

#include <utility>

#include "port/thread.h"

namespace wke {
namespace {

// Shared by both libcurl callbacks. It lives on the stack of Perform, which suffices because
// curl_easy_perform calls them before it returns.
struct Transfer {
  std::string body;
  bool tooLarge = false;
  const std::atomic<bool> *abandon = nullptr;
};

size_t OnBody(char *data, size_t size, size_t count, void *context) {
  auto *transfer = static_cast<Transfer *>(context);
  const size_t bytes = size * count;
  // Checked before appending, so the body never grows past the limit. Returning fewer bytes than
  // were delivered makes libcurl stop the transfer with an error.
  if (transfer->body.size() + bytes > PageFetcher::kMaxBodyBytes) {
    transfer->tooLarge = true;
    return 0;
  }
  transfer->body.append(data, bytes);
  return bytes;
}

int OnProgress(void *context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero return makes libcurl abort the transfer.
  return static_cast<Transfer *>(context)->abandon->load() ? 1 : 0;
}

}  // namespace

PageFetcher::PageFetcher() { m_thread = port::StartThread(&PageFetcher::Run, this); }

PageFetcher::~PageFetcher() {
  {
    // Setting the flags under the lock keeps the worker from missing the wake-up between testing
    // its condition and going to sleep. The abandon flag cuts a running transfer short, so that
    // join need not wait for it to complete.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_abandon = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void PageFetcher::SetRules(Rules rules) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_rules = std::move(rules);
}

void PageFetcher::Fetch(const std::string &url) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(Queued{url, m_rules});
  }
  m_wake.notify_all();
}

std::vector<PageFetcher::Result> PageFetcher::TakeFinished() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return std::exchange(m_finished, {});
}

bool PageFetcher::Busy() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Results not yet collected count as busy, so a caller polling this does not stop before taking
  // the last one.
  return m_fetching || !m_queue.empty() || !m_finished.empty();
}

void PageFetcher::Reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_queue.clear();
  m_finished.clear();
  // The running transfer cannot be removed from a queue, so it is told to stop and Run drops its
  // result.
  if (m_fetching) m_abandon = true;
}

void PageFetcher::Run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
    if (m_stop) return;
    const Queued fetch = std::move(m_queue.front());
    m_queue.pop_front();
    m_fetching = true;
    // Clears a flag left by an earlier Reset, which would otherwise abort this new transfer at
    // once.
    m_abandon = false;
    lock.unlock();
    Result result = Perform(fetch, &m_abandon);
    lock.lock();
    m_fetching = false;
    // Tested with the lock held again, so a Reset during the transfer discards the result even if
    // the download had already completed. Failed fetches are still reported.
    if (!m_abandon) m_finished.push_back(std::move(result));
  }
}

PageFetcher::Result PageFetcher::Perform(const Queued &fetch, const std::atomic<bool> *abandon) {
  const std::string &url = fetch.url;
  Result result;
  result.url = url;
  CURL *curl = curl_easy_init();
  if (curl == nullptr) return result;
  const bool secure = url.rfind("https://", 0) == 0;
  Transfer transfer;
  transfer.abandon = abandon;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A fetch that starts on https may not be redirected down to plain http.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!fetch.rules.trustFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, fetch.rules.trustFile.c_str());
  // Keeps libcurl from using signals for timeouts, which do not suit a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, fetch.rules.timeLimitMs);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Progress callbacks are off by default; without this, OnProgress would not be called and
  // abandoning would have no effect.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  long status = 0;
  if (curl_easy_perform(curl) == CURLE_OK && curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
      status == 200 && !transfer.tooLarge) {
    result.ok = true;
    result.body = std::move(transfer.body);
  }
  curl_easy_cleanup(curl);
  return result;
}

}  // namespace wke
