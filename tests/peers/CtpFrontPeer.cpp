/*
 * Turns each connection's byte stream into recorded packages and builds the packages that tests
 * send back. Bytes gather in a buffer per connection until they decode; each package is recorded
 * under the mutex that test threads read through, then may be answered and handed to the handler.
 */
#include "peers/CtpFrontPeer.h"

namespace peers {

// Stops the peer here because, once this destructor ends, the members and the OnBytes override are
// gone.
CtpFrontPeer::~CtpFrontPeer() { Shutdown(); }

std::vector<CtpFrontPeer::Received> CtpFrontPeer::Packages() const {
  std::lock_guard<std::mutex> lock(m_recordMutex);
  return m_packages;
}

size_t CtpFrontPeer::FramingErrors() const {
  std::lock_guard<std::mutex> lock(m_recordMutex);
  return m_framingErrors;
}

// Counts packages from all connections together, heartbeats included.
bool CtpFrontPeer::WaitForPackages(size_t count, std::chrono::milliseconds timeout) const {
  return WaitFor([&] { return Packages().size() >= count; }, timeout);
}

std::string CtpFrontPeer::Encode(int32_t command, int32_t requestId, const std::string &body, int32_t errorCode) {
  CtpPackage package;
  package.header().command = command;
  package.header().requestId = requestId;
  package.header().errorCode = errorCode;
  package.body().Append(body);
  evpp::Buffer out(kCtpBufferInitialSize, kCtpBufferReservedSize);
  // A failed encode yields an empty string, not a partial package.
  if (!package.Encode(&out)) return std::string();
  return out.ToString();
}

std::string CtpFrontPeer::Encode(int32_t command, int32_t requestId, const google::protobuf::Message &message) {
  return Encode(command, requestId, message.SerializeAsString());
}

void CtpFrontPeer::Send(size_t connection, int32_t command, int32_t requestId, const std::string &body,
                        int32_t errorCode) {
  SendRaw(connection, Encode(command, requestId, body, errorCode));
}

void CtpFrontPeer::Send(size_t connection, int32_t command, int32_t requestId,
                        const google::protobuf::Message &message) {
  SendRaw(connection, Encode(command, requestId, message));
}

void CtpFrontPeer::OnBytes(size_t connection, const char *data, size_t n) {
  evpp::Buffer &input = m_inputs[connection];
  input.Append(data, n);
  CtpPackage package;
  while (package.Decode(&input)) {
    // The body is copied out because the next Decode reuses the same package object.
    Received received{connection, package.header(), package.body().ToString()};
    {
      std::lock_guard<std::mutex> lock(m_recordMutex);
      m_packages.push_back(received);
    }
    if (received.header.command == kCtpHeartbeat && m_answerHeartbeats.load()) {
      SendInLoop(connection, Encode(kCtpHeartbeatAnswer, 0, "ping"));
    }
    // Called without the mutex held, so a handler may call Packages().
    if (m_handler) m_handler(*this, received);
  }
  if (CtpPackage::IsFramingError(input)) {
    {
      std::lock_guard<std::mutex> lock(m_recordMutex);
      ++m_framingErrors;
    }
    // Dropping the bad bytes keeps them from being counted again.
    input.Reset();
    CloseInLoop(connection);
  }
}

}  // namespace peers
