// QX::CQXQuoteApi: the quote client of QXTradeApi, one framed TCP link to the
// quote server. On every connect it authenticates (type 10 with the quote
// access token); the heartbeat runs only once the server has accepted it.
//
// Ownership and threads as for CQXTradeApi: the library owns the objects;
// every CQXQuoteSpi call comes on the client's worker thread, one at a time;
// SendRequest may be called from any thread, also from inside a Spi call.
#pragma once

#include "QXApiDefine.h"

namespace QX {

class QX_API CQXQuoteSpi {
 public:
  CQXQuoteSpi() = default;
  CQXQuoteSpi(const CQXQuoteSpi &) {}
  CQXQuoteSpi(CQXQuoteSpi &&) noexcept {}
  CQXQuoteSpi &operator=(const CQXQuoteSpi &) { return *this; }
  CQXQuoteSpi &operator=(CQXQuoteSpi &&) noexcept { return *this; }

  // Connected; the authentication has not been answered yet.
  virtual void OnFrontConnected() = 0;
  // The link has ended; a new attempt follows 3 s later.
  virtual void OnFrontDisconnected() = 0;
  // Every received frame, the authentication reply (11) and the heartbeat
  // reply (13) included. `code` is always 0; `requestId` is the frame's
  // sequence. `data` is valid only during the call. The result is ignored.
  virtual int OnRecv(int type, int code, const char *data, int len, int requestId) = 0;
  // Every 5 s once a pong has been seen: the last ping's round trip in ms.
  virtual void OnPing(int ms) = 0;

 protected:
  // Not virtual: the virtual table holds the four operations above and
  // nothing else, from its first slot, so a caller compiled against any
  // declaration that lists just them meets the library's calls. Objects are
  // never deleted through this class.
  ~CQXQuoteSpi() = default;
};

class QX_API CQXQuoteApi {
 public:
  static CQXQuoteApi *CreateQuoteApi();
  // "1.0.1"
  static const char *GetApiVersion();

  CQXQuoteApi(const CQXQuoteApi &);
  CQXQuoteApi &operator=(const CQXQuoteApi &);

  // Dotted IPv4 text of the address last connected to, or the host given to
  // RegisterFront while there is none. The text belongs to the client.
  virtual const char *GetServerAddress() = 0;
  // "tcp://host:port"; takes effect at the next connect.
  virtual void RegisterFront(const char *address) = 0;
  virtual void Release() = 0;
  virtual int Init() = 0;
  virtual void RegisterSpi(CQXQuoteSpi *spi) = 0;
  // Queues one frame with `requestId` as its sequence: 0 when queued, -1 when
  // the link has no connection or the body is larger than the reader of the
  // other side accepts (1 MiB).
  virtual int SendRequest(int type, const char *data, int len, int requestId) = 0;

 protected:
  CQXQuoteApi();
  // Declared after the operations, which keep the first six slots of the
  // virtual table in the order above.
  virtual ~CQXQuoteApi();
};

}  // namespace QX
