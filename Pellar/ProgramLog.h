// Pellar's log: glog files named "maccount" in the folder "Log/" of the
// program folder, each file name ending with the account key and "_", so
// that the instances of several accounts keep apart. Warnings and above also
// go to standard error in colour. Every line is written at once (no
// buffering); a file holds at most 30 MB, and logging stops when the disk is
// full. Lines are written in the system code page, as the follower module's
// and Norvik's are.
#pragma once

#include <string>

// Sets the log up (once per process), creating the folder when missing, and
// writes the start line naming the account. `programFolder` ends with '/'.
void StartProgramLog(const std::wstring &programFolder, const std::wstring &account);

// Flushes and closes the log files.
void StopProgramLog();
