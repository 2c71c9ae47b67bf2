/*
 * Joins the exported trade interface to the framed TCP link: requests become echo frames queued on
 * the link, and frames read from it go either to the heartbeat or to the caller's registered spi.
 * OnConnected, OnDisconnected and OnRead come on the link's worker thread, so the spi calls made
 * from them run there too and hold up the link until they return.
 */
#include "QXTradeApiImp.h"

#include <event2/bufferevent.h>

#include "FrontAddress.h"
#include "QXLog.h"
#include "QXRegistry.h"

namespace QX {

CQXTradeApi::CQXTradeApi() = default;
CQXTradeApi::~CQXTradeApi() = default;
CQXTradeApi::CQXTradeApi(const CQXTradeApi &) {}
CQXTradeApi &CQXTradeApi::operator=(const CQXTradeApi &) { return *this; }

CQXTradeApi *CQXTradeApi::CreateTradeApi() { return KeepClient(new QXTradeApiImp()); }

const char *CQXTradeApi::GetApiVersion() { return "1.2.6"; }

}  // namespace QX

QXTradeApiImp::QXTradeApiImp() = default;

const char *QXTradeApiImp::GetServerAddress() { return GetServerAddressText(); }

// A rejected address leaves the earlier host and port in place, because SetFront is reached only
// after a successful parse. An accepted one is used from the next connection cycle.
void QXTradeApiImp::RegisterFront(const char *address) {
  std::string host;
  int port = 0;
  if (!QX::ParseFrontAddress(address, host, port)) {
    QXLOG_ERROR("服务器地址错误:{}", address == nullptr ? "" : address);
    return;
  }
  SetFront(host, port);
  QXLOG_INFO("解析的服务器地址:{} 端口:{}", host, port);
}

void QXTradeApiImp::Release() { QXTCPApiTmp::Release(); }

int QXTradeApiImp::Init() { return QXTCPApiTmp::Init(); }

void QXTradeApiImp::RegisterSpi(QX::CQXTradeSpi *spi) { m_spi = spi; }

// A result of 0 means queued, not delivered. -1 means that the frame could not be built or, from
// QueueFrame, that there is no connection.
int QXTradeApiImp::SendRequest(int type, const char *data, int len, int requestId) {
  std::string frame;
  if (!QX::AppendEchoFrame(frame, QX::kTradeMagic, QX::kTradeVersionWord, type, 0, data, len, requestId)) {
    QXLOG_ERROR("包体过长:{}", len);
    return -1;
  }
  return QueueFrame(frame);
}

void QXTradeApiImp::OnConnected() {
  QXLOG_INFO("{}:连接成功", Host());
  // Reading the pointer once into a local makes the null test and the call use the same value. The
  // heartbeat starts only after this callback returns.
  if (QX::CQXTradeSpi *spi = m_spi) spi->OnFrontConnected();
  StartHeartbeat();
}

void QXTradeApiImp::OnDisconnected(int) {
  if (QX::CQXTradeSpi *spi = m_spi) spi->OnFrontDisconnected();
}

void QXTradeApiImp::OnRead(bufferevent *connection) {
  if (m_reader.Read(bufferevent_get_input(connection), *this) == QX::FrameReadResult::kFramingError) {
    // Nothing after a broken header can be trusted; start over on a new link.
    QXLOG_ERROR("{}-->包头错误,断开连接", ConnectedAddress());
    // These are the flags libevent itself reports for a failed read, so the cycle ends as it would
    // on a broken link.
    EndLink(BEV_EVENT_READING | BEV_EVENT_ERROR);
  }
}

void QXTradeApiImp::SendPing() { SendRequest(QX::kEchoTypePing, "ping", 4, 0); }

void QXTradeApiImp::ReportPing(int ms) {
  if (QX::CQXTradeSpi *spi = m_spi) spi->OnPing(ms);
}

// Heartbeat answers stop here and never reach the spi; other frames are passed on with their
// header values unchanged.
void QXTradeApiImp::OnEchoFrame(const QX::EchoPackageHeader &header, const char *body, int len) {
  if (header.type == QX::kEchoTypePong) {
    OnPong();
    return;
  }
  if (QX::CQXTradeSpi *spi = m_spi) spi->OnRecv(header.type, header.code, body, len, header.requestId);
}
