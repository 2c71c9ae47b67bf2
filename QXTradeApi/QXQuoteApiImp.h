// QXQuoteApiImp: the quote client, a QXTCPApiTmp link speaking
// QuoteFrameHeader frames. Authenticates on every connect; the heartbeat runs
// only once a reply 11 with "Code" 0 has come.
#pragma once

#include <atomic>

#include "QXQuoteApi.h"
#include "QXTCPApiTmp.h"
#include "QuoteFrameHeader.h"

class QXQuoteApiImp : public virtual QX::CQXQuoteApi, public virtual QXTCPApiTmp, private QX::QuoteFrameSink {
 public:
  QXQuoteApiImp();

  const char *GetServerAddress() override;
  void RegisterFront(const char *address) override;
  void Release() override;
  int Init() override;
  void RegisterSpi(QX::CQXQuoteSpi *spi) override;
  int SendRequest(int type, const char *data, int len, int requestId) override;

 private:
  void OnConnected() override;
  void OnDisconnected(int flags) override;
  void OnRead(bufferevent *connection) override;
  void SendPing() override;
  void ReportPing(int ms) override;
  void OnQuoteFrame(const QX::QuoteFrameHeader &header, const char *body, int len) override;
  void OnAuthReply(const char *body, int len);

  std::atomic<QX::CQXQuoteSpi *> m_spi{nullptr};
  QX::QuoteFrameReader m_reader;  // worker only
};
