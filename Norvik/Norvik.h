// Norvik's start-up and shutdown: wWinMain builds the kit's application
// with the program's resources and translator (every message box is then
// the program's), loads the start-up configuration, sets up logging, loads
// the installation settings, starts the REST service and opens the local
// database, registers the widget classes, creates the notify centre with
// the sessions' events, the indicator configuration and the quote and trade
// sessions (unconnected), runs the update check, the start-up screen and,
// when that ends with 1, the main window's message loop; then it tears
// everything down again in a fixed order.
//
// Progress lines (INFO, in the log folder of the start-up configuration):
// "运行开始", "进入登录界面", "退出登录界面", "进入主界面", "退出主界面",
// "运行结束".
//
// Exit code: the main window's message-loop result when it ran, else 0;
// kExitStartFailed when the program could not start (the start-up
// configuration, the installation settings, the REST service or the
// database), after a message box that names what failed and, but for the
// start-up configuration, a log line; kExitStartFailed too when a window
// the run needs (the update dialog, the start-up screen, the main window)
// cannot be made on the display, named on standard error and in the log.
//
// UI thread: the process's first thread runs all of it. The program's
// entry (LinuxMain.cpp) calls it once; tests call it with a program folder
// of their own (OverrideProgramFilePath) and the off-screen back-end.
#pragma once

#include <windows.h>

inline constexpr int kExitStartFailed = 1;

// Only `instance` and `commandLine` (the arguments after the program's
// path, handed whole to the command-line overrides) are used; the main
// window is always shown normally.
int wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
