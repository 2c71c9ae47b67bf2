// A window that collects the REST service's replies, for tests: it keeps
// every UM_HTTP_RESPONSE it is given (request id and reply, which it owns
// from then on) and counts every other message. UI thread only.
#pragma once

#include "Utils/HttpResult.h"
#include "Utils/HttpService.h"

#include <soui/SMessageLoop.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

struct ReceivedReply {
  int requestId;
  std::unique_ptr<HttpResult> reply;  // null when no request was made
};

class ReplyWindow final : public win32::IMessageHandler {
 public:
  ReplyWindow() : m_hwnd(win32::CreateMessageWindow(this)) {}
  ~ReplyWindow() { Close(); }
  ReplyWindow(const ReplyWindow &) = delete;
  ReplyWindow &operator=(const ReplyWindow &) = delete;

  LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == UM_HTTP_RESPONSE) {
      replies.push_back(
          ReceivedReply{static_cast<int>(wParam), std::unique_ptr<HttpResult>(reinterpret_cast<HttpResult *>(lParam))});
    } else if (message != WM_DESTROY) {
      ++otherMessages;
    }
    return 0;
  }

  HWND Handle() const { return m_hwnd; }
  void Close() {
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
  }

  std::vector<ReceivedReply> replies;
  int otherMessages = 0;

 private:
  HWND m_hwnd;
};

// Dispatches the UI queue until `done` holds; false after 20 seconds.
inline bool PumpUntil(const std::function<bool()> &done) { return SOUI::SMessageLoop::PumpUntil(done, 20000); }

// Dispatches what is queued now, without waiting.
inline void PumpReady() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}
