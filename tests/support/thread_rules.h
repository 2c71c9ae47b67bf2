// Death tests of the UI-thread checks (win32/ui_thread.h): a call made from a
// worker thread must stop at the check.
#pragma once

#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <win32/ui_thread.h>

#include <functional>
#include <thread>

// In a child process whose main thread is the UI thread, runs `call` on a
// worker thread and expects the process to end at the check. The child is a
// fresh run of the test program rather than a fork: the caller may already
// have threads, and ThreadSanitizer refuses to start threads after forking a
// threaded process. The child sets the test's fixture up again and never
// takes it down, so its scratch folders go into one of the caller's.
inline void ExpectStopsOffUiThread(const std::function<void()> &call) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScratchTempFolder childScratch("norvik-death-test");
  EXPECT_DEATH(
      {
        win32::ClaimUiThread();
        std::thread(call).join();
      },
      "called off the UI thread");
}
