// The program's entry on Linux: the crash handler from static
// initialisation on, a clear stop without an X display, and wWinMain with
// the arguments joined into the command-line text it expects.
#include "Norvik.h"

#include "Utils/CommandLineText.h"
#include "Utils/CrashHandler.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Catches the fatal signals of every thread before main runs and reports a
// dump that cannot be written.
CCrashHandler g_crashHandler(1);

// The windows need an X server; without one nothing could be shown, not
// even a message box, so the reason goes to standard error.
bool HasDisplay() {
  const char *name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    std::fprintf(stderr, "Norvik: no X display: DISPLAY is not set (scripts/run starts Xvfb when there is none)\n");
    return false;
  }
  Display *display = XOpenDisplay(name);
  if (display == nullptr) {
    std::fprintf(stderr, "Norvik: cannot open the X display \"%s\"\n", name);
    return false;
  }
  XCloseDisplay(display);
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (!HasDisplay()) return kExitStartFailed;
  std::wstring commandLine = CommandLineText(argc, argv);
  return wWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}
