// QXMonitorApiImp: the monitor client, a QXTCPApiTmp link speaking
// EchoPackageHeader frames with the monitor magic and version word.
#pragma once

#include <atomic>

#include "EchoPackageHeader.h"
#include "QXTCPApiTmp.h"
#include "QXMonitorApi.h"

// The frame sink is a private base: only the class itself can hand itself to the reader, so frames
// enter through OnRead.
class QXMonitorApiImp : public virtual QX::CQXMonitorApi, public virtual QXTCPApiTmp, private QX::EchoFrameSink {
 public:
  QXMonitorApiImp();

  const char *GetServerAddress() override;
  void RegisterFront(const char *address) override;
  void Release() override;
  int Init() override;
  void RegisterSpi(QX::CQXMonitorSpi *spi) override;
  int SendRequest(int type, const char *data, int len, int requestId) override;

 private:
  void OnConnected() override;
  void OnDisconnected(int flags) override;
  void OnRead(bufferevent *connection) override;
  void SendPing() override;
  void ReportPing(int ms) override;
  // Runs inside OnRead, on the worker; `body` points into the reader's scratch buffer, which the
  // next frame overwrites.
  void OnEchoFrame(const QX::EchoPackageHeader &header, const char *body, int len) override;

  // Written by RegisterSpi on any thread and read by the worker, hence atomic.
  std::atomic<QX::CQXMonitorSpi *> m_spi{nullptr};
  QX::EchoFrameReader m_reader{QX::kMonitorMagic};  // worker only
};
