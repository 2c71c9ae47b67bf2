// fontconfig keeps its caches for the life of the process, and Pango loads
// it on a thread of its own with locks the thread checker cannot see; the
// sanitizer builds should not report either. glibc guards its time-zone
// state, which glog's time stamps read on every thread, with a lock of its
// own that the thread checker cannot see either.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char *__tsan_default_suppressions() { return "race:libfontconfig.so\nrace:tzset_internal\n"; }
