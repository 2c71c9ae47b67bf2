// Process-wide single instances. Constructing a T registers it as the
// instance; destroying it clears the registration. getSingletonPtr never
// creates one. Construct and destroy on one thread (the UI thread); the
// pointer may be read from any thread while the instance lives.
#pragma once

#include <atomic>
#include <cassert>

namespace SOUI {

template <class T>
class SSingleton {
 public:
  // Keeps the base pointer and casts it to T only when asked: while this
  // constructor runs the T part does not exist yet, so a downcast here would
  // be undefined for a T with virtual functions.
  SSingleton() {
    assert(ms_Singleton == nullptr && "one instance at a time");
    ms_Singleton = this;
  }
  SSingleton(const SSingleton &) = delete;
  SSingleton &operator=(const SSingleton &) = delete;
  // Virtual, so that a T whose other bases keep their destructors out of
  // their virtual tables (callback interfaces) still has one.
  virtual ~SSingleton() { ms_Singleton = nullptr; }

  // The instance; there must be one.
  static T &getSingleton() {
    T *instance = getSingletonPtr();
    assert(instance != nullptr);
    return *instance;
  }
  // The instance, or null when there is none.
  static T *getSingletonPtr() { return static_cast<T *>(ms_Singleton.load()); }

 private:
  static inline std::atomic<SSingleton *> ms_Singleton{nullptr};
};

}  // namespace SOUI
