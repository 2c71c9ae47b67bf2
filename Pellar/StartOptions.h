// Pellar's command line: "-main[<caller window>] -key[<instance key>]
// -account[<account key>]", the three switches in any order, each followed
// by its value in square brackets.
//
// The caller window is a decimal handle of 64 bits (a window handle holds its
// process id in the upper half). The account key names a folder and the log
// files, so it must stay one path component: a value holding '/' or '\', a
// control character, or being "." or "..", is refused like an empty one.
#pragma once

#include <windows.h>

#include <string>

// The value of `name` ("-key") in `commandLine`: the text after the first
// occurrence of the switch followed at once by '[', up to the first ']'
// after that. Empty when the switch does not occur so, or no ']' follows.
std::wstring GetSwitchText(const std::wstring &commandLine, const std::wstring &name);

struct StartOptions {
  HWND caller = nullptr;
  std::wstring key;
  std::wstring account;
};

// Reads the three values; false (the program ends with 0), with `*fault`
// saying which switch is wrong, when a switch is missing or without its
// bracketed value, "-main" is no decimal number naming a live window, or the
// key or the account is empty or the account is not a safe folder name.
bool ReadStartOptions(const std::wstring &commandLine, StartOptions *options, std::string *fault = nullptr);
