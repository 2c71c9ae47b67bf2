// The lines of Norvik's resource catalogue (Norvik/res/catalogue.txt) of
// one resource type, in their order.
#pragma once

#include <fstream>
#include <regex>
#include <string>
#include <vector>

// A catalogue line of `type`: its name and whether it is in use (a line
// commented out names a window still to come).
struct CatalogueEntry {
  std::string name;
  bool present;
};

inline std::vector<CatalogueEntry> CatalogueEntries(const std::string &type) {
  std::ifstream in(NORVIK_RES_DIR "/catalogue.txt");
  const std::regex entry("^(# )?" + type + R"(:(\S+)\s+\S+\s*$)");
  std::vector<CatalogueEntry> found;
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, m, entry)) found.push_back({m[2], !m[1].matched});
  return found;
}
