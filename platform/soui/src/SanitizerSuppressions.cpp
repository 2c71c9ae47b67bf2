// fontconfig keeps its caches for the life of the process, and Pango loads
// it on a thread of its own with locks the thread checker cannot see; the
// sanitizer builds should not report either. glibc guards its time-zone
// state, which glog's time stamps read on every thread, with a lock of its
// own that the thread checker cannot see either.
//
// Cairo shares caches between the threads that draw (a test's in-process
// peer draws a captcha while the windows paint) behind atomic operations
// the thread checker cannot see, since the library is not instrumented: a
// race is not reported where libcairo makes one of the accesses. Races
// between accesses of our own code stay reported. (Ignoring the library's
// checked calls instead, called_from_lib, hides its locks too, and then
// Pango's unlock of a lock cairo took is reported.)
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char *__tsan_default_suppressions() {
  return "race:libfontconfig.so\nrace:tzset_internal\nrace:libcairo.so\n";
}
