/*
 * Joins the arguments' raw bytes first, then widens the finished text once.
 */
#include "Utils/CommandLineText.h"

#include "Utils/Encoding.h"

std::wstring CommandLineText(int argc, char **argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return Utf8ToWide(text);
}
