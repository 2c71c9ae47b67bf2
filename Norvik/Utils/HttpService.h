// The REST service: one worker thread that sends the program's REST requests
// one at a time, in the order they were posted, and posts each reply to the
// window that asked for it as UM_HTTP_RESPONSE.
//
// Ownership: an entity handed to PostHttpRequest / PostRequest belongs to the
// service from that call on; the service destroys it after its request, or
// when the service stops or is destroyed with the request still queued (such
// requests are never sent and their windows get no reply). A posted reply
// belongs to the window that receives it.
//
// Threads: PostHttpRequest / PostRequest may be called from any thread; the
// queue is locked only while an item is appended or removed, never during a
// request, so posting never waits for the network. Every request (entity
// reading, endpoint builders, envelope, libcurl) runs on the worker alone,
// one at a time in posting order. StartService, StopService and the
// destructor belong to the thread that owns the service (the UI thread for
// the process's own). Replies reach their windows only through
// PostMessageW; a reply whose window no longer exists is destroyed by the
// worker.
#pragma once

#include "Utils/HttpEntity.h"
#include "port/thread_object.h"

#include <windows.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// The reply message: wParam = the request id, lParam = the HttpResult*, null
// when no request was made (an id outside 0 to 53, or no entity for an id that
// needs one). The receiver destroys every non-null HttpResult with delete. An
// empty Body means the call failed or timed out.
constexpr UINT UM_HTTP_RESPONSE = 0x501;

// Initialises libcurl for the process, creates the service on first use and
// starts its worker. Returns 1.
int StartHttpService();
// Stops the worker after the request in hand (waiting without limit), destroys
// the requests still queued and cleans libcurl up. Returns 1.
int StopHttpService();
// Queues the request on the service; see CHttpService::PostRequest.
void PostHttpRequest(int requestId, HWND target, CHttpHttpEntity *entity);
// Test seam: while a recorder is set, PostHttpRequest hands it each request,
// with the entity (null when none was given), instead of queuing it, so a
// window test sees what a window posts without a server. An empty function
// restores the queue. Set and cleared while no other thread posts.
using HttpRequestRecorder = std::function<void(int requestId, HWND target, std::unique_ptr<CHttpHttpEntity> entity)>;
void SetHttpRequestRecorder(HttpRequestRecorder recorder);
// Removes every UM_HTTP_RESPONSE still queued for `window` and destroys its
// HttpResult. Every window that receives replies calls it from its
// WM_DESTROY handler: DestroyWindow drops whatever is still queued for the
// window, replies included, and from WM_DESTROY on a post to the window fails,
// so the worker destroys a later reply itself. UI thread.
void DiscardQueuedHttpReplies(HWND window);

// One queued request: its id, the window its reply goes to and its entity.
struct CHttpRequestItem {
  int RequestId = 0;
  HWND Target = nullptr;
  std::unique_ptr<CHttpHttpEntity> Entity;  // may be null
};

class CHttpService : public CThreadObject {
 public:
  // The process's service, created on first use and never destroyed. Its first
  // call is StartHttpService's, before any other thread exists.
  static CHttpService *GetInstance();

  CHttpService();
  // Stops the worker as StopService does.
  ~CHttpService() override;

  // Sets the running flag and starts the worker; requests queued before are
  // served now. Returns 1.
  int StartService();
  // Clears the running flag, waits without limit until the worker has
  // finished the request in hand and left its loop, then destroys every
  // request still queued. Requests posted afterwards are destroyed at once
  // until the next StartService.
  void StopService();

  // Appends the request at the tail of the queue (or, once the service has
  // stopped, destroys `entity` at once). Takes `entity`, which may be null.
  // Any thread.
  void PostRequest(int requestId, HWND target, CHttpHttpEntity *entity);

 protected:
  // The worker: serves the queue until the running flag is found cleared;
  // returns 0 then.
  unsigned Run() override;

 private:
  // Moves the head of the queue into `item`; false when the queue is empty.
  bool TakeNext(CHttpRequestItem *item);
  // Marks the service stopped and destroys every queued request.
  void CloseQueue();

  // Written by the owning thread, read by the worker on every pass.
  std::atomic<bool> m_running{false};

  std::mutex m_queueLock;  // guards m_queue and m_stopped
  std::deque<CHttpRequestItem> m_queue;
  bool m_stopped = false;  // StopService ran and no StartService since
};
