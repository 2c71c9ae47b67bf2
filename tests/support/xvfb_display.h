// A private X server for window smoke tests: Xvfb on a display number it
// picks itself (-displayfd), $DISPLAY pointing at it while it runs, and a
// client connection of the test's own to read what the server shows.
// Start() reports why it could not start; the destructor stops the server.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class XvfbDisplay {
 public:
  XvfbDisplay() = default;
  XvfbDisplay(const XvfbDisplay &) = delete;
  XvfbDisplay &operator=(const XvfbDisplay &) = delete;
  ~XvfbDisplay() {
    if (m_peer != nullptr) XCloseDisplay(m_peer);
    if (m_server > 0) {
      kill(m_server, SIGTERM);
      waitpid(m_server, nullptr, 0);
    }
    if (m_server > 0) unsetenv("DISPLAY");
  }

  // Empty when Xvfb is not installed.
  static std::string FindXvfb() {
    for (const char *dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
      const std::string path = std::string(dir) + "/Xvfb";
      if (access(path.c_str(), X_OK) == 0) return path;
    }
    return std::string();
  }

  // Starts the server (a screen of `geometry`, 800x600x24 unless given) and
  // connects; false with `error` set when it does not come up within
  // `waitMs`.
  bool Start(int waitMs, std::string *error, const char *geometry = "800x600x24") {
    const std::string xvfb = FindXvfb();
    int fds[2];
    if (xvfb.empty() || pipe(fds) != 0) return Fail(error, "Xvfb is not installed");
    m_server = fork();
    if (m_server == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", geometry,
            static_cast<char *>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&pfd, 1, waitMs) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (m_server < 0 || number.empty()) return Fail(error, "Xvfb did not start");
    const std::string display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    m_peer = XOpenDisplay(display.c_str());
    return m_peer != nullptr || Fail(error, "cannot connect to " + display);
  }

  Display *Peer() const { return m_peer; }

  // The pixel the server shows, 0xRRGGBB; -1 when the window is not viewable.
  long ScreenPixel(::Window w, int x, int y) const {
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(m_peer, w, &attrs) || attrs.map_state != IsViewable) return -1;
    XImage *image = XGetImage(m_peer, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    const long pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
  }

 private:
  static bool Fail(std::string *error, const std::string &why) {
    if (error != nullptr) *error = why;
    return false;
  }

  pid_t m_server = -1;
  Display *m_peer = nullptr;
};
