#include "QXTCPApiTmp.h"

#include <arpa/inet.h>
#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/dns.h>
#include <event2/event.h>
#include <event2/util.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrontAddress.h"
#include "QXLog.h"
#include "QXSettings.h"

namespace {

// How long Release waits for the worker before it gives up and logs.
constexpr uint32_t kReleaseWaitMs = 10000;

// Milliseconds of a monotonic clock, cut to 32 bits like the tick counts the
// heartbeat compares; 0 is kept for "none".
uint32_t TickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  uint32_t tick = static_cast<uint32_t>(ms.count());
  return tick == 0 ? 1 : tick;
}

void OnDnsLog(int isWarning, const char *message) {
  if (isWarning) QXLOG_ERROR("WARN:{}", message);
}

const char *DisconnectText(short flags) {
  if (flags & BEV_EVENT_READING) return "-->连接失败:读取操作时发生某事件，具体是哪种事件请看其他标志";
  if (flags & BEV_EVENT_WRITING) return "-->连接失败:写入操作时发生某事件，具体是哪种事件请看其他标志";
  if (flags & BEV_EVENT_ERROR) return "-->连接失败:操作时发生错误";
  if (flags & BEV_EVENT_TIMEOUT) return "-->连接失败:发生超时";
  if (flags & BEV_EVENT_EOF) return "-->连接失败:遇到文件结束指示";
  return nullptr;
}

}  // namespace

QXTCPApiTmp::QXTCPApiTmp() = default;

QXTCPApiTmp::~QXTCPApiTmp() { Release(); }

int QXTCPApiTmp::Init() {
  m_running = true;
  if (IsRunning()) {
    // A body that has already left its cycles (after a Release) is collected
    // and replaced; one that is still cycling simply goes on.
    if (!m_exiting || m_worker.load() == std::this_thread::get_id()) return 1;
    Stop(kReleaseWaitMs);
  }
  return Start();
}

void QXTCPApiTmp::Release() {
  m_running = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changed.notify_all();  // cut a pause short
  }
  if (m_worker.load() == std::this_thread::get_id()) {
    // The body ends after this callback; the worker-thread base collects its
    // thread at the next Init, Release or destruction.
    StopLoop();
    return;
  }
  StopLoop();
  Stop(kReleaseWaitMs);
  if (IsRunning()) QXLOG_ERROR("工作线程未在{}毫秒内结束", kReleaseWaitMs);
}

void QXTCPApiTmp::SetFront(const std::string &host, int port) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_host = host;
  m_port = port;
}

std::string QXTCPApiTmp::Host() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_host;
}

const char *QXTCPApiTmp::GetConnectedAddress() {
  std::lock_guard<std::mutex> lock(m_mutex);
  const std::string &text = m_serverAddress.empty() ? m_host : m_serverAddress;
  std::snprintf(m_addressText, sizeof m_addressText, "%s", text.c_str());
  return m_addressText;
}

std::string QXTCPApiTmp::ConnectedAddress() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_serverAddress.empty() ? m_host : m_serverAddress;
}

const char *QXTCPApiTmp::GetServerAddressText() {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::snprintf(m_addressText, sizeof m_addressText, "%s", m_serverAddress.c_str());
  return m_addressText;
}

unsigned QXTCPApiTmp::Run() {
  m_worker = std::this_thread::get_id();
  m_exiting = false;
  for (;;) {
    while (m_running && !IsStopRequested()) {
      QXLOG_INFO("TCP事件开始");
      RunCycle();
      QXLOG_INFO("TCP事件结束");
      if (!m_running || IsStopRequested()) break;
      Pause();
    }
    // An Init between the check above and this flag sees it and collects the
    // body; one before it is seen here.
    m_exiting = true;
    if (m_running && !IsStopRequested()) {
      m_exiting = false;
      continue;
    }
    break;
  }
  QXLOG_INFO("TCP线程结束");
  m_worker = std::thread::id();
  // Release on another thread joins this thread whether or not it ended
  // before the stop request: the base collects a finished body in Stop.
  return 0;
}

