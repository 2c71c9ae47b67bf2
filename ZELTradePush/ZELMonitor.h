// CZELMonitor: the monitor client behind CZELMonitorAPI. It owns one
// CEchoClient (from RegisterFront on), listens to it on the scheduler thread
// and passes what matters on to the caller's Spi, logging as it goes.
#pragma once

#include <spdlog/logger.h>

#include <atomic>
#include <memory>
#include <string>

#include "EchoClient.h"
#include "EventListener.h"
#include "ReadWriter.h"
#include "ZELMonitorAPI.h"

class CZELMonitor final : public CZELMonitorAPI, public IEventListener {
 public:
  explicit CZELMonitor(const char *logPath);

  void RegisterFront(const char *address) override;
  void Release() override;
  void Init() override;
  void RegisterSpi(CZELMonitorSpi *spi) override;
  int SendRequest(int command, const char *data, int len, int requestId) override;

  void OnConnected(int id) override;
  void OnError(int id, int code) override;
  void OnDisconnected(int id, int reason) override;
  bool OnReceive(int id, IPackage *package) override;
  void OnTimeout(int id) override;

 private:
  ~CZELMonitor();

  template <typename... Args>
  void LogInfo(fmt::format_string<Args...> format, Args &&...args) {
    if (m_logger) m_logger->info(format, std::forward<Args>(args)...);
  }

  // Empty when no log path was given or spdlog refused it.
  std::shared_ptr<spdlog::logger> m_logger;
  std::string m_host;
  int m_port = 0;
  // Set once by RegisterFront before the client's coroutines start.
  std::shared_ptr<CEchoClient> m_client;
  CReadWriter m_readWriter;
  std::atomic<CZELMonitorSpi *> m_spi{nullptr};
};
