// ZELTradePush: the monitor/push client.
//
// A caller creates a client with CZELMonitorAPI::CreateCZELMonitorAPI, gives
// it a callback object (RegisterSpi) and names the server (RegisterFront);
// the client connects at once, sends a heartbeat when the link comes up and
// every 5 seconds after, reconnects by itself, and hands every received
// package except heartbeat replies to the callback object.
//
// Threads: every callback of every client of the process comes on the
// library's one scheduler thread, one at a time. RegisterFront, RegisterSpi,
// SendRequest and Release may be called from any thread; SendRequest also
// from inside a callback. Release must not be called from inside a callback
// of the object it releases.
#pragma once

#define ZELTRADEPUSH_API __attribute__((visibility("default")))

// Implemented by the caller; the library never frees it.
class ZELTRADEPUSH_API CZELMonitorSpi {
 public:
  // The link to the server is up.
  virtual void OnFrontConnected() = 0;
  // The link is down or could not be made; the client tries again by itself.
  // reason: 255 the server's name could not be resolved or no socket could be
  // made; 4097 the connect failed or did not complete within 5 seconds, or an
  // established link failed or was closed by the server; 8193 the server sent
  // nothing for 10 seconds; 8195 the server sent bytes that are not a frame.
  virtual void OnFrontDisconnected(int reason) = 0;
  // One received package: its type, code, request id and body. data is valid
  // only during the call. A non-zero result rejects the package; packages
  // received after it are handed on when the next bytes arrive.
  virtual int OnRecv(int command, int code, const char *data, int len, int requestId) = 0;

 protected:
  ~CZELMonitorSpi() = default;
};

class ZELTRADEPUSH_API CZELMonitorAPI {
 public:
  CZELMonitorAPI() {}
  CZELMonitorAPI(const CZELMonitorAPI &) {}
  CZELMonitorAPI(CZELMonitorAPI &&) {}
  CZELMonitorAPI &operator=(const CZELMonitorAPI &) { return *this; }
  CZELMonitorAPI &operator=(CZELMonitorAPI &&) { return *this; }

  // address: "scheme://host:port"; the scheme is not looked at. Ignored when
  // the client already has a server, when there is no "//" or no port, or
  // when the host is longer than 127 characters.
  virtual void RegisterFront(const char *address) = 0;
  // Stops the link, waits for the client's work on the scheduler thread to
  // end and frees the object. No callback reaches the Spi after it returns.
  virtual void Release() = 0;
  // Does nothing.
  virtual void Init() = 0;
  // The object does not own spi; it must outlive the client or be replaced.
  virtual void RegisterSpi(CZELMonitorSpi *spi) = 0;
  // Sends one package of type command with the len bytes at data as its body.
  // Returns 0 when sent, -1 when the link is not up, 1 when the package could
  // not be written (or its body does not fit the frame's 16-bit length).
  virtual int SendRequest(int command, const char *data, int len, int requestId) = 0;

  // A new client. logPath names the daily log file (a date is inserted before
  // its extension); null or empty for no log. Free it with Release.
  static CZELMonitorAPI *CreateCZELMonitorAPI(const char *logPath);
  // "1.2.6"
  static const char *GetApiVersion();

 protected:
  ~CZELMonitorAPI() = default;
};
