// A saved login is a file anyone with access to the user folder can change:
// any text must read as a login or be refused, never crash or read outside
// the cipher buffer, and only a password that read back may be non-empty.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Utils/SavedLogin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  CSavedLogin login;
  if (ReadAccountText(std::string(reinterpret_cast<const char *>(data), size), login) &&
      login.passwordState != SavedPasswordState::kRemembered && !login.password.empty()) {
    __builtin_trap();
  }
  std::wstring password;
  RecoverStoredPassword(std::string(reinterpret_cast<const char *>(data), size), password);
  return 0;
}
