// Reference counting of the painting objects (pens, brushes, fonts, paths,
// bitmaps, render targets). A created object starts with one reference,
// owned by the caller that received it; Release() deletes it when the last
// reference goes. Counting is atomic, so a reference may be dropped on any
// thread, but the objects themselves are used by one painting thread.
#pragma once

#include <atomic>
#include <utility>

namespace SOUI {

// The counting half of every painting interface.
struct IRefCounted {
  virtual long AddRef() = 0;
  virtual long Release() = 0;

 protected:
  virtual ~IRefCounted() = default;
};

// Implements IRefCounted for an interface `Base`.
template <class Base>
class TRefCounted : public Base {
 public:
  long AddRef() override { return ++m_refs; }
  long Release() override {
    const long left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<long> m_refs{1};
};

// Holds one reference. Adopt() takes over a reference the caller owns (a
// freshly created object); construction from a raw pointer adds one.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  explicit RefPtr(T *p) : m_p(p) {
    if (m_p) m_p->AddRef();
  }
  RefPtr(const RefPtr &o) : RefPtr(o.m_p) {}
  RefPtr(RefPtr &&o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
  ~RefPtr() {
    if (m_p) m_p->Release();
  }
  RefPtr &operator=(RefPtr o) noexcept {
    std::swap(m_p, o.m_p);
    return *this;
  }
  static RefPtr Adopt(T *p) {
    RefPtr r;
    r.m_p = p;
    return r;
  }
  // For out-parameters of the Create... calls: releases what is held and
  // returns the slot to receive a new reference.
  T **Receive() {
    *this = RefPtr();
    return &m_p;
  }
  T *get() const { return m_p; }
  T *operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  T *m_p = nullptr;
};

}  // namespace SOUI
