/*
 * Lets a named mutex decide whether this process runs on or passes its caller to the running
 * instance.
 */
#include "SingleInstance.h"

#include <glog/logging.h>

#include "BridgeProtocol.h"
#include "Utils/Encoding.h"

HANDLE ClaimInstance(const std::wstring &key, HWND caller) {
  const std::wstring name = key + L"multiple_accounts";
  HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
  if (mutex == nullptr) {
    LOG(ERROR) << "cannot create the instance mutex " << WideToAnsi(name) << ": error " << GetLastError();
    return nullptr;
  }
  // CreateMutexW also returns a handle when the name exists; only the last error, read before
  // another call changes it, tells.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(kBroadcastMessageName),
                 static_cast<WPARAM>(BridgeCommand::HandOver), reinterpret_cast<LPARAM>(caller));
    return nullptr;
  }
  return mutex;
}
