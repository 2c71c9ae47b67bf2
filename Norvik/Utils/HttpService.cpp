#include "Utils/HttpService.h"

#include "Utils/HttpRequestDispatch.h"
#include "Utils/HttpResult.h"

#include <curl/curl.h>

#include <utility>

namespace {

// How long an idle worker sleeps before it looks at its queue again.
constexpr DWORD kIdleWaitMs = 50;

HttpRequestRecorder &Recorder() {
  static HttpRequestRecorder recorder;
  return recorder;
}

}  // namespace

int StartHttpService() {
  curl_global_init(CURL_GLOBAL_ALL);
  CHttpService::GetInstance()->StartService();
  return 1;
}

int StopHttpService() {
  CHttpService::GetInstance()->StopService();
  curl_global_cleanup();
  return 1;
}

void PostHttpRequest(int requestId, HWND target, CHttpHttpEntity *entity) {
  if (Recorder()) {
    Recorder()(requestId, target, std::unique_ptr<CHttpHttpEntity>(entity));
    return;
  }
  CHttpService::GetInstance()->PostRequest(requestId, target, entity);
}

void SetHttpRequestRecorder(HttpRequestRecorder recorder) { Recorder() = std::move(recorder); }

void DiscardQueuedHttpReplies(HWND window) {
  MSG msg;
  while (PeekMessageW(&msg, window, UM_HTTP_RESPONSE, UM_HTTP_RESPONSE, PM_REMOVE))
    delete reinterpret_cast<HttpResult *>(msg.lParam);
}

CHttpService *CHttpService::GetInstance() {
  static CHttpService *instance = new CHttpService();
  return instance;
}

CHttpService::CHttpService() = default;

CHttpService::~CHttpService() { StopService(); }

int CHttpService::StartService() {
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_stopped = false;
  }
  m_running = true;
  Start();
  return 1;
}

void CHttpService::StopService() {
  // The worker looks only at the running flag, so it is cleared before the
  // thread is asked to stop.
  m_running = false;
  Stop(kInfinite);
  CloseQueue();
}

void CHttpService::PostRequest(int requestId, HWND target, CHttpHttpEntity *entity) {
  std::unique_ptr<CHttpHttpEntity> owned(entity);
  std::lock_guard<std::mutex> lock(m_queueLock);
  // A stopped service would never send it; `owned` then destroys the entity.
  if (m_stopped) return;
  m_queue.push_back(CHttpRequestItem{requestId, target, std::move(owned)});
}

bool CHttpService::TakeNext(CHttpRequestItem *item) {
  std::lock_guard<std::mutex> lock(m_queueLock);
  if (m_queue.empty()) return false;
  *item = std::move(m_queue.front());
  m_queue.pop_front();
  return true;
}

void CHttpService::CloseQueue() {
  std::deque<CHttpRequestItem> dropped;
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_stopped = true;
    dropped.swap(m_queue);
  }
  // The entities go here, outside the lock.
}

unsigned CHttpService::Run() {
  while (m_running) {
    CHttpRequestItem item;
    if (!TakeNext(&item)) {
      Sleep(kIdleWaitMs);
      continue;
    }
    HttpResult *reply = CallRequest(item.RequestId, item.Entity.get());
    // The post itself is the test for the window: it fails once the window
    // is gone, however late it went, and the reply is then still ours.
    if (!PostMessageW(item.Target, UM_HTTP_RESPONSE, static_cast<WPARAM>(item.RequestId),
                      reinterpret_cast<LPARAM>(reply))) {
      delete reply;
    }
    // The item goes at the end of the pass, and its entity with it.
  }
  return 0;
}
