// CLookupHostQuery: the trade login's address look-up (ResolveLookupHost),
// run on a thread of its own. The system resolver can wait many seconds for
// an answer; on the UI thread that wait would freeze the login dialog.
//
// UI thread only. Start runs one look-up and posts UM_LOOKUP_HOST_DONE to the
// target window when it ends (wParam: the look-up's number); the window then
// reads the address. The thread shares nothing with the query but the
// answer it writes, so the query and its window may be gone before it ends:
// its message to a window that no longer exists is dropped. No thread
// outlives the program: its shutdown waits for them (WaitForLookUps).
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

// The call through which ResolveLookupHost (Utils/SysUtils.h) asks the
// system resolver, with getaddrinfo's signature and results. Tests put a slow
// or failing resolver in its place; null puts getaddrinfo back. Safe from any
// thread.
using AddressResolver = int (*)(const char *node, const char *service, const struct addrinfo *hints,
                                struct addrinfo **answer);
void SetAddressResolver(AddressResolver resolver);

// Waits until every look-up started in this process has ended, so that no
// look-up thread posts into a message queue torn down with the program's
// statics. The program's shutdown calls it once its windows are gone; it
// waits as long as the system resolver takes. UI thread only.
void WaitForLookUps();

// Posted to the window that started a look-up, once it has ended.
constexpr UINT UM_LOOKUP_HOST_DONE = 0x502;

class CLookupHostQuery {
 public:
  // Starts a look-up of the current look-up host for `target`. A look-up
  // started before and still running is forgotten: its message carries an
  // older number, which IsCurrent does not accept.
  void Start(HWND target);
  // True when `number` (the wParam of UM_LOOKUP_HOST_DONE) is the last
  // look-up started.
  bool IsCurrent(WPARAM number) const { return number == m_number; }
  // The dotted address the last look-up found; empty while it runs or when
  // the name did not resolve, as the login sends it then.
  std::string Address() const;

 private:
  // What the look-up's thread writes; `lock` guards `address`.
  struct Answer {
    std::mutex lock;
    std::string address;
  };

  std::shared_ptr<Answer> m_answer;
  WPARAM m_number = 0;
};
