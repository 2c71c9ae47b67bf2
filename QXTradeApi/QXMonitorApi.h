// QX::CQXMonitorApi: the monitor client of QXTradeApi, one framed TCP link to one
// server with heartbeat and reconnection. Used by outside monitor programs.
//
// Ownership: objects come only from CreateXxxApi and belong to the library;
// the caller never deletes them. Release stops the link and waits for its
// worker thread; the object stays valid afterwards and Init may start it again.
//
// Threads: every CQXMonitorSpi call comes on the client's own worker thread, one
// at a time. RegisterFront, Init, Release, RegisterSpi and SendRequest may be
// called from any thread; SendRequest also from inside a Spi call.
#pragma once

#include "QXApiDefine.h"

namespace QX {

class QX_API CQXMonitorSpi {
 public:
  CQXMonitorSpi() = default;
  CQXMonitorSpi(const CQXMonitorSpi &) {}
  CQXMonitorSpi(CQXMonitorSpi &&) noexcept {}
  CQXMonitorSpi &operator=(const CQXMonitorSpi &) { return *this; }
  CQXMonitorSpi &operator=(CQXMonitorSpi &&) noexcept { return *this; }

  // The link has connected; the heartbeat starts right after this call.
  virtual void OnFrontConnected() = 0;
  // The link has ended (refused connect, error, end of file, missed
  // heartbeats, a broken frame stream); a new attempt follows 3 s later.
  virtual void OnFrontDisconnected() = 0;
  // One received package. `data` holds `len` body bytes and is valid only
  // during the call; copy what you keep. Heartbeat replies are not passed on.
  // The result is ignored.
  virtual int OnRecv(int type, int code, const char *data, int len, int requestId) = 0;
  // Every 5 s once a pong has been seen: the last ping's round trip in ms.
  virtual void OnPing(int ms) = 0;

 protected:
  // Not virtual: the virtual table holds the four operations above and
  // nothing else, from its first slot, so a caller compiled against any
  // declaration that lists just them meets the library's calls. Objects are
  // never deleted through this class.
  ~CQXMonitorSpi() = default;
};

class QX_API CQXMonitorApi {
 public:
  // A new, idle client owned by the library; nothing is started.
  static CQXMonitorApi *CreateMonitorApi();
  // "1.0.12"
  static const char *GetApiVersion();

  CQXMonitorApi(const CQXMonitorApi &);
  CQXMonitorApi &operator=(const CQXMonitorApi &);

  // Dotted IPv4 text of the address last connected to; empty before the
  // first connect attempt. The text belongs to the client.
  virtual const char *GetServerAddress() = 0;
  // "tcp://host:port"; takes effect at the next connect. Without "tcp://"
  // the address is refused and an error is logged.
  virtual void RegisterFront(const char *address) = 0;
  // Stops the link and waits (bounded) for the worker thread to end, unless
  // called on that thread itself.
  virtual void Release() = 0;
  // Starts the worker; non-zero when it runs (also when it already ran).
  virtual int Init() = 0;
  // Callbacks go to the Spi registered last; none while it is null.
  virtual void RegisterSpi(CQXMonitorSpi *spi) = 0;
  // Queues one frame: 0 when queued (it goes out once the connect completes),
  // -1 when the link has no connection or the body exceeds 65535 bytes.
  virtual int SendRequest(int type, const char *data, int len, int requestId) = 0;

 protected:
  CQXMonitorApi();
  // Declared after the operations, which keep the first six slots of the
  // virtual table in the order above.
  virtual ~CQXMonitorApi();
};

}  // namespace QX
