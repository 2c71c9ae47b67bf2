/*
 * Keeps m_reserved <= m_read <= m_write over one vector; Append and EnsureWritableBytes may move
 * or resize the content, so pointers taken earlier from data() or WriteBegin() can go stale.
 */
#include "evpp/buffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace evpp {

Buffer::Buffer(size_t initial_size, size_t reserved_prepend_size)
    : m_storage(reserved_prepend_size + initial_size),
      m_reserved(reserved_prepend_size),
      m_read(reserved_prepend_size),
      m_write(reserved_prepend_size) {}

void Buffer::EnsureWritableBytes(size_t n) {
  if (WritableBytes() >= n) return;
  const size_t readable = length();
  if (m_read - m_reserved + WritableBytes() >= n) {
    // Enough room once the content moves back to the reserved area.
    std::memmove(m_storage.data() + m_reserved, data(), readable);
    m_read = m_reserved;
    m_write = m_read + readable;
  } else {
    // Doubling keeps repeated appends cheap, and m_write + n covers a large request: with 1032
    // bytes stored, nothing consumed and m_write at 1000, n = 100 gives 2064 and n = 2000 gives
    // 3000.
    m_storage.resize(std::max(m_storage.size() * 2, m_write + n));
  }
  assert(WritableBytes() >= n);
}

void Buffer::Append(const void *data, size_t n) {
  if (n == 0) return;
  EnsureWritableBytes(n);
  std::memcpy(WriteBegin(), data, n);
  m_write += n;
}

void Buffer::WriteBytes(size_t n) {
  assert(n <= WritableBytes());
  m_write += n;
}

void Buffer::Retrieve(size_t n) {
  assert(n <= length());
  if (n < length()) {
    m_read += n;
  } else {
    Reset();
  }
}

void Buffer::Reset() {
  m_read = m_reserved;
  m_write = m_reserved;
}

}  // namespace evpp
