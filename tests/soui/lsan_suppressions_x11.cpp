// fontconfig's caches and cairo-xlib's per-display state (kept until the
// process ends; libcairo has no symbols to name it by) are the libraries'
// own; the sanitizer build should not report them. This smoke test makes
// no Cairo objects of its own that could leak unseen.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libcairo.so\n"; }
