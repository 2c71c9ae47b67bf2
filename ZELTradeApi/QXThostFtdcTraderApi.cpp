#include "QXThostFtdcTraderApi.h"

#include <cstring>
#include <string>
#include <thread>

#include "CtpPackage.h"
#include "evpp/tcp_client.h"
#include "evpp/tcp_conn.h"
#include "port/thread.h"

namespace {

constexpr int kDisconnectReason = 4097;
constexpr evpp::Duration kHeartbeatInterval{20.0};
// Heartbeat intervals without a byte from the front after which the
// connection counts as lost.
constexpr int kSilentIntervalsOfALostFront = 3;
// "host:port" after "//"; a longer remote address is refused.
constexpr size_t kMaxRemoteAddressLength = 23;
constexpr char kHeartbeatBody[] = {'p', 'i', 'n', 'g'};

}  // namespace

CThostFtdcTraderApi *CThostFtdcTraderApi::CreateFtdcTraderApi(const char * /*pszFlowPath*/) {
  return new CQXThostFtdcTraderApi();
}

CQXThostFtdcTraderApi::CQXThostFtdcTraderApi() = default;

CQXThostFtdcTraderApi::~CQXThostFtdcTraderApi() = default;

void CQXThostFtdcTraderApi::Init() { m_thread.Start(true); }

void CQXThostFtdcTraderApi::Release() {
  if (m_released.exchange(true)) return;
  if (m_thread.loop()->IsInLoopThread()) {
    // Inside a callback: the loop ends after it, and nothing more is
    // delivered; this thread cannot wait for itself.
    m_thread.loop()->Stop();
    port::StartThread([this] { FinishRelease(); }).detach();
    return;
  }
  FinishRelease();
}

void CQXThostFtdcTraderApi::FinishRelease() {
  m_thread.Stop(true);
  // The loop has ended, so the client and its connection can go.
  m_link.store(nullptr);
  m_heartbeatTimer.reset();
  m_client.reset();
  delete this;
}

void CQXThostFtdcTraderApi::RegisterFront(char *pszFrontAddress) {
  if (pszFrontAddress == nullptr || m_client) return;
  const char *slashes = std::strstr(pszFrontAddress, "//");
  if (slashes == nullptr) return;
  const std::string remote(slashes + 2);
  if (remote.size() > kMaxRemoteAddressLength) return;

  m_client = std::make_unique<evpp::TCPClient>(m_thread.loop(), remote, "TCPEcho");
  m_client->SetConnectionCallback([this](const evpp::TCPConnPtr &conn) { OnConnection(conn); });
  m_client->SetMessageCallback([this](const evpp::TCPConnPtr &conn, evpp::Buffer *input) { OnMessage(conn, input); });
  m_link.store(m_client.get());
  m_client->Connect();
}

CThostFtdcTraderSpi *CQXThostFtdcTraderApi::CallbackTarget() const {
  return m_released.load() ? nullptr : m_spi.load();
}

void CQXThostFtdcTraderApi::OnConnection(const evpp::TCPConnPtr &conn) {
  CThostFtdcTraderSpi *spi = CallbackTarget();
  if (spi == nullptr) return;
  if (conn->IsConnected()) {
    // Ahead of whatever the callback sends: the front takes it before the
    // login as well as after it.
    if (m_subscribeOnConnection) SendBody(kCtpSubscribePrivateTopic, 0, nullptr, 0);
    spi->OnFrontConnected();
    if (m_heartbeatTimer) m_heartbeatTimer->Cancel();
    m_heartbeatCounter = 0;
    m_silentIntervals = 0;
    m_heartbeatTimer = m_thread.loop()->RunEvery(kHeartbeatInterval, [this] { SendHeartbeat(); });
  } else {
    if (m_heartbeatTimer) {
      m_heartbeatTimer->Cancel();
      m_heartbeatTimer.reset();
    }
    spi->OnFrontDisconnected(kDisconnectReason);
  }
}

void CQXThostFtdcTraderApi::SendHeartbeat() {
  const evpp::TCPConnPtr conn = ConnectedLink();
  if (!conn) return;
  // OnMessage starts the count again at every arrival.
  if (++m_silentIntervals >= kSilentIntervalsOfALostFront) {
    conn->Close();  // reported and reconnected as any loss
    return;
  }
  ++m_heartbeatCounter;
  const int32_t requestId = m_heartbeatCounter++;
  SendBody(kCtpHeartbeat, requestId, kHeartbeatBody, sizeof(kHeartbeatBody));
}

evpp::TCPConnPtr CQXThostFtdcTraderApi::ConnectedLink() const {
  evpp::TCPClient *client = m_link.load();
  if (client == nullptr) return nullptr;
  evpp::TCPConnPtr conn = client->conn();
  if (!conn || !conn->IsConnected()) return nullptr;
  return conn;
}

int CQXThostFtdcTraderApi::SendBody(int32_t command, int32_t requestId, const void *body, size_t length) {
  const evpp::TCPConnPtr conn = ConnectedLink();
  if (!conn) return -1;
  CtpPackage package;
  package.header().command = command;
  package.header().requestId = requestId;
  package.body().Append(body, length);
  evpp::Buffer output(kCtpBufferInitialSize, kCtpBufferReservedSize);
  if (!package.Encode(&output)) return -1;
  conn->Send(output.data(), output.length());
  return 0;
}
