#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace evpp {

// A growable byte buffer with a reserved area in front:
//
//   +-------------------+------------------+------------------+
//   | prependable bytes |  readable bytes  |  writable bytes  |
//   | (reserved + read) |    (content)     |                  |
//   +-------------------+------------------+------------------+
//   0       <=      read index  <=   write index   <=    capacity
//
// The reserved area is never handed out; when every readable byte has been
// consumed both indexes go back to the end of the reserved area. One thread
// at a time.
class Buffer {
 public:
  static constexpr size_t kCheapPrependSize = 8;
  static constexpr size_t kInitialSize = 1024;

  explicit Buffer(size_t initial_size = kInitialSize, size_t reserved_prepend_size = kCheapPrependSize);

  // The readable bytes: [data(), data() + length()).
  const char *data() const { return m_storage.data() + m_read; }
  size_t length() const { return m_write - m_read; }
  size_t size() const { return length(); }
  bool empty() const { return length() == 0; }

  size_t capacity() const { return m_storage.size(); }
  size_t reserved_prepend_size() const { return m_reserved; }
  size_t PrependableBytes() const { return m_read; }
  size_t WritableBytes() const { return m_storage.size() - m_write; }

  // Appends n bytes after the readable ones, growing the storage or moving
  // the content back to the reserved area when the writable room is short.
  void Append(const void *data, size_t n);
  void Append(std::string_view text) { Append(text.data(), text.size()); }

  // Room for direct writes: EnsureWritableBytes(n), write at WriteBegin(),
  // then WriteBytes(written) to make them readable.
  void EnsureWritableBytes(size_t n);
  char *WriteBegin() { return m_storage.data() + m_write; }
  void WriteBytes(size_t n);

  // Consumes n readable bytes (n <= length()); consuming all of them resets.
  void Retrieve(size_t n);
  // Empties the buffer: both indexes back at the end of the reserved area.
  void Reset();

  std::string ToString() const { return std::string(data(), length()); }

 private:
  std::vector<char> m_storage;
  size_t m_reserved;
  size_t m_read;
  size_t m_write;
};

}  // namespace evpp
