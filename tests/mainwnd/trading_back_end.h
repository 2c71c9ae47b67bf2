// A trading back-end peer on 127.0.0.1 that the main window's requests
// really reach: while it lives the REST service runs against it (requests
// are sent, not kept by the recorder) and the replies that come back to the
// window are counted. Every request gets the reply {"code":0,"msg":"",
// "data":[]} unless its path was given another with Script.
//
// One per test, on the UI thread, after the window is open.
#pragma once

#include "Utils/HttpService.h"

#include "support/http_peer_test.h"

#include <soui/SHostWnd.h>
#include <soui/SMessageLoop.h>

class TradingBackEnd {
 public:
  TradingBackEnd(SOUI::SHostWnd *window, const char *appId)
      : m_window(window), m_peer(HttpPeerTest::EnvelopeOptions(appId)) {
    m_peer.SetDefaultReply(peers::PeerReply{200, R"({"code":0,"msg":"","data":[]})", {}});
    HttpPeerTest::UseServices({"", m_peer.BaseUrl(), "", ""}, appId);
    SOUI::SHostWnd::SetMessageHook([this](SOUI::SHostWnd *host, UINT message, WPARAM, LPARAM) {
      if (host == m_window && message == UM_HTTP_RESPONSE) ++m_replies;
    });
    SetHttpRequestRecorder(nullptr);
    m_started = StartHttpService() == 1;
  }
  ~TradingBackEnd() {
    StopHttpService();
    SOUI::SHostWnd::SetMessageHook(nullptr);
    SetWebAddressSource(nullptr);
    SetTradeUrlSource(nullptr);
  }
  TradingBackEnd(const TradingBackEnd &) = delete;
  TradingBackEnd &operator=(const TradingBackEnd &) = delete;

  bool Started() const { return m_started; }
  // The reply `body` (status 200) for requests to `path`.
  void Script(const std::string &path, const std::string &body) { m_peer.Script(path, peers::PeerReply{200, body, {}}); }
  // Requests to `path` fail: status 500, which the transport takes, like a
  // refused connection, for nothing come back.
  void Fail(const std::string &path) { m_peer.Script(path, peers::PeerReply{500, "", {}}); }
  // Runs the window's loop until `count` replies reached it (20 s at most).
  bool WaitForReplies(int count) {
    return SOUI::SMessageLoop::PumpUntil([&] { return m_replies >= count; }, 20000);
  }
  int Replies() const { return m_replies; }
  std::vector<peers::RecordedRequest> Requests() const { return m_peer.Requests(); }

 private:
  SOUI::SHostWnd *m_window;
  peers::HttpPeer m_peer;
  int m_replies = 0;
  bool m_started = false;
};
