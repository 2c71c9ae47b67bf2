// Norvik's resource catalogue as the program sees it after start-up's
// hand-over: every resource the windows name resolves, the value tables and
// style classes read, the translator translates, every menu loads with its
// ids, and the widget classes are registered.
#include "Utils/Encoding.h"
#include "norvik_ui_fixture.h"
#include "soui/SWindow.h"
#include "soui/controls/SMenuEx.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// pugixml attributes and the lines of the resource list are narrow UTF-8, while the kit's lookups
// take wide strings, so such text passes through here first.
SStringW Wide(const std::string &utf8) { return SStringW(Utf8ToWide(utf8)); }

class NorvikResourcesTest : public NorvikUiFixture {};

// Each line of the list holds a kind, a name and, for "tr", a source text. The kind picks which
// lookup must succeed. The checks are mostly EXPECTs, so one run reports all the names that fail
// to resolve.
TEST_F(NorvikResourcesTest, EveryResourceTheWindowsNameResolves) {
  std::ifstream list(NORVIK_NAMED_RESOURCES);
  ASSERT_TRUE(list) << NORVIK_NAMED_RESOURCES;
  SUiDef &def = m_app->GetUiDef();
  std::string line;
  int checked = 0;
  while (std::getline(list, line)) {
    // Blank lines and '#' comments are skipped before the counter, so they cannot help reach the
    // minimum at the end.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string kind, name, text;
    // Extraction stops at white space, so no field can contain a blank. A line with two fields
    // leaves the text empty, which only the "tr" branch would use.
    fields >> kind >> name >> text;
    const SStringW wname = Wide(name);
    SCOPED_TRACE(line);
    ++checked;
    if (kind == "path") {
      // A path such as "LAYOUT:name" is split into type and name, and its raw bytes are fetched.
      // The content is not parsed here.
      SStringW type, res;
      ASSERT_TRUE(ParseResPath(wname, &type, &res));
      std::vector<char> bytes;
      EXPECT_TRUE(m_app->GetRawBuffer(type, res, &bytes));
    } else if (kind == "skin") {
      EXPECT_NE(def.GetSkin(wname), nullptr);
    } else if (kind == "class") {
      EXPECT_TRUE(def.GetStyle(wname));
    } else if (kind == "string") {
      SStringW value;
      EXPECT_TRUE(def.GetString(wname, &value));
    } else if (kind == "color") {
      COLORREF cr = 0;
      EXPECT_TRUE(def.GetColor(wname, &cr));
    } else if (kind == "tr") {
      // The name is the translation context. An unknown text comes back unchanged, as "ok" does
      // for an empty context further down, so a different result proves an entry was found. An
      // entry translated to its own source text would therefore fail.
      EXPECT_NE(m_app->tr(Wide(text), wname), Wide(text));
    } else {
      // A misspelt kind fails instead of being passed over, and the trace shows the whole line.
      ADD_FAILURE() << "unknown kind";
    }
  }
  // A lower bound, so names can be added freely, while an empty or cut-off list cannot pass by
  // checking nothing.
  EXPECT_GT(checked, 350);
}

TEST_F(NorvikResourcesTest, ValueTablesAndDefaultFontHoldTheirValues) {
  SUiDef &def = m_app->GetUiDef();
  EXPECT_EQ(def.GetDefFontDesc().face, L"微软雅黑");
  EXPECT_EQ(def.GetDefFontDesc().size, 14);
  EXPECT_EQ(def.ResolveString(L"@string/title"), L"澜岳");
  EXPECT_EQ(def.ResolveString(L"@string/ver"), L"1.0");
  const std::map<std::wstring, COLORREF> colors = {{L"red", RGBA(255, 0, 0, 255)},     {L"green", RGBA(0, 255, 0, 255)},
                                                   {L"blue", RGBA(0, 0, 255, 255)},    {L"white", RGBA(255, 255, 255, 255)},
                                                   {L"gray", RGBA(0x80, 0x80, 0x80, 255)}};
  for (const auto &[name, expected] : colors) {
    // Reset for each name, so a failed lookup cannot pass by keeping the colour of the one before.
    COLORREF cr = 0;
    EXPECT_TRUE(def.ParseColorValue(SStringW(L"@color/") + name.c_str(), &cr)) << name;
    EXPECT_EQ(cr, expected) << name;
  }
}

