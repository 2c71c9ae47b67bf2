// port::StartThread: how the program starts its threads. Each one runs its
// function with an alternate signal stack of its own, so that a thread that
// overflows its stack still reaches the crash handler (which runs on that
// stack) and leaves a dump, instead of dying at once.
#pragma once

#include <functional>
#include <thread>
#include <utility>

namespace port {

// Gives the calling thread an alternate signal stack unless it has one; the
// stack is released when the thread ends. False when none could be made.
bool EnsureAlternateSignalStack();

// std::thread(function, args...), with the stack above set up first. Throws
// std::system_error, as std::thread does, when no thread can be started.
template <class Function, class... Args>
std::thread StartThread(Function &&function, Args &&...args) {
  return std::thread(
      [](auto body, auto... arguments) {
        EnsureAlternateSignalStack();
        std::invoke(std::move(body), std::move(arguments)...);
      },
      std::forward<Function>(function), std::forward<Args>(args)...);
}

}  // namespace port
