// The REST requests a window posts, kept instead of sent: while it lives,
// PostHttpRequest hands every request to it (the REST service's recording
// seam), with its id, its target window and its entity, which a test reads
// through the entity's class (dynamic_cast to COrderHttpEntity ...).
//
// One at a time, on the UI thread, while no other thread posts.
#pragma once

#include "Utils/HttpEntity.h"
#include "Utils/HttpService.h"

#include <memory>
#include <vector>

struct PostedRequest {
  int requestId = 0;
  HWND target = nullptr;
  std::unique_ptr<CHttpHttpEntity> entity;  // null when none was posted
};

class PostedRequests {
 public:
  PostedRequests() {
    SetHttpRequestRecorder([this](int id, HWND target, std::unique_ptr<CHttpHttpEntity> entity) {
      m_requests.push_back({id, target, std::move(entity)});
    });
  }
  ~PostedRequests() { SetHttpRequestRecorder(nullptr); }
  PostedRequests(const PostedRequests &) = delete;
  PostedRequests &operator=(const PostedRequests &) = delete;

  // The requests posted since the last Take, in posting order.
  std::vector<PostedRequest> Take() {
    std::vector<PostedRequest> taken;
    taken.swap(m_requests);
    return taken;
  }
  // Their ids alone.
  std::vector<int> TakeIds() {
    std::vector<int> ids;
    for (const PostedRequest &request : Take()) ids.push_back(request.requestId);
    return ids;
  }

 private:
  std::vector<PostedRequest> m_requests;
};
