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
// (by name, from fixture files) and returns the table it writes.
std::map<std::string, int> Generate(const ScratchFolder &scratch, const std::map<std::string, std::string> &layouts) {
  std::ifstream in(NORVIK_RES_DIR "/catalogue.txt");
  std::ofstream out(scratch.File("catalogue.txt"));
  const std::regex entry(R"(^([^# \t]\S*)\s+(\S+)\s*$)"), layout(R"(^# (LAYOUT:(\S+))\s+\S+\s*$)");
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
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
  const std::map<std::string, int> login = Generate(scratch, {{"XML_LOGINWND", "layout_loginwnd.xml"}});
  EXPECT_EQ(login.at("_name_start"), 65535);
  EXPECT_EQ(login.at("lk_forget"), 65536);
  EXPECT_EQ(login.at("txt_name"), 65537);
  EXPECT_EQ(login.at("txt_error"), 65538);
  EXPECT_EQ(login.count("loginwnd"), 0u);  // a window layout's root is no control
  // The menus' names follow every layout's, whichever layouts the
  // catalogue holds already.
  EXPECT_EQ(login.at("show_size"), HighestId(login) - 1);
  EXPECT_EQ(login.at("menu_check_vinfo"), HighestId(login));

  // The update dialog comes next in the order: the start-up screen's names
  // keep their ids, the dialog's follow them in document order (a name met
  // before keeps its first id), and the menus move up behind it.
  const std::map<std::string, int> both =
      Generate(scratch, {{"XML_LOGINWND", "layout_loginwnd.xml"}, {"XML_UPDATE", "layout_update.xml"}});
  for (const char *name : {"lk_forget", "txt_name", "txt_error"}) EXPECT_EQ(both.at(name), login.at(name)) << name;
  const char *update[] = {"txt_title",        "txt_version", "tab_update", "txt_update_info",
                          "btn_next_version", "btn_update",  "prog_ring",  "txt_update_warn"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(both.at(update[i]), 65539 + i) << update[i];
  EXPECT_GT(both.at("show_size"), login.at("show_size"));
  EXPECT_EQ(both.at("show_size"), HighestId(both) - 1);
  EXPECT_EQ(both.at("menu_check_vinfo"), HighestId(both));
}

}  // namespace
