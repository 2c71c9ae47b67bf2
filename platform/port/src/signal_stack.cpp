#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

#include "port/thread.h"

namespace port {
namespace {

// Room for the crash handler's stack walk, above one guard page that stops a
// handler overflowing its own stack from writing into other memory.
constexpr size_t kStackSize = 256 * 1024;

size_t GuardSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// The stack this thread made; released as the thread ends.
class OwnStack {
 public:
  ~OwnStack() {
    if (m_memory == nullptr) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    if (sigaltstack(&off, nullptr) == 0) munmap(m_memory, GuardSize() + kStackSize);
  }
  void Adopt(void *memory) { m_memory = memory; }

 private:
  void *m_memory = nullptr;
};

thread_local OwnStack t_ownStack;

}  // namespace

bool EnsureAlternateSignalStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return true;
  const size_t guard = GuardSize();
  void *memory = mmap(nullptr, guard + kStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  mprotect(memory, guard, PROT_NONE);
  stack_t alternate{};
  alternate.ss_sp = static_cast<char *>(memory) + guard;
  alternate.ss_size = kStackSize;
  if (sigaltstack(&alternate, nullptr) != 0) {
    munmap(memory, guard + kStackSize);
    return false;
  }
  t_ownStack.Adopt(memory);
  return true;
}

}  // namespace port
