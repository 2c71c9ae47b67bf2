// fontconfig keeps its caches for the life of the process; the leak checker
// of the sanitizer build should not report them.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
