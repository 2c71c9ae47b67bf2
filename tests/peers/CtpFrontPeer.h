#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <google/protobuf/message.h>

#include "CtpPackage.h"
#include "evpp/buffer.h"
#include "peers/TcpPeer.h"

namespace peers {

// A trading front for tests: a TcpPeer that cuts what each connection sends
// into packages and records them, and sends packages built by the test.
// A connection that sends bytes which are not a package (wrong magic) is
// closed, as the library does on its side. Heartbeats are answered, as a
// front does, unless the test makes the front silent.
class CtpFrontPeer final : public TcpPeer {
 public:
  struct Received {
    size_t connection;
    CtpPackageHeader header;
    std::string body;
  };
  // Runs on the peer's thread for every package received; may answer with
  // SendFromHandler.
  using PackageHandler = std::function<void(CtpFrontPeer &peer, const Received &package)>;

  CtpFrontPeer() { Listen(); }
  ~CtpFrontPeer() override;

  // Set before the first connection.
  void SetPackageHandler(PackageHandler handler) { m_handler = std::move(handler); }
  // Whether heartbeats get their answer (command 1); on from the start.
  void AnswerHeartbeats(bool answer) { m_answerHeartbeats.store(answer); }

  std::vector<Received> Packages() const;
  size_t FramingErrors() const;
  bool WaitForPackages(size_t count, std::chrono::milliseconds timeout = kDefaultWait) const;

  // The wire bytes of one package (header written by the codec).
  static std::string Encode(int32_t command, int32_t requestId, const std::string &body, int32_t errorCode = 0);
  static std::string Encode(int32_t command, int32_t requestId, const google::protobuf::Message &message);

  // Sends one package on a connection.
  void Send(size_t connection, int32_t command, int32_t requestId, const std::string &body, int32_t errorCode = 0);
  void Send(size_t connection, int32_t command, int32_t requestId, const google::protobuf::Message &message);
  // Inside a package handler: sends on the connection the package came from.
  void SendFromHandler(const Received &to, const std::string &bytes) { SendInLoop(to.connection, bytes); }

 protected:
  void OnBytes(size_t connection, const char *data, size_t n) override;

 private:
  PackageHandler m_handler;
  std::atomic<bool> m_answerHeartbeats{true};
  std::map<size_t, evpp::Buffer> m_inputs;  // peer thread only

  mutable std::mutex m_recordMutex;  // guards the records below
  std::vector<Received> m_packages;
  size_t m_framingErrors = 0;
};

}  // namespace peers
