/*
 * Builds the shared heartbeat frame, then runs one scheduler thread until process exit stops and
 * joins it.
 */
#include "ClientKernel.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "EchoPackage.h"
#include "PushTrace.h"
#include "port/thread.h"

CClientKernel &CClientKernel::GetInstance() {
  static CClientKernel kernel;
  return kernel;
}

CClientKernel::CClientKernel() : m_keepAlive(asio::make_work_guard(m_scheduler)) {
  // Every client's log reaches its file within 3 seconds.
  spdlog::flush_every(std::chrono::seconds(3));
  CEchoPackage ping;
  ping.m_header.type = QX::kEchoTypePing;
  ping.m_body = "ping";
  ping.Encode(m_heartbeat);
  // Started last, because the heartbeat is read without a lock and must be complete by then.
  m_thread = port::StartThread([this] {
    m_scheduler.run();
    PushTrace("tb_co_scheduler_loop exit   ..");
  });
}

CClientKernel::~CClientKernel() {
  m_keepAlive.reset();
  // Without this, pending client work could keep the join waiting.
  m_scheduler.stop();
  m_thread.join();
}
