// CClientKernel: what all monitor clients of the process share: the ready-made
// heartbeat frame and the one scheduler thread that runs every client's read
// and heartbeat coroutines.
//
// Created on first use (CreateCZELMonitorAPI) and destroyed at process exit,
// when the scheduler is stopped and its thread joined. Release every client
// before the process ends.
#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <string>
#include <thread>

class CClientKernel {
 public:
  static CClientKernel &GetInstance();

  CClientKernel(const CClientKernel &) = delete;
  CClientKernel &operator=(const CClientKernel &) = delete;

  asio::io_context &Scheduler() { return m_scheduler; }
  // The 36-byte heartbeat: type 10000, body "ping".
  const std::string &Heartbeat() const { return m_heartbeat; }

 private:
  CClientKernel();
  ~CClientKernel();

  std::string m_heartbeat;
  asio::io_context m_scheduler{1};
  // Keeps the scheduler running while no client has work.
  asio::executor_work_guard<asio::io_context::executor_type> m_keepAlive;
  std::thread m_thread;
};
