// QXEchoApiImp: the trade and monitor clients. Both are QXTCPApiTmp links
// speaking EchoPackageHeader frames; a Link names what differs between them:
// the exported Api and Spi classes, the frame's magic and version word, and
// the version text.
#pragma once

#include <atomic>
#include <cstdint>

#include "EchoPackageHeader.h"
#include "QXMonitorApi.h"
#include "QXTCPApiTmp.h"
#include "QXTradeApi.h"

template <typename Link>
class QXEchoApiImp : public virtual Link::Api, public virtual QXTCPApiTmp, private QX::EchoFrameSink {
 public:
  using Spi = typename Link::Spi;

  const char *GetServerAddress() override;
  void RegisterFront(const char *address) override;
  void Release() override;
  int Init() override;
  void RegisterSpi(Spi *spi) override;
  int SendRequest(int type, const char *data, int len, int requestId) override;

 private:
  void OnConnected() override;
  void OnDisconnected(int flags) override;
  void OnRead(bufferevent *connection) override;
  void SendPing() override;
  void ReportPing(int ms) override;
  void OnEchoFrame(const QX::EchoPackageHeader &header, const char *body, int len) override;

  std::atomic<Spi *> m_spi{nullptr};
  QX::EchoFrameReader m_reader{Link::kMagic};  // worker only
};

struct TradeLink {
  using Api = QX::CQXTradeApi;
  using Spi = QX::CQXTradeSpi;
  static constexpr uint32_t kMagic = QX::kTradeMagic;
  static constexpr uint32_t kVersionWord = QX::kTradeVersionWord;
  static constexpr const char *kVersion = "1.2.6";
};

struct MonitorLink {
  using Api = QX::CQXMonitorApi;
  using Spi = QX::CQXMonitorSpi;
  static constexpr uint32_t kMagic = QX::kMonitorMagic;
  static constexpr uint32_t kVersionWord = QX::kMonitorVersionWord;
  static constexpr const char *kVersion = "1.0.12";
};

using QXTradeApiImp = QXEchoApiImp<TradeLink>;
using QXMonitorApiImp = QXEchoApiImp<MonitorLink>;