// Every attribute of every style class is one the kit's windows read.
TEST_F(NorvikResourcesTest, EveryStyleClassAttributeIsUnderstood) {
  pugi::xml_document doc;
  ASSERT_TRUE(m_app->LoadXmlDocment(doc, L"UIDEF:XML_INIT"));
  int classes = 0;
  for (pugi::xml_node cls : doc.document_element().child("style").children("class")) {
    ++classes;
    // A new window for each class keeps one class's attributes from lingering while the next is
    // tried. A plain "text" window stands in for whatever windows use the class.
    SWindow *wnd = m_app->CreateWindowByName(L"text");
    for (pugi::xml_attribute attr : cls.attributes()) {
      // The name is the key by which windows refer to the class, not an attribute to apply.
      if (std::string(attr.name()) == "name") continue;
      EXPECT_EQ(wnd->SetAttribute(Wide(attr.name()), Wide(attr.value()), TRUE), S_OK)
          << cls.attribute("name").value() << " " << attr.name() << "=" << attr.value();
    }
    wnd->Release();
  }
  EXPECT_EQ(classes, 25);  // the seventeen fixed ones and the palette's eight
  // A class reaches the window that names it.
  SWindow *quote = m_app->CreateWindowByName(L"text");
  quote->SetAttribute(L"class", L"cls_quote_header", TRUE);
  // The mask drops the top byte, which holds alpha, so only the colour channels are compared: cyan
  // passes whatever its opacity.
  EXPECT_EQ(quote->GetTextColor() & 0x00FFFFFF, RGBA(0x00, 0xFF, 0xFF, 0) & 0x00FFFFFF);
  quote->Release();
}

TEST_F(NorvikResourcesTest, ChineseTranslatesTheMessageBoxAndJapaneseIsShipped) {
  EXPECT_EQ(m_app->tr(L"ok", L"messagebox"), L"确定");
  EXPECT_EQ(m_app->tr(L"cancel", L"messagebox"), L"取消");
  EXPECT_EQ(m_app->tr(L"retry", L"messagebox"), L"重试");
  EXPECT_EQ(m_app->tr(L"ok", L""), L"ok");  // only the messagebox context knows it

  // Japanese goes into a manager of its own, so the application keeps the Chinese one that SetUp
  // installed.
  ITranslatorMgr *japanese = nullptr;
  ASSERT_TRUE(CreateTranslatorMgr(&japanese));
  ASSERT_TRUE(InstallLanguage(japanese, L"lang_jp"));
  EXPECT_EQ(japanese->tr(L"ok", L"messagebox"), L"確定");
  EXPECT_EQ(japanese->tr(L"cancel", L"messagebox"), L"キャンセル");
  EXPECT_EQ(japanese->tr(L"retry", L"messagebox"), L"リトライ");
  japanese->Release();
}

// The ids a choice returns, menu by menu; sub-menu parents return none.
struct MenuCase {
  const wchar_t *path;
  // True for menus loaded through SMenu, whose entries are "item" elements; false for SMenuEx with
  // "menuItem" elements.
  bool classic;
  // Separators and sub-menu parents are left out. Order does not matter to the tests, but the
  // length does, so adding or removing an entry in the menu means changing this list too.
  std::vector<int> leaves;
};

const MenuCase kMenus[] = {
    {L"SMENUEX:menu_sys", false, {100, 101, 102, 103, 104, 105, 106}},
    {L"SMENUEX:menu_lv", false, {100, 101, 105, 102, 103, 104}},
    {L"SMENUEX:menu_kllv", false, {100, 101, 102, 103, 104, 105, 107, 108, 109, 110, 111, 112, 113, 114, 115, 120, 121, 122, 123}},
    {L"SMENUEX:menu_fslv", false, {100, 101, 102, 105, 103, 104, 106, 107, 108, 109}},
    {L"SMENUEX:menu_splitscreen", true, {1, 2, 3, 4, 5}},
    {L"SMENUEX:menu_pos", false, {100, 101, 102}},
    {L"SMENUEX:menu_pl", false, {100, 101}},
    {L"SMENUEX:menu_tray", true, {1, 2, 3, 41, 42, 43, 44, 5, 6}},
    {L"SMENUEX:menu_klindex", false, {100, 101, 102, 103, 104}},
    {L"SMENUEX:menu_volindex", false, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111}},
    {L"SMENUEX:menu_newsplit_set", false, {1001, 1002, 1003, 200}},
    {L"SMENUEX:menu_order", false, {100}},
    {L"SMENUEX:menu_help", false, {100, 101}},
    {L"SMENUEX:menu_chart",
     false,
     {100,  200,  201,  301,  302,  303,  304,  1211, 1212, 1213, 1214, 1215, 1221, 1222, 1223, 1231, 1232,
      1233, 1234, 1235, 1236, 1237, 1238, 1400, 400,  500,  600,  701,  702,  703,  704,  705,  706,  707,
      708,  709,  710,  711,  712,  713,  714,  1300, 800,  900,  1000, 1100}},
    {L"SMENUEX:menu_line", false, {100, 101, 102}},
    {L"SMENUEX:menu_fund", false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
};

