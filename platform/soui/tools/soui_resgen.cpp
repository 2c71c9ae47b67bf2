// Build-time generator of a program's compiled-in resources and, optionally,
// of its named-id table.
//
//   soui_resgen CATALOGUE OUT.cpp [SYMBOL OUT.h]
//
// The catalogue lists one resource a line, "TYPE:NAME relative/path" (path
// relative to the catalogue's folder); blank lines and lines starting with
// '#' are skipped. OUT.cpp holds every file as bytes and registers them with
// SOUI::SResStore. With SYMBOL, OUT.cpp also defines the named-id table
// `const SOUI::TNAMEDVALUE<int> SYMBOL[]` and `const int SYMBOL_COUNT`, and
// OUT.h declares them.
//
// The named-id rule: the first record is "_name_start" with 65535. Then the
// LAYOUT resources in catalogue order, then the SMENUEX resources in
// catalogue order, each file in document order (comments skipped, the root
// element of a window layout ("SOUI") skipped, empty names skipped): the
// first time a name is met it takes the next number from 65536 up, unless its
// element carries a numeric id attribute, which the name takes instead
// without advancing the counter. A dialog command id (IDOK 1 to IDNO 7) is
// no such id: it says what the button does in its dialog (Enter clicks the
// one with IDOK, Esc the one with IDCANCEL), many names carry the same, and
// an element found by its name elsewhere must not turn into that command;
// the element keeps it and its name is numbered as one without an id. The
// table is sorted by name in ascending order of character codes.
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Resource {
  std::string type;
  std::string name;
  std::filesystem::path file;
};

[[noreturn]] void Fail(const std::string &message) {
  std::cerr << "soui_resgen: " << message << "\n";
  std::exit(1);
}

std::string Upper(std::string s) {
  for (char &c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::vector<Resource> ReadCatalogue(const std::filesystem::path &catalogue) {
  std::ifstream in(catalogue);
  if (!in) Fail("cannot read " + catalogue.string());
  std::vector<Resource> resources;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream fields(line);
    std::string path, file;
    if (!(fields >> path) || path[0] == '#') continue;
    if (!(fields >> file)) Fail(catalogue.string() + ":" + std::to_string(lineNo) + ": no file for " + path);
    const auto colon = path.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == path.size())
      Fail(catalogue.string() + ":" + std::to_string(lineNo) + ": not TYPE:NAME: " + path);
    resources.push_back({path.substr(0, colon), path.substr(colon + 1), catalogue.parent_path() / file});
  }
  return resources;
}

std::string ReadFile(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Decodes UTF-8 into code points for a wide literal.
std::u32string Decode(const std::string &s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string WideLiteral(const std::string &utf8) {
  std::string out = "L\"";
  for (char32_t cp : Decode(utf8)) {
    if (cp >= 0x20 && cp < 0x7F && cp != '"' && cp != '\\') {
      out += static_cast<char>(cp);
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\U%08X", static_cast<unsigned>(cp));
      out += buf;
    }
  }
  return out + "\"";
}

// IDOK to IDNO of win32/winuser.h.
constexpr int kFirstCommandId = 1, kLastCommandId = 7;

bool ParseNumericId(const char *text, int *id) {
  if (text == nullptr || *text == 0) return false;
  char *end = nullptr;
  const long value = std::strtol(text, &end, 0);
  if (*end != 0) return false;
  *id = static_cast<int>(value);
  return true;
}

struct NamedIds {
  std::vector<std::pair<std::string, int>> records;
  std::map<std::string, int> seen;
  int next = 65536;

  void Walk(const pugi::xml_node &node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      Visit(child);
      Walk(child);
    }
  }
  void Visit(const pugi::xml_node &element) {
    const std::string name = element.attribute("name").as_string();
    if (name.empty() || seen.count(name)) return;
    int id = 0;
    if (!ParseNumericId(element.attribute("id").as_string(nullptr), &id) ||
        (id >= kFirstCommandId && id <= kLastCommandId))
      id = next++;
    seen[name] = id;
    records.emplace_back(name, id);
  }
};

NamedIds BuildNamedIds(const std::vector<Resource> &resources) {
  NamedIds ids;
  ids.seen["_name_start"] = 65535;
  ids.records.emplace_back("_name_start", 65535);
  for (const char *group : {"LAYOUT", "SMENUEX"}) {
    for (const Resource &r : resources) {
      if (Upper(r.type) != group) continue;
      pugi::xml_document doc;
      const pugi::xml_parse_result parsed = doc.load_file(r.file.c_str());
      if (!parsed) Fail(r.file.string() + ": " + parsed.description());
      pugi::xml_node root = doc.document_element();
      // The root of a window layout is the host itself, not a control.
      if (std::string(root.name()) != "SOUI") ids.Visit(root);
      ids.Walk(root);
    }
  }
  std::sort(ids.records.begin(), ids.records.end());
  for (const auto &[name, id] : ids.records)
    if (Decode(name).size() > 51) Fail("control name longer than 51 characters: " + name);
  return ids;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3 && argc != 5) Fail("usage: soui_resgen CATALOGUE OUT.cpp [SYMBOL OUT.h]");
  const std::vector<Resource> resources = ReadCatalogue(argv[1]);

  std::ostringstream cpp;
  cpp << "// Generated by soui_resgen from " << std::filesystem::path(argv[1]).filename().string()
      << "; do not edit.\n#include \"soui/SResProvider.h\"\n";
  if (argc == 5) cpp << "#include \"" << std::filesystem::path(argv[4]).filename().string() << "\"\n";
  cpp << "\nnamespace {\n\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    const std::string bytes = ReadFile(resources[i].file);
    cpp << "const unsigned char kRes" << i << "[] = {";
    for (size_t k = 0; k < bytes.size(); ++k) {
      if (k % 24 == 0) cpp << "\n ";
      cpp << ' ' << static_cast<unsigned>(static_cast<unsigned char>(bytes[k])) << ',';
    }
    cpp << "\n  0};\n";
  }
  cpp << "\nconst SOUI::SResEntry kEntries[] = {\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    cpp << "  {" << WideLiteral(resources[i].type) << ", " << WideLiteral(resources[i].name) << ", kRes" << i
        << ", sizeof(kRes" << i << ") - 1},\n";
  }
  if (resources.empty()) cpp << "  {L\"\", L\"\", nullptr, 0},\n";
  cpp << "};\n\nconst bool kRegistered = (SOUI::SResStore::Register(kEntries, " << resources.size()
      << "), true);\n\n}  // namespace\n";

  if (argc == 5) {
    const std::string symbol = argv[3];
    const NamedIds ids = BuildNamedIds(resources);
    cpp << "\nconst SOUI::TNAMEDVALUE<int> " << symbol << "[] = {\n";
    for (const auto &[name, id] : ids.records) cpp << "  {" << WideLiteral(name) << ", " << id << "},\n";
    cpp << "};\nconst int " << symbol << "_COUNT = " << ids.records.size() << ";\n";

    std::ofstream header(argv[4]);
    header << "// Generated by soui_resgen; do not edit.\n#pragma once\n\n#include \"soui/SNamedValue.h\"\n\n"
           << "// The named-id table, sorted by name.\nextern const SOUI::TNAMEDVALUE<int> " << symbol << "[];\n"
           << "extern const int " << symbol << "_COUNT;\n";
    if (!header) Fail(std::string("cannot write ") + argv[4]);
  }
  std::ofstream out(argv[2]);
  out << cpp.str();
  if (!out) Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
