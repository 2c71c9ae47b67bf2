/*
 * Keeps the authentication code behind a mutex; both functions copy the string under the lock, so
 * no caller holds a reference into it.
 */
#include "Window/MAccounts/CtpAuthCode.h"

#include <mutex>

namespace {

std::mutex g_mutex;  // guards g_code
std::string g_code = "7A3F9C21D84B6E05";

}  // namespace

void SetCtpAuthCode(const std::string &code) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_code = code;
}

std::string GetCtpAuthCode() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_code;
}
