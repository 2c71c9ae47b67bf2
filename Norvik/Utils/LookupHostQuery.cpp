#include "Utils/LookupHostQuery.h"

#include "Utils/SysUtils.h"

#include <port/thread.h>

#include <system_error>
#include <utility>

void CLookupHostQuery::Start(HWND target) {
  auto answer = std::make_shared<Answer>();
  m_answer = answer;
  const WPARAM number = ++m_number;
  try {
    port::StartThread([answer = std::move(answer), target, number] {
      std::string address;
      ResolveLookupHost(address);
      {
        std::lock_guard<std::mutex> lock(answer->lock);
        answer->address = address;
      }
      PostMessageW(target, UM_LOOKUP_HOST_DONE, number, 0);
    }).detach();
  } catch (const std::system_error &) {
    // Without a thread the login goes on without the address, as after a
    // failed look-up.
    PostMessageW(target, UM_LOOKUP_HOST_DONE, number, 0);
  }
}

std::string CLookupHostQuery::Address() const {
  if (!m_answer) return {};
  std::lock_guard<std::mutex> lock(m_answer->lock);
  return m_answer->address;
}
