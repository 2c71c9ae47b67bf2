// Norvik's layouts and widget classes as the program builds them: the
// catalogue lists the program's 51 layouts and 16 menus in their order,
// every layout present builds without markup the kit cannot use, and each
// registered element name creates its class. A layout still commented out
// in the catalogue (its window not built yet) is skipped.
#include "Utils/Encoding.h"
#include "catalogue_entries.h"
#include "chart/IdxConfig.h"
#include "norvik_ui_fixture.h"
#include "soui/SLayoutFaults.h"
#include "soui/SNotifyCenter.h"
#include "soui/SWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// The program's layouts in catalogue order, with whether each is a window
// of its own (root "SOUI") or is included into another (root "include").
struct LayoutRow {
  const char *name;
  bool window;
};

const LayoutRow kLayouts[] = {
    {"XML_LOGINWND", true},
    {"XML_UPDATE", true},
    {"XML_MAINWND", true},
    {"XML_SUBORDERWND", true},
    {"XML_TIPSWND", true},
    {"XML_PALWND", true},
    {"XML_MESSAGEBOX", true},
    {"XML_CHGPWD", true},
    {"XML_CURRWD", true},
    {"XML_HOTKEYWND", true},
    {"XML_PLTIPSWND", true},
    {"XML_TRANSLOGINWND", true},
    {"XML_ORDERUPDATEWND", true},
    {"XML_PACTWND", true},
    {"XML_ABOUTWND", true},
    {"XML_DRAWWND", true},
    {"XML_DRAWORDERWND", true},
    {"XML_LINEATTWND", true},
    {"XML_DRAWORDERATTWND", true},
    {"XML_DRAWORDERCONFIRMWND", true},
    {"XML_TJDMWND", true},
    {"XML_ANYDAYWND", true},
    {"XML_ANYMINWND", true},
    {"XML_IDXMWND", true},
    {"XML_ACCOUNTWND", true},
    {"XML_ORDERWND", true},
    {"LAYOUT_CHART", false},
    {"LAYOUT_OPERATION", false},
    {"LAYOUT_OPERATION_TRANSACTION", false},
    {"LAYOUT_OPERATION_DELEGATE", false},
    {"LAYOUT_OPERATION_DEAL", false},
    {"LAYOUT_OPERATION_HOLD", false},
    {"LAYOUT_OPERATION_TJD", false},
    {"LAYOUT_OPERATION_SEARCH", false},
    {"LAYOUT_OPERATION_JYSETTING", false},
    {"LAYOUT_ORDER_QUICK", false},
    {"LAYOUT_ORDER_THREE", false},
    {"LAYOUT_ORDER_TRADITION", false},
    {"LAYOUT_ORDER_TJD", false},
    {"LAYOUT_QUOTE_VIEW", false},
    {"LAYOUT_COMMODITY_LIST_VIEW", false},
    {"LAYOUT_CHART_VIEW", false},
    {"CHART_INFO_VIEW", false},
    {"CHART_FS_VIEW", false},
    {"CHART_FS_LIST", false},
    {"CHART_KL_VIEW", false},
    {"CHART_KL_LIST", false},
    {"NEW_SPLIT_WIN", false},
    {"PAGE_ORDER_POSITION", false},
    {"PAGE_ORDER_ORDER", false},
    {"PAGE_ORDER_TRADE", false},
};

const char *const kMenuNames[] = {"menu_sys",         "menu_lv",       "menu_kllv",         "menu_fslv",
                                  "menu_splitscreen", "menu_pos",      "menu_pl",           "menu_tray",
                                  "menu_klindex",     "menu_volindex", "menu_newsplit_set", "menu_order",
                                  "menu_help",        "menu_chart",    "menu_line",         "menu_fund"};

SStringW WideOf(const std::string &utf8) { return SStringW(Utf8ToWide(utf8)); }

TEST(NorvikCatalogueTest, ListsEveryLayoutAndMenuInItsPlace) {
  const std::vector<CatalogueEntry> layouts = CatalogueEntries("LAYOUT");
  ASSERT_EQ(layouts.size(), std::size(kLayouts));
  for (size_t i = 0; i < layouts.size(); ++i) EXPECT_EQ(layouts[i].name, kLayouts[i].name) << i;
  const std::vector<CatalogueEntry> menus = CatalogueEntries("SMENUEX");
  ASSERT_EQ(menus.size(), std::size(kMenuNames));
  for (size_t i = 0; i < menus.size(); ++i) {
    EXPECT_EQ(menus[i].name, kMenuNames[i]) << i;
    EXPECT_TRUE(menus[i].present) << kMenuNames[i];
  }
}

