// Reference-counted kit objects. An object starts with one reference, owned
// by whoever created it; Release of the last reference calls OnFinalRelease,
// which deletes the object. Counting is atomic, so references may be taken
// and dropped on any thread.
#pragma once

#include <windows.h>

#include <atomic>

namespace SOUI {

struct IObjRef {
  virtual long AddRef() = 0;
  virtual long Release() = 0;
  virtual void OnFinalRelease() = 0;

 protected:
  ~IObjRef() = default;
};

// Adds the count to T. When T is an interface derived from IObjRef these
// implement it; otherwise (a kit object such as SObject) they give T the same
// three operations.
template <class T>
class TObjRefImpl : public T {
 public:
  TObjRefImpl() = default;
  // A copy is a new object with its own single reference.
  TObjRefImpl(const TObjRefImpl &other) : T(other) {}
  TObjRefImpl &operator=(const TObjRefImpl &other) {
    T::operator=(other);
    return *this;
  }
  virtual ~TObjRefImpl() = default;

  virtual long AddRef() { return ++m_cRef; }
  virtual long Release() {
    long left = --m_cRef;
    if (left == 0) OnFinalRelease();
    return left;
  }
  virtual void OnFinalRelease() { delete this; }

 private:
  std::atomic<long> m_cRef{1};
};

// Holds one reference. Constructing from a raw pointer takes a new
// reference; Attach adopts the caller's.
template <class T>
class SAutoRefPtr {
 public:
  SAutoRefPtr() = default;
  SAutoRefPtr(T *p) : m_p(p) {  // NOLINT: implicit like the kit's
    if (m_p) m_p->AddRef();
  }
  SAutoRefPtr(const SAutoRefPtr &other) : SAutoRefPtr(other.m_p) {}
  SAutoRefPtr(SAutoRefPtr &&other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
  ~SAutoRefPtr() {
    if (m_p) m_p->Release();
  }
  SAutoRefPtr &operator=(T *p) {
    if (p) p->AddRef();
    if (m_p) m_p->Release();
    m_p = p;
    return *this;
  }
  SAutoRefPtr &operator=(const SAutoRefPtr &other) { return *this = other.m_p; }
  SAutoRefPtr &operator=(SAutoRefPtr &&other) noexcept {
    if (this != &other) {
      if (m_p) m_p->Release();
      m_p = other.m_p;
      other.m_p = nullptr;
    }
    return *this;
  }

  T *operator->() const { return m_p; }
  operator T *() const { return m_p; }
  T &operator*() const { return *m_p; }
  bool operator!() const { return m_p == nullptr; }

  // Adopts a reference the caller already owns.
  void Attach(T *p) {
    if (m_p) m_p->Release();
    m_p = p;
  }
  // Gives up the reference without releasing it.
  T *Detach() {
    T *p = m_p;
    m_p = nullptr;
    return p;
  }

 private:
  T *m_p = nullptr;
};

}  // namespace SOUI
