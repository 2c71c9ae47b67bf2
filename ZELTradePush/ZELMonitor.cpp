/*
 * Carries requests down to the link and its events back up to the caller. SendRequest builds a
 * package on the caller's thread and hands it to the client, while the listener methods log each
 * event and forward it through m_spi. RegisterFront starts connecting at once, so a Spi registered
 * after it can miss the first events. Release deletes the object and must therefore be the last
 * call on it.
 */
#include "ZELMonitor.h"

#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ClientKernel.h"
#include "EchoPackage.h"
#include "PushTrace.h"

namespace {

constexpr size_t kMaxHost = 127;

}  // namespace

CZELMonitorAPI *CZELMonitorAPI::CreateCZELMonitorAPI(const char *logPath) {
  CClientKernel::GetInstance();
  return new CZELMonitor(logPath);
}

const char *CZELMonitorAPI::GetApiVersion() { return "1.2.6"; }

CZELMonitor::CZELMonitor(const char *logPath) {
  // Without a path m_logger stays empty, and LogInfo then does nothing.
  if (logPath == nullptr || *logPath == '\0') return;
  try {
    // Named by its path: a second object with the same path is refused by
    // the registry and works without a log.
    m_logger = spdlog::daily_logger_mt(logPath, logPath, 0, 0);
    m_logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%L] %v");
    m_logger->flush_on(spdlog::level::warn);
  } catch (const spdlog::spdlog_ex &e) {
    PushTrace("{}", e.what());
    m_logger.reset();
  }
  LogInfo("--------------------------创建实例--------------------------");
}

CZELMonitor::~CZELMonitor() = default;

void CZELMonitor::RegisterFront(const char *address) {
  if (m_client || address == nullptr) return;
  const char *slashes = std::strstr(address, "//");
  if (slashes == nullptr) return;
  std::string_view rest(slashes + 2);
  size_t colon = rest.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == rest.size()) return;
  // The host field holds 127 characters; a longer name is refused whole
  // rather than cut into another host.
  if (colon > kMaxHost) return;
  m_host.assign(rest.substr(0, colon));
  std::string portText(rest.substr(colon + 1));
  m_port = std::atoi(portText.c_str());
  LogInfo("RegisterFront......");
  m_client = std::make_shared<CEchoClient>(this, &m_readWriter);
  m_client->Connect(m_host, static_cast<uint16_t>(m_port));
}

void CZELMonitor::Release() {
  if (m_client) {
    LogInfo("Close......");
    // This has to precede the reset and the delete: the client reaches this object through a plain
    // pointer, and its coroutines can keep the client alive after m_client lets go.
    m_client->Stop();
    m_client.reset();
    LogInfo("Release......");
  }
  LogInfo("--------------------------释放实例--------------------------");
  if (m_logger) {
    m_logger->flush();
    // The registry holds its own reference under the path, so without this a later object with the
    // same path would get no log.
    spdlog::drop(m_logger->name());
  }
  delete this;
}

void CZELMonitor::Init() {}

void CZELMonitor::RegisterSpi(CZELMonitorSpi *spi) { m_spi = spi; }

int CZELMonitor::SendRequest(int command, const char *data, int len, int requestId) {
  // The link can still drop after this check; the failed write then gives 1, not -1.
  if (!m_client || m_client->State() != LinkState::kConnected) return -1;
  CEchoPackage package;
  package.m_header.type = command;
  package.m_header.requestId = requestId;
  if (len > 0 && data != nullptr) package.m_body.assign(data, static_cast<size_t>(len));
  // A negative length or a body without bytes cannot be sent as asked.
  bool sendable = len >= 0 && (len == 0 || data != nullptr);
  if (sendable && m_client->Send(package)) {
    LogInfo("[发送]{}", package.ToString());
    return 0;
  }
  package.m_header.code = 404;
  // The code 404 shows up only in this log line, because the package is local and is not sent
  // again.
  LogInfo("[发送]{}", package.ToString());
  return 1;
}

void CZELMonitor::OnConnected(int) {
  LogInfo("[链接成功]");
  // The pointer is loaded once for both test and call, so a RegisterSpi(nullptr) in between cannot
  // make the call go through null.
  if (CZELMonitorSpi *spi = m_spi) spi->OnFrontConnected();
}

void CZELMonitor::OnError(int, int) {}

void CZELMonitor::OnDisconnected(int, int reason) {
  LogInfo("[链接断开]{}", reason);
  if (CZELMonitorSpi *spi = m_spi) spi->OnFrontDisconnected(reason);
}

bool CZELMonitor::OnReceive(int, IPackage *package) {
  auto *echo = static_cast<CEchoPackage *>(package);
  const QX::EchoPackageHeader &h = echo->m_header;
  // Heartbeat replies end here and count as accepted, with or without a Spi.
  if (h.type == QX::kEchoTypePong) {
    LogInfo("[心跳]{}", h.type);
    return true;
  }
  LogInfo("[收]{}", h.type);
  CZELMonitorSpi *spi = m_spi;
  // With no Spi the package is accepted and lost, not kept for one registered later.
  if (spi == nullptr) return true;
  return spi->OnRecv(h.type, h.code, echo->m_body.data(), static_cast<int>(echo->m_body.size()), h.requestId) == 0;
}

void CZELMonitor::OnTimeout(int) {}