void QXTCPApiTmp::Pause() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_changed.wait_for(lock, std::chrono::milliseconds(QX::GetSettings().reconnectPauseMs),
                     [this] { return !m_running; });
}

void QXTCPApiTmp::RunCycle() {
  const QX::Settings &settings = QX::GetSettings();
  event_base *base = event_base_new();
  if (base == nullptr) return;
  event *stopEvent = event_new(base, -1, 0, &QXTCPApiTmp::OnStopEvent, this);
  std::string host;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_running) {  // Release came before this cycle could be stopped
      event_free(stopEvent);
      event_base_free(base);
      return;
    }
    m_base = base;
    m_stopEvent = stopEvent;
    host = m_host;
  }
  m_cycleEnded = false;

  m_dns = evdns_base_new(base, EVDNS_BASE_DISABLE_WHEN_INACTIVE);
  evdns_set_log_fn(&OnDnsLog);
  evdns_base_set_option(m_dns, "randomize-case", "0");
  // The system's name servers and hosts file, then the configured public ones.
  evdns_base_resolv_conf_parse(m_dns, DNS_OPTIONS_ALL, "/etc/resolv.conf");
  for (const std::string &server : settings.publicResolvers) evdns_base_nameserver_ip_add(m_dns, server.c_str());

  if (QX::IsDottedIPv4(host)) {
    Connect(host.c_str());
  } else {
    evutil_addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    // Answers from the hosts file come back before this call returns.
    evdns_getaddrinfo(m_dns, host.c_str(), nullptr, &hints, &QXTCPApiTmp::OnDnsResolved, this);
  }

  event_base_dispatch(base);

  bufferevent *connection;
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    connection = m_connection;
    m_connection = nullptr;
    m_base = nullptr;
    m_stopEvent = nullptr;
    // A sender that took the connection before it was cleared finishes its
    // write before the connection and its loop go away.
    m_changed.wait(lock, [this] { return m_sending == 0; });
  }
  StopHeartbeat();
  evdns_base_free(m_dns, 0);
  m_dns = nullptr;
  if (connection != nullptr) bufferevent_free(connection);
  event_free(stopEvent);
  event_base_free(base);
  m_connected = false;
}

void QXTCPApiTmp::Connect(const char *address) {
  int port;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    port = m_port;
  }
  bufferevent *connection = bufferevent_socket_new(m_base, -1, BEV_OPT_CLOSE_ON_FREE | BEV_OPT_THREADSAFE);
  if (connection == nullptr) return;
  bufferevent_setcb(connection, &QXTCPApiTmp::OnBufferRead, nullptr, &QXTCPApiTmp::OnBufferEvent, this);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connection = connection;
    m_serverAddress = address;
  }
  bufferevent_socket_connect_hostname(connection, nullptr, AF_INET, address, port);
  bufferevent_enable(connection, EV_READ | EV_WRITE);
}

void QXTCPApiTmp::OnDnsResolved(int result, addrinfo *answers, void *self) {
  auto *link = static_cast<QXTCPApiTmp *>(self);
  if (result == EVUTIL_EAI_CANCEL) return;  // the cycle's resolver is going away
  std::string host = link->Host();
  std::string first;
  for (evutil_addrinfo *a = answers; a != nullptr; a = a->ai_next) {
    if (a->ai_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto *in = reinterpret_cast<const sockaddr_in *>(a->ai_addr);
    evutil_inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    QXLOG_INFO("IPV4:{}->{}", host, text);
    if (first.empty()) first = text;
  }
  if (answers != nullptr) evutil_freeaddrinfo(answers);
  if (!first.empty()) {
    link->Connect(first.c_str());
  } else {
    link->StopLoop();
    QXLOG_ERROR("{}->No answer:{}", host, result);
  }
}

void QXTCPApiTmp::StopLoop() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_base == nullptr) return;
  int exitResult = event_base_loopexit(m_base, nullptr);
  int gotExit = event_base_got_exit(m_base);
  int breakResult = event_base_loopbreak(m_base);
  int gotBreak = event_base_got_break(m_base);
  // A break asked for before the loop began running would be forgotten by
  // it; the stop event stays active until the loop has seen it.
  event_active(m_stopEvent, EV_READ, 0);
  QXLOG_INFO("event_base_loopexit:{}", exitResult);
  QXLOG_INFO("event_base_got_exit:{}", gotExit);
  QXLOG_INFO("event_base_loopbreak:{}", breakResult);
  QXLOG_INFO("event_base_got_break:{}", gotBreak);
}

