// fontconfig keeps its caches for the life of the process, and Pango loads
// it on a thread of its own with locks the thread checker cannot see; the
// sanitizer builds should not report either.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// glibc's time-zone state (mktime, localtime_r) is guarded by a lock inside
// the C library that the thread checker cannot see either.
extern "C" const char *__tsan_default_suppressions() { return "race:libfontconfig.so\nrace:tzset_internal\n"; }