class NorvikLayoutsTest : public NorvikUiFixture {
 protected:
  // Builds the layout the way its window or its including layout does and
  // returns what the kit could not use, one line a piece.
  std::vector<std::string> Build(const LayoutRow &layout) {
    std::vector<std::string> faults;
    SetLayoutFaultHook([&](const SStringW &element, const SStringW &attribute, const SStringW &value) {
      // The web view needs its engine, which Linux has not.
      if (element == L"wkeWebkit" && attribute.IsEmpty()) return;
      // The K-line chart's layout values that its code relies on name two
      // attributes this kit has no use for: the split window's "wantTab"
      // (the bar list inside reads its own) and the panes' render cache.
      if ((element == L"klviewwnd" && attribute == L"wantTab") || (element == L"pane" && attribute == L"cache")) return;
      faults.push_back(WideToUtf8(element.c_str()) +
                       (attribute.IsEmpty() ? ": no such element"
                                            : " " + WideToUtf8(attribute.c_str()) + "=\"" + WideToUtf8(value.c_str()) + "\""));
    });
    const SStringW path = WideOf(std::string("LAYOUT:") + layout.name);
    pugi::xml_document doc;
    EXPECT_TRUE(m_app->LoadXmlDocment(doc, path));
    EXPECT_STREQ(doc.document_element().name(), layout.window ? "SOUI" : "include");
    if (layout.window) {
      SHostWnd host(path);
      EXPECT_NE(host.Create(nullptr), nullptr);
      host.DestroyWindow();
    } else {
      SHostWnd host;
      EXPECT_NE(host.Create(nullptr, 0, 0, 800, 600), nullptr);
      host.CreateChildren((L"<include src=\"" + path + L"\"/>").c_str());
      host.DestroyWindow();
    }
    SetLayoutFaultHook(nullptr);
    return faults;
  }

  // What start-up makes before the first window: the charts subscribe to
  // the notify centre and read the indicator parameters as they are built.
  SNotifyCenter m_center;
  CIdxConfig m_indicators;
};

TEST_F(NorvikLayoutsTest, EveryLayoutBuildsWithOnlyMarkupTheKitUses) {
  int built = 0;
  for (const CatalogueEntry &entry : CatalogueEntries("LAYOUT")) {
    if (!entry.present) continue;
    const LayoutRow *row = nullptr;
    for (const LayoutRow &layout : kLayouts)
      if (entry.name == layout.name) row = &layout;
    ASSERT_NE(row, nullptr) << entry.name;
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(Build(*row), std::vector<std::string>{});
    ++built;
  }
  EXPECT_GE(built, 50);
}

// Each registered element name creates its class, which the registry knows
// with its kit base; the web view has no engine on Linux and so no factory.
TEST_F(NorvikLayoutsTest, EachWidgetElementCreatesItsClass) {
  const std::pair<const wchar_t *, const wchar_t *> kClasses[] = {
      {L"shellnotifyicon", L"window"},   {L"radio2", L"radio"},
      {L"group2", L"group"},             {L"fsview", L"window"},
      {L"fsvolview", L"window"},         {L"fsdrawview", L"window"},
      {L"fsviewwnd", L"splitrow"},       {L"klinectl", L"window"},
      {L"kassistview", L"window"},       {L"kldrawview", L"window"},
      {L"klview", L"div"},               {L"klviewwnd", L"splitrow"},
      {L"comboview2", L"comboview"},     {L"freeMoveWindow", L"window"},
      {L"combobox2", L"combobox"},       {L"mclistview2", L"mclistview"},
      {L"quotesmclistview", L"mclistview"}, {L"switch", L"window"},
      {L"spinex", L"window"},            {L"charview", L"window"},
      {L"charviewinfo", L"scrollview"},  {L"quoteview", L"window"},
      {L"qtext", L"text"},               {L"chartviewsplit", L"splitcol"},
      {L"newSplitWnd", L"window"},       {L"edit2", L"edit"},
      {L"dateTimePicker2", L"dateTimePicker"}, {L"linelist", L"scrollview"},
      {L"linebox", L"combobase"},        {L"posline", L"window"},
      {L"floatline", L"window"},         {L"floatprofittext", L"text"},
      {L"progressRing", L"progress"},    {L"qxline", L"window"},
  };
  for (const auto &[element, base] : kClasses) {
    SCOPED_TRACE(WideToUtf8(element));
    ASSERT_TRUE(m_app->HasFactory(element));
    EXPECT_STREQ(m_app->BaseClassNameOf(element), base);
    SWindow *made = m_app->CreateWindowByName(element);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetObjectClass(), element);
    EXPECT_EQ(made->GetObjectType(), Window);
    made->Release();
  }
  EXPECT_FALSE(m_app->HasFactory(L"wkeWebkit"));
}

}  // namespace
