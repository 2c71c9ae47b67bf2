// The skin tables against their pictures: each picture has the size, the
// state count and the nine-patch margins its skin declares, the states of a
// skin are told apart, and the committed pictures are what the artwork
// generator draws.
#include "Utils/Encoding.h"
#include "norvik_ui_fixture.h"
#include "png_pixels.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

using namespace SOUI;

namespace {

// Decodes UTF-8, of which ASCII is a part, so names outside ASCII also convert correctly.
SStringW Ascii(const std::string &s) { return SStringW(Utf8ToWide(s)); }

class SkinTableTest : public NorvikUiFixture {
 protected:
  // The skin elements of a table resource.
  pugi::xml_document Table(const wchar_t *path) {
    pugi::xml_document doc;
    // EXPECT is used because GoogleTest's fatal assertions need a function returning void. After a
    // failure the caller gets a document without elements, and its loop runs zero times.
    EXPECT_TRUE(m_app->LoadXmlDocment(doc, path)) << SStringW(path).c_str();
    return doc;
  }
};

// Reads the margin as one number for all sides or four in the order left, top, right, bottom;
// other counts are not expected. "4" gives 4 on each side, "1,2,3,4" gives left 1 and bottom 4,
// and no attribute gives zeros.
RECT Margin(const pugi::xml_node &skin) {
  RECT m{0, 0, 0, 0};
  std::string text = skin.attribute("margin").as_string();
  if (text.empty()) return m;
  std::vector<LONG> v;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) v.push_back(std::stoi(part));
  if (v.size() == 1) return RECT{v[0], v[0], v[0], v[0]};
  return RECT{v[0], v[1], v[2], v[3]};
}

TEST_F(SkinTableTest, EveryPictureHasTheDeclaredStatesMarginsAndDistinctStates) {
  int pictures = 0;
  for (const wchar_t *table : {L"values:skin", L"XML:SYS_XML_SKIN"}) {
    pugi::xml_document doc = Table(table);
    for (pugi::xml_node skin : doc.document_element().children()) {
      const std::string src = skin.attribute("src").as_string();
      // Skins without a source have no picture to measure and stay out of the count.
      if (src.empty()) continue;
      ++pictures;
      const std::string name = skin.attribute("name").as_string(), kind = skin.name();
      SCOPED_TRACE(name);
      SStringW type, res;
      ASSERT_TRUE(ParseResPath(Ascii(src), &type, &res));
      std::vector<char> bytes;
      ASSERT_TRUE(m_app->GetRawBuffer(type, res, &bytes));
      PngPixels png;
      ASSERT_TRUE(DecodePng(bytes, &png));

      const bool scrollbar = kind == "scrollbar";
      // A scroll bar sheet is a grid of five columns with one row for each of its four states.
      // Other skins place their states side by side in a single row, and one state is assumed when
      // none are declared.
      const int states = scrollbar ? 4 : skin.attribute("states").as_int(1);
      const int columns = scrollbar ? 5 : states, rows = scrollbar ? 4 : 1;
      // Without an exact division the cell size below would be rounded down, and the later cells
      // would be cut at the wrong pixels.
      ASSERT_EQ(png.width % columns, 0);
      ASSERT_EQ(png.height % rows, 0);
      // The size of one cell, which the loaded skin must report as its own. A four-state picture
      // of 120 x 20 has cells of 30 x 20; a scroll bar sheet of 80 x 64 has cells of 16 x 16.
      const int w = png.width / columns, h = png.height / rows;
      ISkinObj *loaded = m_app->GetUiDef().GetSkin(Ascii(name));
      ASSERT_NE(loaded, nullptr);
      EXPECT_EQ(loaded->GetStates(), states);
      EXPECT_EQ(loaded->GetSkinSize().cx, w);
      EXPECT_EQ(loaded->GetSkinSize().cy, h);
      const RECT m = Margin(skin);
      // Strictly less, so at least one column and one row remain between the margins as the
      // stretchable middle.
      EXPECT_LT(m.left + m.right, w);
      EXPECT_LT(m.top + m.bottom, h);

      // No two states alike: a button shows that it is hovered, pushed or
      // disabled, a check box whether it is checked.
      for (int a = 0; a < states; ++a)
        for (int b = a + 1; b < states; ++b) {
          // For a scroll bar the whole row is compared, so two states differ as soon as one of the
          // five parts does. Each pair is compared once: four states make six pairs.
          const bool same = scrollbar ? png.SameCells(0, a * h, 0, b * h, png.width, h)
                                      : png.SameCells(a * w, 0, b * w, 0, w, h);
          EXPECT_FALSE(same) << "states " << a << " and " << b;
        }
    }
  }
  // The application's table supplies 127 pictures and the system table 32. Adding a picture to
  // either means raising its number here.
  EXPECT_EQ(pictures, 127 + 32);
}

