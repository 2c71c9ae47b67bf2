// norvik-write-config <file>: writes the start-up configuration "Config.json"
// from its JSON text on standard input (UTF-8), enciphered as the program
// reads it: the text in the system code page, sealed under the build's
// stored-data key. Exit code 1 with a message when it cannot.
#include "Utils/Encoding.h"
#include "Utils/StoredCipherText.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: norvik-write-config <Config.json> < configuration.json\n");
    return 2;
  }
  const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  std::string hexText;
  if (!WriteStoredCipherText(WideToAnsi(Utf8ToWide(text)), hexText)) {
    std::fprintf(stderr, "norvik-write-config: the configuration is too long to encipher\n");
    return 1;
  }
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  if (!(file << hexText) || !file.flush()) {
    std::fprintf(stderr, "norvik-write-config: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
