// A recursive lock in the shape of a Win32 critical section, with its scoped
// holder. The same thread may enter it again; each Enter needs its Leave.
#pragma once

#include <mutex>

class CCriticalSectionEx {
 public:
  // The spin count tunes how long a waiter spins before it sleeps; the
  // mutex below decides that itself, so the count is not used.
  explicit CCriticalSectionEx(unsigned long spinCount) { (void)spinCount; }
  virtual ~CCriticalSectionEx() = default;
  CCriticalSectionEx(const CCriticalSectionEx &) = delete;
  CCriticalSectionEx &operator=(const CCriticalSectionEx &) = delete;

  void Enter() { m_mutex.lock(); }
  void Leave() { m_mutex.unlock(); }

 private:
  std::recursive_mutex m_mutex;
};

// Enters the section for the life of the object.
class CSectionLock {
 public:
  explicit CSectionLock(CCriticalSectionEx *section) : m_section(section) { m_section->Enter(); }
  virtual ~CSectionLock() { m_section->Leave(); }
  CSectionLock(const CSectionLock &) = delete;
  CSectionLock &operator=(const CSectionLock &) = delete;

 private:
  CCriticalSectionEx *m_section;
};
