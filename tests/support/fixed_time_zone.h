// Holds the process's time zone (TZ) at a given value while it lives, so
// that local times read from texts are the same on every machine; the
// zone the process had, or none, comes back afterwards. Not for tests that
// run threads reading local times meanwhile.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

class FixedTimeZone {
 public:
  explicit FixedTimeZone(const char *zone) {
    const char *previous = std::getenv("TZ");
    m_hadZone = previous != nullptr;
    if (m_hadZone) m_previous = previous;
    Set(zone);
  }
  ~FixedTimeZone() {
    if (m_hadZone)
      setenv("TZ", m_previous.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  FixedTimeZone(const FixedTimeZone &) = delete;
  FixedTimeZone &operator=(const FixedTimeZone &) = delete;

  // Moves to another zone until the end.
  static void Set(const char *zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  bool m_hadZone = false;
  std::string m_previous;
};
