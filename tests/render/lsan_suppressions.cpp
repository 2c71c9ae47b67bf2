// Fontconfig keeps its font set and pattern caches for the life of the
// process (Pango's default font map holds them and is never torn down), so
// a leak-checking build would report them at exit. They are not ours.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
