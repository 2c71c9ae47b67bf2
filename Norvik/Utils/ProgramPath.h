// Where the running program file lives.
#pragma once

#include <string>

// Full path of the running program file (or the
// path that OverrideProgramFilePath set); empty when it cannot be read.
std::wstring ProgramFilePath();

// The folder of ProgramFilePath with a trailing '/'; empty when unknown.
std::wstring ProgramFolder();

// Makes ProgramFilePath answer `path` instead, so that a test can put the
// program's folder in a temporary one; an empty path goes back to the real
// one. Call before anything reads the path; not guarded against threads.
void OverrideProgramFilePath(const std::wstring &path);
