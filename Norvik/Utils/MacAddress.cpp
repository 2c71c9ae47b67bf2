/*
 * Picks the first usable network interface by reading small text files: each folder's flags decide
 * whether its address is parsed at all. A file that cannot be read gives an empty line, which
 * rules that interface out.
 */
#include "Utils/MacAddress.h"

#include <net/if.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

std::string FirstLine(const std::filesystem::path &file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// "00:1a:2b:3c:4d:5e" as "00-1a-2b-3c-4d-5e"; empty for any other text and
// for the all-zero address of interfaces without hardware.
std::string DashedAddress(const std::string &colonText) {
  unsigned bytes[6];
  char tail = 0;
  // Text after the sixth byte fills `tail` and makes the count 7, so an address of more than six
  // bytes is refused.
  if (std::sscanf(colonText.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &bytes[0], &bytes[1], &bytes[2], &bytes[3],
                  &bytes[4], &bytes[5], &tail) != 6) {
    return {};
  }
  if (std::all_of(std::begin(bytes), std::end(bytes), [](unsigned b) { return b == 0; })) return {};
  char text[18];
  std::snprintf(text, sizeof(text), "%02x-%02x-%02x-%02x-%02x-%02x", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                bytes[5]);
  return text;
}

}  // namespace

std::string FirstHardwareAddress(const std::string &netRoot) {
  std::error_code error;
  std::vector<std::filesystem::path> interfaces;
  // A root that cannot be opened gives an empty loop, not an exception.
  for (const auto &entry : std::filesystem::directory_iterator(netRoot, error)) interfaces.push_back(entry.path());
  std::sort(interfaces.begin(), interfaces.end());
  for (const std::filesystem::path &folder : interfaces) {
    const std::string flags = FirstLine(folder / "flags");
    // The flags are hex text: "0x9" has the loopback bit 0x8 set, so that interface is skipped.
    if (flags.empty() || (std::strtoul(flags.c_str(), nullptr, 16) & IFF_LOOPBACK) != 0) continue;
    const std::string address = DashedAddress(FirstLine(folder / "address"));
    if (!address.empty()) return address;
  }
  return {};
}
