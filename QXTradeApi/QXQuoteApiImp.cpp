/*
 * Runs the quote protocol over a QXTCPApiTmp link, where a connect alone does not start the
 * heartbeat. OnConnected tells the Spi and then queues the token; the reply comes back through
 * OnRead, m_reader and OnQuoteFrame to OnAuthReply, which starts the heartbeat on success. From
 * then on SendPing and OnPong keep the link alive. The sequence repeats on every reconnect.
 */
#include "QXQuoteApiImp.h"

#include <event2/bufferevent.h>

#include <nlohmann/json.hpp>

#include "FrontAddress.h"
#include "QXLog.h"
#include "QXRegistry.h"
#include "QXSettings.h"

namespace QX {

CQXQuoteApi::CQXQuoteApi() = default;
CQXQuoteApi::~CQXQuoteApi() = default;
CQXQuoteApi::CQXQuoteApi(const CQXQuoteApi &) {}
CQXQuoteApi &CQXQuoteApi::operator=(const CQXQuoteApi &) { return *this; }

CQXQuoteApi *CQXQuoteApi::CreateQuoteApi() { return KeepClient(new QXQuoteApiImp()); }

const char *CQXQuoteApi::GetApiVersion() { return "1.0.1"; }

}  // namespace QX

namespace {
constexpr char kPingBody[] = "{\"data\":\"ping\"}";
}

QXQuoteApiImp::QXQuoteApiImp() = default;

// The text is copied into a buffer of the client, so the next call overwrites what an earlier one
// returned.
const char *QXQuoteApiImp::GetServerAddress() { return GetConnectedAddress(); }

void QXQuoteApiImp::RegisterFront(const char *address) {
  std::string host;
  int port = 0;
  if (!QX::ParseFrontAddress(address, host, port)) {
    QXLOG_ERROR("服务器地址错误");
    return;
  }
  SetFront(host, port);
  QXLOG_INFO("解析的服务器地址:{} 端口:{}", host, port);
}

void QXQuoteApiImp::Release() { QXTCPApiTmp::Release(); }

int QXQuoteApiImp::Init() { return QXTCPApiTmp::Init(); }

void QXQuoteApiImp::RegisterSpi(QX::CQXQuoteSpi *spi) { m_spi = spi; }

int QXQuoteApiImp::SendRequest(int type, const char *data, int len, int requestId) {
  std::string frame;
  // The casts keep the bits of negative values: a requestId of -1 becomes sequence 4294967295, and
  // the cast in OnQuoteFrame turns that back into -1.
  if (!QX::AppendQuoteFrame(frame, static_cast<uint32_t>(type), data, len, static_cast<uint32_t>(requestId))) {
    QXLOG_ERROR("包体过长:{}", len);
    return -1;
  }
  return QueueFrame(frame);
}

void QXQuoteApiImp::OnConnected() {
  QXLOG_INFO("{}:连接成功", Host());
  if (QX::CQXQuoteSpi *spi = m_spi) spi->OnFrontConnected();
  // The token is a secret of the deployment: it goes on the wire, never into the log.
  std::string auth = nlohmann::json{{"token", QX::GetSettings().quoteToken}}.dump();
  // Queued after the callback, so requests the Spi sends inside OnFrontConnected precede the
  // authentication on the wire.
  SendRequest(static_cast<int>(QX::kQuoteTypeAuth), auth.data(), static_cast<int>(auth.size()), 0);
}

void QXQuoteApiImp::OnDisconnected(int) {
  if (QX::CQXQuoteSpi *spi = m_spi) spi->OnFrontDisconnected();
}

void QXQuoteApiImp::OnRead(bufferevent *connection) {
  if (m_reader.Read(bufferevent_get_input(connection), *this) == QX::FrameReadResult::kFramingError) {
    // Before the authentication no heartbeat would ever end such a link.
    QXLOG_ERROR("{}-->包头错误,断开连接", ConnectedAddress());
    EndLink(BEV_EVENT_READING | BEV_EVENT_ERROR);
  }
}

void QXQuoteApiImp::SendPing() {
  // The array has 16 bytes with its terminating zero; 15 are sent.
  SendRequest(static_cast<int>(QX::kQuoteTypePing), kPingBody, static_cast<int>(sizeof kPingBody - 1), 0);
}

void QXQuoteApiImp::ReportPing(int ms) {
  if (QX::CQXQuoteSpi *spi = m_spi) spi->OnPing(ms);
}

void QXQuoteApiImp::OnAuthReply(const char *body, int len) {
  // With exceptions off, malformed text gives a discarded value, which is_object rejects; nothing
  // is thrown through libevent's C callbacks.
  nlohmann::json reply = nlohmann::json::parse(body, body + len, nullptr, false);
  if (reply.is_object()) {
    auto code = reply.find("Code");
    // Only an integer 0 is accepted: "0" as text, 0.0 and a missing "Code" all count as failure.
    if (code != reply.end() && code->is_number_integer() && code->get<long long>() == 0) {
      // Replaces a timer that already runs, so a second accepting reply does not double the pings.
      StartHeartbeat();
      QXLOG_INFO("认证成功");
      return;
    }
  }
  // A refusal leaves the link open without a heartbeat; the Spi learns of it from the reply
  // itself.
  QXLOG_INFO("认证失败:{}", std::string(body, static_cast<size_t>(len)));
}

void QXQuoteApiImp::OnQuoteFrame(const QX::QuoteFrameHeader &header, const char *body, int len) {
  // The reply is acted on before it is passed on, so the heartbeat already runs when the Spi sees
  // an acceptance.
  if (header.type == QX::kQuoteTypeAuthReply) OnAuthReply(body, len);
  if (header.type == QX::kQuoteTypePong) OnPong();
  if (QX::CQXQuoteSpi *spi = m_spi) {
    spi->OnRecv(static_cast<int>(header.type), 0, body, len, static_cast<int>(header.sequence));
  }
}