// What callers rely on: icons picked by index, check marks with a checked
// half, the spin's two halves, the scroll bars' parts.
TEST_F(SkinTableTest, SkinsHaveTheStatesTheirUsersPickFrom) {
  const std::map<std::wstring, int> states = {
      {L"quote_st", 3},       {L"user_st", 3},       {L"profit_loss", 4},       {L"updown_arrow", 2},
      {L"sys_btn_spin", 6},   {L"_skin.sys.btn.spin", 6}, {L"_skin.sys.checkbox", 8}, {L"_skin.sys.radio", 8},
      {L"radio_blue", 8},     {L"check_login", 8},   {L"menu_bkgnd", 3},        {L"_skin.sys.tab.page", 3},
      {L"skin.switch_back", 2}, {L"btn_close", 4},   {L"rdo_buy", 4},           {L"skin_tab_bottom", 4},
      {L"png_vscroll", 4},    {L"_skin.sys.scrollbar", 4}};
  for (const auto &[name, count] : states) {
    ISkinObj *skin = m_app->GetUiDef().GetSkin(SStringW(name));
    ASSERT_NE(skin, nullptr) << name;
    EXPECT_EQ(skin->GetStates(), count) << name;
  }
  for (const wchar_t *name : {L"png_vscroll", L"png_scroll_black", L"png_scroll_gray", L"_skin.sys.scrollbar"}) {
    // The cast gives null for a skin of another kind, so this checks the type as well as the name.
    auto *bar = sobj_cast<SSkinScrollbar>(m_app->GetUiDef().GetSkin(name));
    ASSERT_NE(bar, nullptr) << name;
    // This is the width of one cell; with five columns the whole sheet is 80 pixels wide.
    EXPECT_EQ(bar->GetSkinSize().cx, 16) << name;
  }
}

TEST_F(SkinTableTest, EveryPictureFeedsExactlyOneSkin) {
  std::map<std::string, int> uses;
  pugi::xml_document doc = Table(L"values:skin");
  int skins = 0;
  for (pugi::xml_node skin : doc.document_element().children()) {
    ++skins;
    // A missing attribute gives null and is not entered. With 136 skins and 127 pictures used once
    // each, nine skins have no picture.
    if (const char *src = skin.attribute("src").as_string(nullptr)) ++uses[src];
  }
  EXPECT_EQ(skins, 136);
  EXPECT_EQ(uses.size(), 127u);
  for (const auto &[src, n] : uses) EXPECT_EQ(n, 1) << src;
}

// Every attribute of every skin entry is one its kind reads.
TEST_F(SkinTableTest, EverySkinAttributeIsUnderstood) {
  for (const wchar_t *table : {L"values:skin", L"XML:SYS_XML_SKIN"}) {
    pugi::xml_document doc = Table(table);
    for (pugi::xml_node entry : doc.document_element().children()) {
      // A new skin is made from the element name, so trying the attributes leaves the loaded skins
      // alone. Here "name" and "src" are tried as well.
      ISkinObj *skin = CreateSkinByName(Ascii(entry.name()));
      ASSERT_NE(skin, nullptr) << entry.name();
      for (pugi::xml_attribute attr : entry.attributes())
        EXPECT_TRUE(skin->SetAttribute(Ascii(attr.name()), Ascii(attr.value())))
            << entry.attribute("name").value() << " " << attr.name() << "=" << attr.value();
      skin->Release();
    }
  }
}

// Returns false only when the file cannot be opened; an empty file succeeds with no bytes. Earlier
// content of the buffer is replaced. Binary mode keeps line ends as they are, which the byte
// comparison below depends on.
bool ReadFile(const std::filesystem::path &file, std::vector<char> *bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The committed artwork is the generator's: a changed drawing that was not
// regenerated (or a hand-edited picture) shows here.
TEST(ArtworkTest, CommittedPicturesAreWhatTheGeneratorDraws) {
  ScratchFolder scratch("norvik-artwork");
  const std::filesystem::path norvik = scratch.File("norvik"), soui = scratch.File("soui"),
                              pellar = scratch.File("pellar");
  const std::string cmd =
      std::string(NORVIK_ARTWORK) + " " + norvik.string() + " " + soui.string() + " " + pellar.string();
  // A non-zero result ends the test here, before a partly drawn tree is compared.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::pair<std::filesystem::path, std::filesystem::path> trees[] = {
      {norvik, NORVIK_RES_DIR}, {soui, SOUI_RES_DIR}, {pellar, PELLAR_RES_DIR}};
  int files = 0;
  for (const auto &[drawn, committed] : trees) {
    // The walk follows the drawn files, so each of them needs a committed partner at the same
    // relative path. Committed files that the generator does not draw are not looked at.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(drawn)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      const std::filesystem::path rel = std::filesystem::relative(entry.path(), drawn);
      SCOPED_TRACE(rel.string());
      std::vector<char> fresh, kept;
      ASSERT_TRUE(ReadFile(entry.path(), &fresh));
      ASSERT_TRUE(ReadFile(committed / rel, &kept)) << "not committed";
      // Other files must match byte for byte. Pictures are compared as pixels, because the same
      // image can be compressed into different PNG bytes.
      if (rel.extension() != ".png") {
        EXPECT_EQ(fresh, kept);
        continue;
      }
      PngPixels a, b;
      ASSERT_TRUE(DecodePng(fresh, &a));
      ASSERT_TRUE(DecodePng(kept, &b));
      // The sizes need their own check: 4 x 6 and 6 x 4 pictures both hold 24 pixels and could
      // have equal arrays.
      EXPECT_EQ(a.width, b.width);
      EXPECT_EQ(a.height, b.height);
      EXPECT_EQ(a.argb, b.argb);
    }
  }
  // The sum is 172 files over the three trees, so a generator that silently draws fewer files
  // fails even if those it draws match.
  EXPECT_EQ(files, 127 + 2 + 1 + 32 + 1 + 8 + 1);
}

}  // namespace
