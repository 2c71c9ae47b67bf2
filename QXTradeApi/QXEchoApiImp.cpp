/*
 * Turns the events of a QXTCPApiTmp link into Spi calls and requests into Echo frames, with one
 * body of code for both Link types. Outgoing data goes from SendRequest through AppendEchoFrame to
 * QueueFrame. Incoming bytes go from OnRead to m_reader, which calls back into OnEchoFrame for
 * each frame it accepts. Caller threads and the worker share the Spi pointer, which the callbacks
 * load anew for each event.
 */
#include "QXEchoApiImp.h"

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
const char *CQXTradeApi::GetApiVersion() { return TradeLink::kVersion; }

CQXMonitorApi::CQXMonitorApi() = default;
CQXMonitorApi::~CQXMonitorApi() = default;
CQXMonitorApi::CQXMonitorApi(const CQXMonitorApi &) {}
CQXMonitorApi &CQXMonitorApi::operator=(const CQXMonitorApi &) { return *this; }
CQXMonitorApi *CQXMonitorApi::CreateMonitorApi() { return KeepClient(new QXMonitorApiImp()); }
const char *CQXMonitorApi::GetApiVersion() { return MonitorLink::kVersion; }

}  // namespace QX

template <typename Link>
const char *QXEchoApiImp<Link>::GetServerAddress() {
  return GetServerAddressText();
}

template <typename Link>
void QXEchoApiImp<Link>::RegisterFront(const char *address) {
  std::string host;
  int port = 0;
  if (!QX::ParseFrontAddress(address, host, port)) {
    QXLOG_ERROR("服务器地址错误:{}", address == nullptr ? "" : address);
    return;
  }
  SetFront(host, port);
  QXLOG_INFO("解析的服务器地址:{} 端口:{}", host, port);
}

template <typename Link>
void QXEchoApiImp<Link>::Release() {
  QXTCPApiTmp::Release();
}

template <typename Link>
int QXEchoApiImp<Link>::Init() {
  return QXTCPApiTmp::Init();
}

template <typename Link>
void QXEchoApiImp<Link>::RegisterSpi(Spi *spi) {
  m_spi = spi;
}

template <typename Link>
int QXEchoApiImp<Link>::SendRequest(int type, const char *data, int len, int requestId) {
  std::string frame;
  // A body that is refused returns before QueueFrame, so no part of such a frame reaches the
  // connection.
  if (!QX::AppendEchoFrame(frame, Link::kMagic, Link::kVersionWord, type, 0, data, len, requestId)) {
    QXLOG_ERROR("包体过长:{}", len);
    return -1;
  }
  return QueueFrame(frame);
}

template <typename Link>
void QXEchoApiImp<Link>::OnConnected() {
  QXLOG_INFO("{}:连接成功", Host());
  // The pointer is loaded once into a local, so RegisterSpi(nullptr) on another thread cannot make
  // it null between the test and the call.
  if (Spi *spi = m_spi) spi->OnFrontConnected();
  // The first ping is due one interval later, so requests queued inside OnFrontConnected go out
  // ahead of it.
  StartHeartbeat();
}

template <typename Link>
void QXEchoApiImp<Link>::OnDisconnected(int) {
  if (Spi *spi = m_spi) spi->OnFrontDisconnected();
}

template <typename Link>
void QXEchoApiImp<Link>::OnRead(bufferevent *connection) {
  if (m_reader.Read(bufferevent_get_input(connection), *this) == QX::FrameReadResult::kFramingError) {
    // Nothing after a broken header can be trusted; start over on a new link.
    QXLOG_ERROR("{}-->包头错误,断开连接", ConnectedAddress());
    EndLink(BEV_EVENT_READING | BEV_EVENT_ERROR);
  }
}

template <typename Link>
void QXEchoApiImp<Link>::SendPing() {
  // The result can be ignored: the timer counts the ping before this call, so one that was not
  // queued counts as unanswered too. With a 5 s interval and no pong, pings go out at 5, 10 and 15
  // s and the link ends at 20 s.
  SendRequest(QX::kEchoTypePing, "ping", 4, 0);
}

template <typename Link>
void QXEchoApiImp<Link>::ReportPing(int ms) {
  if (Spi *spi = m_spi) spi->OnPing(ms);
}

template <typename Link>
void QXEchoApiImp<Link>::OnEchoFrame(const QX::EchoPackageHeader &header, const char *body, int len) {
  if (header.type == QX::kEchoTypePong) {
    OnPong();
    return;
  }
  if (Spi *spi = m_spi) spi->OnRecv(header.type, header.code, body, len, header.requestId);
}

// The member bodies are visible only in this .cpp, so each Link that other sources use needs its
// instantiation here.
template class QXEchoApiImp<TradeLink>;
template class QXEchoApiImp<MonitorLink>;
