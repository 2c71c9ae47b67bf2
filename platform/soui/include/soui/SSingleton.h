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
  SSingleton() {
    assert(ms_Singleton == nullptr && "one instance at a time");
    // Kept as the base: the T is not built yet, so the cast to T waits
    // until the instance is asked for.
    ms_Singleton = this;
  }
  SSingleton(const SSingleton &) = delete;
  SSingleton &operator=(const SSingleton &) = delete;
  ~SSingleton() { ms_Singleton = nullptr; }

  // The instance; there must be one.
  static T &getSingleton() {
    SSingleton *instance = ms_Singleton.load();
    assert(instance != nullptr);
    return *static_cast<T *>(instance);
  }
  // The instance, or null when there is none.
  static T *getSingletonPtr() { return static_cast<T *>(ms_Singleton.load()); }

 private:
  static inline std::atomic<SSingleton *> ms_Singleton{nullptr};
};

}  // namespace SOUI
