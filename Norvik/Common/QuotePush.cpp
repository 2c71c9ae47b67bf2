#include "Common/QuotePush.h"

#include <zlib.h>

#include <string>

#include "Utils/Encoding.h"

namespace {

constexpr int kGzipOnlyWindowBits = 31;  // 15 (32 KiB window) + 16 (gzip wrapper only)

// Splits `text` at its first comma: the part before it goes to `head`, the
// rest (empty without a comma) to `rest`.
void SplitFirst(const std::wstring &text, std::wstring &head, std::wstring &rest) {
  size_t comma = text.find(L',');
  if (comma == std::wstring::npos) {
    head = text;
    rest.clear();
  } else {
    head = text.substr(0, comma);
    rest = text.substr(comma + 1);
  }
}

template <class Message>
bool Decode(const char *data, int len, int capacity, Message &message) {
  char buffer[kQuotePushCapacity];
  int size = capacity;
  if (GzipInflate(data, len, buffer, &size) != 0) return false;
  return message.ParseFromArray(buffer, size);
}

// One inflater per thread, reset for each push: setting one up allocates its
// state and 32 KiB window, which would otherwise dominate the cost of a
// push.
class Inflater {
 public:
  Inflater() { m_ready = inflateInit2(&m_stream, kGzipOnlyWindowBits) == Z_OK; }
  ~Inflater() {
    if (m_ready) inflateEnd(&m_stream);
  }
  Inflater(const Inflater &) = delete;
  Inflater &operator=(const Inflater &) = delete;

  // The stream, ready for a new gzip member; null when zlib failed.
  z_stream *Begin() {
    if (!m_ready || inflateReset(&m_stream) != Z_OK) return nullptr;
    return &m_stream;
  }

 private:
  z_stream m_stream{};
  bool m_ready = false;
};

}  // namespace

int GzipInflate(const char *data, int len, char *out, int *size) {
  if (data == nullptr || len < 0 || out == nullptr || size == nullptr || *size < 0) return -1;
  thread_local Inflater inflater;
  z_stream *stream = inflater.Begin();
  if (stream == nullptr) return -1;
  stream->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
  stream->avail_in = static_cast<uInt>(len);
  stream->next_out = reinterpret_cast<Bytef *>(out);
  stream->avail_out = static_cast<uInt>(*size);

  int result = inflate(stream, Z_NO_FLUSH);
  if (result == Z_OK || result == Z_BUF_ERROR) {
    // The buffer is full or the input used up before the member's end.
    // Asking for one more byte tells a member that ends exactly at the
    // capacity from one that goes on; either way a longer or unfinished
    // member is refused rather than parsed cut.
    if (stream->avail_out == 0 && stream->avail_in != 0) {
      unsigned char probe = 0;
      stream->next_out = &probe;
      stream->avail_out = 1;
      result = inflate(stream, Z_NO_FLUSH);
      if (stream->avail_out == 0) result = Z_BUF_ERROR;  // a byte beyond the capacity
    }
  }
  if (result != Z_STREAM_END) return -1;
  *size = static_cast<int>(stream->total_out);
  return 0;
}

bool DecodeQuotePush(const char *data, int len, quote::StkDataRq &message) {
  return Decode(data, len, kQuotePushCapacity, message);
}

bool DecodeKlinePush(const char *data, int len, quote::StkKline &message) {
  return Decode(data, len, kKlinePushCapacity, message);
}

bool DecodeDetailPush(const char *data, int len, quote::QuoteFilledData &message) {
  return Decode(data, len, kQuotePushCapacity, message);
}

KlinePush ToKlinePush(const quote::StkKline &message) {
  KlinePush bar;
  std::wstring exchange, type, commodity, contract, rest;
  SplitFirst(AnsiToWide(message.key()), exchange, rest);
  SplitFirst(std::wstring(rest), type, rest);
  SplitFirst(std::wstring(rest), commodity, contract);
  bar.m_exchangeNo = exchange.c_str();
  bar.m_commodityType = type.c_str();
  bar.m_commodityNo = commodity.c_str();
  bar.m_contractNo = contract.c_str();
  bar.m_period = message.line();
  const quote::KlineData &data = message.data();
  bar.m_open = data.open();
  bar.m_close = data.close();
  bar.m_high = data.high();
  bar.m_low = data.low();
  bar.m_volume = data.volume();
  bar.m_amount = data.amount();
  bar.m_time = data.uxtime();
  return bar;
}
