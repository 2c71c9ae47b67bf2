// The named-id table generated from Norvik's catalogue: "_name_start"
// first, layouts numbered before menus in catalogue order, and a layout
// that joins the catalogue later at its place leaves every earlier name's
// id as it was.
#include "namedXmlID.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

TEST(NorvikNamedIdTest, StartsWithNameStartAndNumbersTheMenusLast) {
  ASSERT_GT(namedXmlID_COUNT, 2);
  EXPECT_STREQ(namedXmlID[0].strName, L"_name_start");
  EXPECT_EQ(namedXmlID[0].value, 65535);
  std::map<std::wstring, int> ids;
  int highest = 0;
  for (int i = 0; i < namedXmlID_COUNT; ++i) {
    if (i > 0) {
      EXPECT_LT(std::wcscmp(namedXmlID[i - 1].strName, namedXmlID[i].strName), 0) << i;
    }
    ids[namedXmlID[i].strName] = namedXmlID[i].value;
    highest = std::max(highest, namedXmlID[i].value);
  }
  // The menus' two names come last, in menu order.
  EXPECT_EQ(ids[L"show_size"], highest - 1);
  EXPECT_EQ(ids[L"menu_check_vinfo"], highest);
}

// Runs the generator over Norvik's catalogue with the given layouts put in
// (by name, from fixture files) and returns the table it writes. The layout
// named `withheld` is read as if its line were still commented out.
std::map<std::string, int> Generate(const ScratchFolder &scratch, const std::map<std::string, std::string> &layouts,
                                    const std::string &withheld = "") {
  std::ifstream in(NORVIK_RES_DIR "/catalogue.txt");
  std::ofstream out(scratch.File("catalogue.txt"));
  const std::regex entry(R"(^([^# \t]\S*)\s+(\S+)\s*$)"), layout(R"(^# (LAYOUT:(\S+))\s+\S+\s*$)");
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (!withheld.empty() && line.rfind("LAYOUT:" + withheld + " ", 0) == 0) line = "# " + line;
    if (std::regex_match(line, m, entry)) {
      out << m[1] << " " << NORVIK_RES_DIR "/" << m[2] << "\n";
    } else if (std::regex_match(line, m, layout) && layouts.count(m[2])) {
      out << m[1] << " " << NORVIK_RES_FIXTURES "/" << layouts.at(m[2]) << "\n";
    }
  }
  out.close();
  const std::string cmd = std::string(SOUI_RESGEN) + " " + scratch.File("catalogue.txt") + " " + scratch.File("out.cpp") +
                          " ids " + scratch.File("ids.h");
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream generated(scratch.File("out.cpp"));
  std::stringstream text;
  text << generated.rdbuf();
  const std::string cpp = text.str();
  std::map<std::string, int> ids;
  const std::regex record(R"re(\{L"([^"]+)", (-?\d+)\},)re");
  for (auto it = std::sregex_iterator(cpp.begin(), cpp.end(), record); it != std::sregex_iterator(); ++it)
    ids[(*it)[1]] = std::stoi((*it)[2]);
  return ids;
}

int HighestId(const std::map<std::string, int> &ids) {
  int highest = 0;
  for (const auto &[name, id] : ids) highest = std::max(highest, id);
  return highest;
}


TEST(NorvikNamedIdTest, ALayoutTakesItsPlaceWithoutRenumberingEarlierNames) {
  ScratchFolder scratch("norvik-ids");
  const std::map<std::string, int> now = Generate(scratch, {});
  EXPECT_EQ(now.at("_name_start"), 65535);
  EXPECT_EQ(now.at("lk_forget"), 65536);
  EXPECT_EQ(now.at("txt_name"), 65537);
  EXPECT_EQ(now.at("txt_error"), 65538);
  EXPECT_EQ(now.count("loginwnd"), 0u);  // a window layout's root is no control
  // The update dialog's names follow in document order.
  const char *update[] = {"txt_title",        "txt_version", "tab_update", "txt_update_info",
                          "btn_next_version", "btn_update",  "prog_ring",  "txt_update_warn"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(now.at(update[i]), 65539 + i) << update[i];
  // The menus' names follow every layout's.
  EXPECT_EQ(now.at("show_size"), HighestId(now) - 1);
  EXPECT_EQ(now.at("menu_check_vinfo"), HighestId(now));

  // A layout joins at its place with two new names: the names before it
  // keep their ids, its names follow them, every later name moves up by
  // two, and the menus stay last. Every window's line is in the catalogue
  // now, so one in the middle (the conditional-order dialog's) is withheld
  // and a layout of two names joins in its place.
  const std::string joining = "XML_TJDMWND";
  const std::map<std::string, int> before = Generate(scratch, {}, joining);
  const std::map<std::string, int> more = Generate(scratch, {{joining, "layout_joining.xml"}}, joining);
  const int first = more.at("joining_first");
  EXPECT_EQ(more.at("joining_second"), first + 1);
  for (const auto &[name, id] : before) EXPECT_EQ(more.at(name), id < first ? id : id + 2) << name;
  EXPECT_EQ(more.at("menu_check_vinfo"), HighestId(more));
}

}  // namespace