// Counts the entries a user can choose, going down through sub-menus. Two plain items, a separator
// and a sub-menu of three give 2 + 3 = 5: the separator and the parent add nothing.
int CountLeaves(const SMenuEx &menu) {
  int n = 0;
  for (int i = 0; i < menu.GetItemCount(); ++i) {
    SMenuExItem *item = menu.GetItemAt(i);
    if (item->IsSeparator()) continue;
    n += item->GetSubMenu() ? CountLeaves(*item->GetSubMenu()) : 1;
  }
  return n;
}

TEST_F(NorvikResourcesTest, EveryMenuLoadsWithItsIds) {
  for (const MenuCase &c : kMenus) {
    std::unique_ptr<SMenuEx> menu(c.classic ? new SMenu() : new SMenuEx());
    // The cast is valid because the same flag made the object an SMenu one line earlier.
    const BOOL loaded = c.classic ? static_cast<SMenu *>(menu.get())->LoadMenu(c.path) : menu->LoadMenu(c.path);
    ASSERT_TRUE(loaded) << SStringW(c.path).c_str();
    for (int id : c.leaves) EXPECT_NE(menu->GetMenuItem(id), nullptr) << SStringW(c.path).c_str() << " " << id;
    // The ids above show that nothing is missing. The equal count shows that nothing is extra,
    // since an unlisted or repeated entry in the menu would raise it.
    EXPECT_EQ(CountLeaves(*menu), static_cast<int>(c.leaves.size())) << SStringW(c.path).c_str();
  }
}

// The root's look attributes, each item's attributes, and each element
// inside an item with its attributes, are ones the kit reads.
TEST_F(NorvikResourcesTest, MenusUseOnlyElementsAndAttributesTheKitKnows) {
  for (const MenuCase &c : kMenus) {
    pugi::xml_document doc;
    // The XML is read directly instead of through LoadMenu, so the result of each single
    // SetAttribute call can be checked.
    ASSERT_TRUE(m_app->LoadXmlDocment(doc, c.path));
    SMenuExRoot root;
    for (pugi::xml_attribute attr : doc.document_element().attributes())
      EXPECT_EQ(root.ApplyAttribute(Wide(attr.name()), Wide(attr.value()), TRUE), S_OK)
          << SStringW(c.path).c_str() << ": <" << doc.document_element().name() << " " << attr.name() << "=\""
          << attr.value() << "\">";
    const char *itemTag = c.classic ? "item" : "menuItem";
    // A work list takes the place of recursion. It starts with the root element, and each checked
    // element is added so that its own children are visited later, at any depth.
    std::vector<pugi::xml_node> pending = {doc.document_element()};
    while (!pending.empty()) {
      pugi::xml_node parent = pending.back();
      pending.pop_back();
      for (pugi::xml_node node : parent.children()) {
        // Text and comments are nodes too, but have no attributes to try.
        if (node.type() != pugi::node_element) continue;
        const std::string tag = node.name();
        if (tag == "sep") continue;
        // A menu entry is made directly, while any other tag must name a window class registered
        // with the application. An unknown tag gives null and ends the test at the assertion
        // below.
        SWindow *wnd = tag == itemTag ? new SMenuExItem() : m_app->CreateWindowByName(Wide(tag));
        ASSERT_NE(wnd, nullptr) << SStringW(c.path).c_str() << ": <" << tag << ">";
        for (pugi::xml_attribute attr : node.attributes())
          EXPECT_EQ(wnd->SetAttribute(Wide(attr.name()), Wide(attr.value()), TRUE), S_OK)
              << SStringW(c.path).c_str() << ": <" << tag << " " << attr.name() << "=\"" << attr.value() << "\">";
        // The window served only to try the attributes. The node belongs to the document, so it
        // can still be queued afterwards.
        wnd->Release();
        pending.push_back(node);
      }
    }
  }
}

TEST_F(NorvikResourcesTest, RegistersTheKitsExtensionControlsButNoWebViewWithoutItsEngine) {
  // Maps each element name to the class it must be registered as derived from. Creating one and
  // reading back its class name shows that the factory makes that very control and not its base.
  const std::map<std::wstring, std::wstring> bases = {
      {L"shellnotifyicon", L"window"}, {L"radio2", L"radio"}, {L"freeMoveWindow", L"window"}, {L"switch", L"window"}};
  for (const auto &[element, base] : bases) {
    ASSERT_TRUE(m_app->HasFactory(element.c_str())) << element;
    EXPECT_EQ(std::wstring(m_app->BaseClassNameOf(element.c_str())), base) << element;
    SWindow *wnd = m_app->CreateWindowByName(element.c_str());
    ASSERT_NE(wnd, nullptr) << element;
    EXPECT_EQ(std::wstring(wnd->GetObjectClass()), element);
    wnd->Release();
  }
  EXPECT_FALSE(m_app->HasFactory(L"wkeWebkit"));
}

}  // namespace
