// The named-id table generated from Norvik's catalogue: "_name_start"
// first, layouts numbered before menus in catalogue order, and a layout
// that joins the catalogue later at its place leaves every earlier name's
// id as it was.
#include "chart/IdxConfig.h"
#include "namedXmlID.h"
#include "norvik_ui_fixture.h"
#include "soui/SNotifyCenter.h"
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

using namespace SOUI;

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

// Every name has an id of its own, counted on from "_name_start" without a
// gap, except the drawing palette's tool buttons: they share one name and
// carry their own ids, and the name takes the first. "wke_test" sorts last.
TEST(NorvikNamedIdTest, GeneratedIdsRunWithoutAGapAndTheToolButtonsKeepTheirOwn) {
  std::map<int, std::wstring> byId;
  for (int i = 0; i < namedXmlID_COUNT; ++i) {
    EXPECT_TRUE(byId.emplace(namedXmlID[i].value, namedXmlID[i].strName).second) << namedXmlID[i].value;
    EXPECT_LE(std::wcslen(namedXmlID[i].strName), 51u);
  }
  ASSERT_EQ(byId.begin()->first, 10002);
  EXPECT_EQ(byId.begin()->second, L"draw_tool");
  byId.erase(byId.begin());
  EXPECT_EQ(byId.begin()->first, 65535);
  EXPECT_EQ(byId.rbegin()->first, 65535 + namedXmlID_COUNT - 2);
  EXPECT_STREQ(namedXmlID[namedXmlID_COUNT - 1].strName, L"wke_test");
}

// The table the program hands to the kit: its size, and the ids that code
// writes as constants or that mark where each part of the walk begins and
// ends (the start-up screen first, the update dialog next, the trade login,
// the agreement page, the quote view, its board, the K-line overlay, and
// the menus last).
TEST(NorvikNamedIdTest, HoldsEveryNameWithItsFixedId) {
  EXPECT_EQ(namedXmlID_COUNT, 791);
  std::map<std::wstring, int> ids;
  size_t longest = 0;
  for (int i = 0; i < namedXmlID_COUNT; ++i) {
    ids[namedXmlID[i].strName] = namedXmlID[i].value;
    longest = std::max(longest, std::wcslen(namedXmlID[i].strName));
  }
  const std::pair<const wchar_t *, int> kFixed[] = {
      {L"_name_start", 65535},     {L"lk_forget", 65536},       {L"txt_name", 65537},
      {L"txt_error", 65538},       {L"txt_title", 65539},       {L"txt_version", 65540},
      {L"tab_update", 65541},      {L"txt_update_info", 65542}, {L"btn_next_version", 65543},
      {L"btn_update", 65544},      {L"prog_ring", 65545},       {L"txt_update_warn", 65546},
      {L"cbx_account", 65652},     {L"edt_passwd", 65654},      {L"ck_remember", 65659},
      {L"wke_test", 65668},        {L"quote_view", 65755},      {L"mclv_quotation", 66035},
      {L"test_qxline", 66287},     {L"show_size", 66323},       {L"menu_check_vinfo", 66324},
      {L"draw_tool", 10002},
  };
  for (const auto &[name, id] : kFixed) {
    ASSERT_EQ(ids.count(name), 1u) << name;
    EXPECT_EQ(ids[name], id) << name;
  }
  EXPECT_STREQ(namedXmlID[namedXmlID_COUNT - 1].strName, L"wke_test");
  EXPECT_EQ(longest, 25u);
}

class NorvikNamedIdLayoutTest : public NorvikUiFixture {
 protected:
  int IdOf(const wchar_t *name) const { return m_app->GetNamedID().Name2Value(name); }

  SNotifyCenter m_center;   // the charts subscribe as they are built
  CIdxConfig m_indicators;  // and read the indicator parameters
};

// A layout element that carries no id of its own is found by its name's
// id; the eighteen tool buttons keep theirs although they share a name.
TEST_F(NorvikNamedIdLayoutTest, ElementsTakeTheirNamesIdsUnlessTheyCarryTheirOwn) {
  const std::pair<const wchar_t *, const wchar_t *> kFound[] = {
      {L"LAYOUT:XML_TRANSLOGINWND", L"edt_passwd"}, {L"LAYOUT:XML_TRANSLOGINWND", L"cbx_account"},
      {L"LAYOUT:XML_TRANSLOGINWND", L"ck_remember"}, {L"LAYOUT:XML_UPDATE", L"prog_ring"},
      {L"LAYOUT:XML_MAINWND", L"quote_view"},        {L"LAYOUT:XML_MAINWND", L"mclv_quotation"},
      {L"LAYOUT:XML_MAINWND", L"test_qxline"},
  };
  for (const auto &[layout, name] : kFound) {
    SHostWnd host(layout);
    ASSERT_NE(host.Create(nullptr), nullptr);
    SWindow *byName = host.FindChildByName(name);
    ASSERT_NE(byName, nullptr) << name;
    ASSERT_NE(IdOf(name), 0) << name;
    EXPECT_EQ(host.FindChildByID(IdOf(name)), byName) << name;
    host.DestroyWindow();
  }

  SHostWnd palette(L"LAYOUT:XML_DRAWWND");
  ASSERT_NE(palette.Create(nullptr), nullptr);
  for (int id = 10001; id <= 10018; ++id) {
    SWindow *button = palette.FindChildByID(id);
    ASSERT_NE(button, nullptr) << id;
    EXPECT_STREQ(button->GetName(), L"draw_tool");
  }
  EXPECT_EQ(IdOf(L"draw_tool"), 10002);
  palette.DestroyWindow();

  // A dialog's default and cancel buttons carry the command ids 1 and 2;
  // their names keep ids of their own, so a button found by such a name in
  // another layout is no default or cancel button.
  SHostWnd box(L"LAYOUT:XML_MESSAGEBOX");
  ASSERT_NE(box.Create(nullptr), nullptr);
  EXPECT_EQ(box.FindChildByID(IDOK), box.FindChildByName(L"btn_ok"));
  EXPECT_EQ(box.FindChildByID(IDCANCEL), box.FindChildByName(L"btn_cancel"));
  box.DestroyWindow();
  for (const wchar_t *name : {L"btn_ok", L"btn_cancel", L"btn_close", L"btn_sure", L"btn_update"})
    EXPECT_GT(IdOf(name), 65535) << name;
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