void QXTCPApiTmp::OnStopEvent(int, short, void *self) {
  auto *link = static_cast<QXTCPApiTmp *>(self);
  event_base_loopbreak(link->m_base);  // m_base is written only by the worker itself
}

void QXTCPApiTmp::StartHeartbeat() {
  StopHeartbeat();
  m_heartbeat = event_new(m_base, -1, EV_PERSIST, &QXTCPApiTmp::OnTimerEvent, this);
  int ms = QX::GetSettings().heartbeatIntervalMs;
  timeval interval{ms / 1000, (ms % 1000) * 1000};
  event_add(m_heartbeat, &interval);
}

void QXTCPApiTmp::StopHeartbeat() {
  if (m_heartbeat == nullptr) return;
  event_del(m_heartbeat);
  event_free(m_heartbeat);
  m_heartbeat = nullptr;
}

void QXTCPApiTmp::OnTimerEvent(int, short, void *self) { static_cast<QXTCPApiTmp *>(self)->OnHeartbeatTimer(); }

void QXTCPApiTmp::OnHeartbeatTimer() {
  if (m_unansweredPings > 2 && m_connected) {
    StopHeartbeat();
    StopLoop();
    m_cycleEnded = true;
    OnDisconnected(BEV_EVENT_TIMEOUT);
    m_pingSent = 0;
    m_pongReceived = 0;
    m_connected = false;
    m_unansweredPings = 0;
    return;
  }
  if (m_pingSent != 0 && m_pongReceived != 0) {
    uint32_t d = m_pingSent > m_pongReceived ? m_pingSent - m_pongReceived : m_pongReceived - m_pingSent;
    ReportPing(static_cast<int>(d));
  }
  m_pingSent = TickCount();
  ++m_unansweredPings;
  SendPing();
}

void QXTCPApiTmp::OnPong() {
  m_pongReceived = TickCount();
  m_unansweredPings = 0;
}

int QXTCPApiTmp::QueueFrame(const std::string &frame) {
  bufferevent *connection;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_connection == nullptr) return -1;
    connection = m_connection;
    ++m_sending;
  }
  // One frame is one contiguous write under the connection's lock, so frames
  // from several threads never interleave.
  bufferevent_lock(connection);
  bufferevent_write(connection, frame.data(), frame.size());
  bufferevent_unlock(connection);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_sending;
  }
  m_changed.notify_all();
  return 0;
}

void QXTCPApiTmp::OnBufferRead(bufferevent *connection, void *self) {
  auto *link = static_cast<QXTCPApiTmp *>(self);
  if (link->m_cycleEnded) return;
  link->OnRead(connection);
}

void QXTCPApiTmp::OnBufferEvent(bufferevent *, short flags, void *self) {
  static_cast<QXTCPApiTmp *>(self)->HandleBufferEvent(flags);
}

void QXTCPApiTmp::HandleBufferEvent(short flags) {
  if (m_cycleEnded) return;
  m_pingSent = 0;
  m_pongReceived = 0;
  if (flags & BEV_EVENT_CONNECTED) {
    OnConnected();
    m_connected = true;
    return;
  }
  const char *text = DisconnectText(flags);
  if (text != nullptr) {
    QXLOG_ERROR("{}{}", ConnectedAddress(), text);
  } else {
    QXLOG_ERROR("{}-->连接失败:{}", ConnectedAddress(), static_cast<int>(flags));
  }
  EndLink(flags);
}

void QXTCPApiTmp::EndLink(int flags) {
  if (m_cycleEnded) return;
  m_cycleEnded = true;
  StopLoop();
  OnDisconnected(flags);
  m_connected = false;
}
