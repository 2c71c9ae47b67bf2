// Feeds arbitrary connection contents to the session link's frame decoder:
// it must refuse or accept without reading out of bounds, and an accepted
// frame must encode back to the same bytes.
#include "session_frame.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t inputSize) {
  // Inputs starting with an odd byte get the right magic in front of the
  // rest, so that the fuzzer reaches past the first check.
  std::vector<uint8_t> bytes;
  if (inputSize > 0 && (input[0] & 1) != 0) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(win32::detail::kFrameMagic >> (8 * i)));
    bytes.insert(bytes.end(), input + 1, input + inputSize);
  } else {
    bytes.assign(input, input + inputSize);
  }
  const uint8_t *data = bytes.data();
  size_t size = bytes.size();
  auto frame = win32::detail::DecodeFrame(data, size);
  if (frame) {
    std::vector<uint8_t> again = win32::detail::EncodeFrame(*frame);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
  }
  return 0;
}
