// UpdatePeer: the update service as the update check meets it, an HTTP/1.1
// server written on the raw connection so that a test controls every byte
// of a reply: a Content-Length that is there or not, and a body cut short
// after some bytes with the connection closed. Each reply closes its
// connection. Requests are recorded with their headers in the order sent.
//
// Threads: the peer runs its own thread; every method may be called from the
// test thread.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "peers/TcpPeer.h"

namespace peers {

struct UpdateRequest {
  std::string method;
  std::string target;  // as sent, query included
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

struct UpdateReply {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool contentLength = true;  // announce the body's length
  // Close the connection after this many body bytes (the announced length
  // stays the whole body's).
  size_t cutAfter = std::string::npos;
};

class UpdatePeer final : public TcpPeer {
 public:
  UpdatePeer();
  ~UpdatePeer() override;

  // The reply to requests for `path` (the target without its query); others
  // get 404.
  void Script(const std::string &path, UpdateReply reply);
  void Respond(const std::string &path, std::function<UpdateReply(const UpdateRequest &)> responder);

  std::vector<UpdateRequest> Requests() const;
  std::string BaseUrl() const { return "http://" + HostPort(); }

 protected:
  void OnBytes(size_t connection, const char *data, size_t n) override;

 private:
  std::string Answer(const UpdateRequest &request, size_t *bodyBytes);

  std::map<size_t, std::string> m_input;  // peer thread only: bytes of requests not yet whole

  mutable std::mutex m_mutex;  // guards the members below
  std::map<std::string, std::function<UpdateReply(const UpdateRequest &)>> m_responders;
  std::vector<UpdateRequest> m_requests;
};

}  // namespace peers
