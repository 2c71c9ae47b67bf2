// A program's arguments as the command-line text wWinMain is given: the
// arguments after the program's path, joined by single blanks. The path is
// left out, so that a switch is never found in the name of the folder the
// program was installed in.
#pragma once

#include <string>

std::wstring CommandLineText(int argc, char **argv);
