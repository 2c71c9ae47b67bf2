// Feeds arbitrary bytes, in two arrivals, to the package decoder as a
// connection's receive side does, and parses each body as the message the
// command's answer carries.
#include <cstddef>
#include <cstdint>

#include "CtpPackage.h"
#include "ThostFtdcUserApiProto.pb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  evpp::Buffer input;
  CtpPackage package;
  const size_t half = size / 2;
  for (auto [from, n] : {std::pair{size_t{0}, half}, std::pair{half, size - half}}) {
    input.Append(data + from, n);
    while (package.Decode(&input)) {
      if (package.body().length() != package.header().bodyLength) __builtin_trap();
      echoStruct::CThostFtdcOrderField order;
      order.ParseFromArray(package.body().data(), static_cast<int>(package.body().length()));
    }
    if (CtpPackage::IsFramingError(input)) return 0;  // the link would be closed here
  }
  return 0;
}
