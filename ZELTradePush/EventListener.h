// IEventListener: how a connection reports to its owner. Every call comes on
// the scheduler thread; id is always 0.
#pragma once

class IPackage;

class IEventListener {
 public:
  virtual void OnConnected(int id) = 0;
  // code: 1 lookup failed, 2 no socket or a package was rejected, 3 the
  // receive failed, the server closed or sent bytes that are not a frame.
  virtual void OnError(int id, int code) = 0;
  virtual void OnDisconnected(int id, int reason) = 0;
  // false rejects the package: decoding waits for the next bytes.
  virtual bool OnReceive(int id, IPackage *package) = 0;
  // Nothing arrived for the silence limit.
  virtual void OnTimeout(int id) = 0;

 protected:
  ~IEventListener() = default;
};
