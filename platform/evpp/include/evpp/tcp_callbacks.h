#pragma once

#include <functional>
#include <memory>

namespace evpp {

class Buffer;
class TCPConn;

using TCPConnPtr = std::shared_ptr<TCPConn>;
// Called on the loop thread for every established connection, every failed
// connection attempt and every lost connection; conn->IsConnected() tells
// which. A failed attempt's conn was never connected and cannot send.
using ConnectionCallback = std::function<void(const TCPConnPtr &conn)>;
// Called on the loop thread when bytes arrived. The buffer belongs to the
// connection and keeps whatever the callback leaves unconsumed.
using MessageCallback = std::function<void(const TCPConnPtr &conn, Buffer *input)>;

}  // namespace evpp
