// One HTTP or HTTPS server on 127.0.0.1 (ephemeral port unless one is given)
// standing in for the environment service, the trading back-end, the
// market-data service and the management service at once. It records every
// request (method, path, headers, body, and the opened envelope when the body
// is one) and answers what the test scripted for the path: status, body,
// delay, or a reply that a responder computes from the request.
//
// The server runs its own libevent loop thread; every public call may come
// from any thread.
#pragma once

#include "peers/http/EnvelopeOpener.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace peers {

struct PeerReply {
  int status = 200;
  std::string body = R"({"code":0,"msg":"ok","data":{}})";
  std::chrono::milliseconds delay{0};
};

struct RecordedRequest {
  std::string method;  // "GET", "POST", ...
  std::string uri;     // as sent, still percent-encoded
  std::string path;    // the uri's path, decoded
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  OpenedEnvelope envelope;  // the body opened as an envelope (ok false for plain bodies)

  // The value of the first header named `name` (case-insensitive); `found`
  // tells whether there was one.
  std::string Header(const std::string &name, bool *found = nullptr) const;
};

struct PeerOptions {
  // TLS when both are set.
  std::string certificatePem;
  std::string privateKeyPem;
  // What envelopes are opened and checked with.
  std::string envelopePrivateKeyPem;
  std::string appId;
  // The port to listen on; 0 takes an ephemeral one.
  int port = 0;
  // Whether requests are kept for Requests(); a long-running server keeps none.
  bool recordRequests = true;
};

// Computes the reply to one request; runs on the peer's thread.
using Responder = std::function<PeerReply(const RecordedRequest &request)>;

class HttpPeer {
 public:
  // Throws std::runtime_error when the port cannot be bound.
  explicit HttpPeer(PeerOptions options);
  ~HttpPeer();
  HttpPeer(const HttpPeer &) = delete;
  HttpPeer &operator=(const HttpPeer &) = delete;

  int Port() const;
  // "http://127.0.0.1:<port>" or "https://..." with `host` in place of the
  // address when given.
  std::string BaseUrl(const std::string &host = "127.0.0.1") const;

  // The reply for requests to the decoded `path`; others get the default.
  void Script(const std::string &path, PeerReply reply);
  void SetDefaultReply(PeerReply reply);
  // The same, computed for each request.
  void Respond(const std::string &path, Responder responder);
  void SetDefaultResponder(Responder responder);
  // The reply the responders give `request`, as if it had come over the
  // network (fuzz targets feed requests this way).
  PeerReply Answer(const RecordedRequest &request) const;

  std::vector<RecordedRequest> Requests() const;
  void ClearRequests();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace peers
