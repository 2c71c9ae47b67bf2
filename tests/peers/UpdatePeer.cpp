/*
 * Serves one HTTP request per connection over raw bytes. OnBytes gathers what a connection sends
 * until TakeRequest can cut a whole request off it; Answer then records the request, picks the
 * responder for its path and builds the reply text, which OnBytes sends before closing. The peer's
 * thread does this while a test thread sets responders and reads records, so m_mutex guards both.
 */
#include "peers/UpdatePeer.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

namespace peers {

namespace {

// Cuts one whole request off the front of `input`; false while incomplete.
bool TakeRequest(std::string &input, UpdateRequest &request) {
  const size_t headEnd = input.find("\r\n\r\n");
  if (headEnd == std::string::npos) return false;
  const std::string head = input.substr(0, headEnd);
  UpdateRequest parsed;
  size_t contentLength = 0;
  size_t start = 0;
  bool first = true;
  // The head was cut before its closing blank line, so its last line has no CRLF: end becomes
  // head.size(), start moves two past it and the loop ends.
  while (start <= head.size()) {
    size_t end = head.find("\r\n", start);
    if (end == std::string::npos) end = head.size();
    const std::string line = head.substr(start, end - start);
    start = end + 2;
    if (first) {
      first = false;
      // "GET /a HTTP/1.1" has spaces at 3 and 6, which gives the method "GET" and a target of 6 -
      // 3 - 1 = 2 characters, "/a".
      const size_t a = line.find(' '), b = line.find(' ', a + 1);
      parsed.method = line.substr(0, a);
      parsed.target = line.substr(a + 1, b - a - 1);
      continue;
    }
    const size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    parsed.headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
    if (strcasecmp(parsed.headers.back().first.c_str(), "Content-Length") == 0)
      contentLength = strtoul(parsed.headers.back().second.c_str(), nullptr, 10);
  }
  // Without a Content-Length the body counts as empty. On false neither input nor request has
  // changed, so more bytes can be appended and the head parsed again.
  if (input.size() < headEnd + 4 + contentLength) return false;
  parsed.body = input.substr(headEnd + 4, contentLength);
  input.erase(0, headEnd + 4 + contentLength);
  request = std::move(parsed);
  return true;
}

}  // namespace

UpdatePeer::UpdatePeer() { Listen(); }

UpdatePeer::~UpdatePeer() { Shutdown(); }

void UpdatePeer::Script(const std::string &path, UpdateReply reply) {
  Respond(path, [reply](const UpdateRequest &) { return reply; });
}

void UpdatePeer::Respond(const std::string &path, std::function<UpdateReply(const UpdateRequest &)> responder) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_responders[path] = std::move(responder);
}

std::vector<UpdateRequest> UpdatePeer::Requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

std::string UpdatePeer::Answer(const UpdateRequest &request, size_t *bodyBytes) {
  std::function<UpdateReply(const UpdateRequest &)> responder;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(request);
    // "/a?b=1" looks up "/a"; without a '?' the whole target is the key.
    auto found = m_responders.find(request.target.substr(0, request.target.find('?')));
    if (found != m_responders.end()) responder = found->second;
  }
  NotifyChanged();
  UpdateReply reply;
  // The responder is a copy called with m_mutex released, so it may itself call Requests or
  // Respond.
  if (responder)
    reply = responder(request);
  else
    reply = UpdateReply{404, "Not Found", {}, "not found"};
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
  for (const auto &[name, value] : reply.headers) out += name + ": " + value + "\r\n";
  // A 10-byte body with cutAfter 4 announces 10 here, and 4 bytes follow.
  if (reply.contentLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  *bodyBytes = std::min(reply.cutAfter, reply.body.size());
  return out + reply.body.substr(0, *bodyBytes);
}

void UpdatePeer::OnBytes(size_t connection, const char *data, size_t n) {
  std::string &input = m_input[connection];
  input.append(data, n);
  UpdateRequest request;
  if (!TakeRequest(input, request)) return;
  size_t bodyBytes = 0;
  SendInLoop(connection, Answer(request, &bodyBytes));
  CloseInLoop(connection);
  m_input.erase(connection);
}

}  // namespace peers
