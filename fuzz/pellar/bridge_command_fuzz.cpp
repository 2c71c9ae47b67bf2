// Feeds arbitrary WM_COPYDATA commands to the bridge protocol as its caller
// would send them: the code, dwData and the data bytes come from the input,
// and the data lies in a buffer of exactly cbData bytes, so that a read past
// its end is caught. The posted follow work is run after each command.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "pellar/bridge_windows.h"

namespace {

uint64_t Take(const uint8_t *&input, size_t &size, size_t bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < bytes && size > 0; ++i, ++input, --size) value |= static_cast<uint64_t>(*input) << (8 * i);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  static TestCaller caller;
  static std::unique_ptr<TestBridge> bridge;
  // Exit destroys the bridge window; the next input gets a new one.
  if (!bridge || !IsWindow(bridge->window.Handle())) bridge = std::make_unique<TestBridge>(caller.window.Handle());

  // Small codes are the interesting ones; the high bit of the first byte
  // picks Exit or a code from the whole range instead.
  const uint64_t selector = Take(input, size, 1);
  WPARAM code = selector & 0x0f;
  if (selector & 0x80) code = (selector & 0x40) ? 998 : static_cast<WPARAM>(Take(input, size, 4));
  const ULONG_PTR dwData = static_cast<ULONG_PTR>(Take(input, size, 8));
  std::unique_ptr<uint8_t[]> data(size > 0 ? new uint8_t[size] : nullptr);
  if (size > 0) std::memcpy(data.get(), input, size);
  bridge->Send(static_cast<BridgeCommand>(code), data.get(), static_cast<DWORD>(size), dwData);
  data.reset();

  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  bridge->posted.clear();
  bridge->records.clear();
  return 0;
}
