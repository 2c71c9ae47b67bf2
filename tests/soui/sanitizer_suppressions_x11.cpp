// fontconfig's caches and cairo-xlib's per-display state (kept until the
// process ends; libcairo has no symbols to name it by) are the libraries'
// own, and Pango loads fontconfig on a thread of its own with locks the
// thread checker cannot see; the sanitizer builds should not report them.
// This smoke test makes no Cairo objects of its own that could leak unseen.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libcairo.so\n"; }
extern "C" const char *__tsan_default_suppressions() { return "race:libfontconfig.so\n"; }
