/*
 * Implements the monitor client as a thin layer between the exported interface and the QXTCPApiTmp
 * link. The link's worker reports connects, input and timer ticks through the private overrides,
 * which pass them to the registered Spi. Requests take the other way, framed on the caller's
 * thread and queued on the link.
 */
#include "QXMonitorApiImp.h"

#include <event2/bufferevent.h>

#include "FrontAddress.h"
#include "QXLog.h"
#include "QXRegistry.h"

namespace QX {

CQXMonitorApi::CQXMonitorApi() = default;
CQXMonitorApi::~CQXMonitorApi() = default;
CQXMonitorApi::CQXMonitorApi(const CQXMonitorApi &) {}
CQXMonitorApi &CQXMonitorApi::operator=(const CQXMonitorApi &) { return *this; }

// The registry entry keeps the client reachable for the life of the process, as nothing deletes
// it.
CQXMonitorApi *CQXMonitorApi::CreateMonitorApi() { return KeepClient(new QXMonitorApiImp()); }

const char *CQXMonitorApi::GetApiVersion() { return "1.0.12"; }

}  // namespace QX

QXMonitorApiImp::QXMonitorApiImp() = default;

const char *QXMonitorApiImp::GetServerAddress() { return GetServerAddressText(); }

void QXMonitorApiImp::RegisterFront(const char *address) {
  std::string host;
  int port = 0;
  if (!QX::ParseFrontAddress(address, host, port)) {
    // A null address fails the parse as well, so it is replaced by an empty text before it is
    // formatted.
    QXLOG_ERROR("服务器地址错误:{}", address == nullptr ? "" : address);
    return;
  }
  SetFront(host, port);
  QXLOG_INFO("解析的服务器地址:{} 端口:{}", host, port);
}

void QXMonitorApiImp::Release() { QXTCPApiTmp::Release(); }

int QXMonitorApiImp::Init() { return QXTCPApiTmp::Init(); }

void QXMonitorApiImp::RegisterSpi(QX::CQXMonitorSpi *spi) { m_spi = spi; }

int QXMonitorApiImp::SendRequest(int type, const char *data, int len, int requestId) {
  std::string frame;
  if (!QX::AppendEchoFrame(frame, QX::kMonitorMagic, QX::kMonitorVersionWord, type, 0, data, len, requestId)) {
    QXLOG_ERROR("包体过长:{}", len);
    return -1;
  }
  // Also gives -1 while the link has no connection; the frame is then dropped, not kept for the
  // next connect.
  return QueueFrame(frame);
}

void QXMonitorApiImp::OnConnected() {
  QXLOG_INFO("{}:连接成功", Host());
  if (QX::CQXMonitorSpi *spi = m_spi) spi->OnFrontConnected();
  StartHeartbeat();
}

void QXMonitorApiImp::OnDisconnected(int) {
  if (QX::CQXMonitorSpi *spi = m_spi) spi->OnFrontDisconnected();
}

void QXMonitorApiImp::OnRead(bufferevent *connection) {
  if (m_reader.Read(bufferevent_get_input(connection), *this) == QX::FrameReadResult::kFramingError) {
    // Nothing after a broken header can be trusted; start over on a new link.
    QXLOG_ERROR("{}-->包头错误,断开连接", ConnectedAddress());
    // Marks the cycle as ended first, so further input is ignored and the Spi hears of the
    // disconnect once; the worker then pauses and reconnects.
    EndLink(BEV_EVENT_READING | BEV_EVENT_ERROR);
  }
}

void QXMonitorApiImp::SendPing() { SendRequest(QX::kEchoTypePing, "ping", 4, 0); }

void QXMonitorApiImp::ReportPing(int ms) {
  if (QX::CQXMonitorSpi *spi = m_spi) spi->OnPing(ms);
}

void QXMonitorApiImp::OnEchoFrame(const QX::EchoPackageHeader &header, const char *body, int len) {
  if (header.type == QX::kEchoTypePong) {
    // Resets the count of unanswered pings, which would otherwise end the link.
    OnPong();
    return;
  }
  if (QX::CQXMonitorSpi *spi = m_spi) spi->OnRecv(header.type, header.code, body, len, header.requestId);
}
