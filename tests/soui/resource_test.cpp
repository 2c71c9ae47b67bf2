// The compiled-in resource store, the named-id table the build generates
// from a small catalogue (fixtures/idgen), and the start-up hand-over of
// providers, UI definition and translator.
#include "soui/SApplication.h"
#include "soui/SResProvider.h"
#include "soui/STranslator.h"
#include "soui/SWindow.h"

#include "idgen_ids.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// One expected table row; the rows are listed in the order the generated table must have.
struct Record {
  std::wstring name;
  int id;
};

TEST(NamedIdGeneratorTest, FollowsTheCatalogueRule) {
  // Layouts first in catalogue order (main, then the included part), then
  // the menu; the window root is skipped, numeric ids kept, sorted by code.
  // The part's buttons carry dialog command ids (1, 2): their names are
  // numbered as names without an id.
  const std::vector<Record> expected = {
      {L"Upper", 65543},  {L"_name_start", 65535}, {L"alpha", 500},      {L"beta", 65537},
      {L"cancel", 65541}, {L"delta", 65542},       {L"gamma", 65539},    {L"menu_x", 100},
      {L"ok", 65540},     {L"part_root", 65538},   {L"zeta", 65536},
  };
  // Checked with ASSERT because the loop indexes the generated array. Numbers run upwards from
  // _name_start: zeta 65536, beta 65537, part_root 65538 and so on to Upper 65543, while alpha and
  // menu_x keep their own 500 and 100. By character code 'U' (85) comes before '_' (95) and 'a'
  // (97), hence the row order.
  ASSERT_EQ(idgen_ids_COUNT, static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::wstring(idgen_ids[i].strName), expected[i].name) << i;
    EXPECT_EQ(idgen_ids[i].value, expected[i].id) << i;
    // Index 51 is where the terminator of a 51-character name falls, the longest the generator
    // accepts.
    EXPECT_EQ(idgen_ids[i].strName[51], L'\0');
  }
}

TEST(NamedIdGeneratorTest, RefusesAnOverlongNameAndABadCatalogue) {
  ScratchFolder scratch("soui_resgen");
  const std::filesystem::path dir = scratch.Path();
  // One character over the limit. Each stream is a temporary, closed at the end of its statement,
  // so the file is complete before the tool reads it.
  std::ofstream(dir / "long.xml") << "<SOUI><window name=\"" << std::string(52, 'n') << "\"/></SOUI>";
  std::ofstream(dir / "ok.cat") << "LAYOUT:LONG long.xml\n";
  std::ofstream(dir / "bad.cat") << "NOCOLON long.xml\n";
  const std::string tool = SOUI_RESGEN;
  auto run = [&](const char *cat) {
    // The tool takes the catalogue, the source to write, the table's name and the header to write.
    // Its error output is dropped because two of the runs are meant to fail.
    const std::string cmd = tool + " " + (dir / cat).string() + " " + (dir / "out.cpp").string() + " ids " +
                            (dir / "ids.h").string() + " 2>/dev/null";
    return std::system(cmd.c_str());
  };
  EXPECT_NE(run("ok.cat"), 0);
  EXPECT_NE(run("bad.cat"), 0);
  // Rewrites the same file with 51 characters, so the name's length alone explains the earlier
  // refusal.
  std::ofstream(dir / "long.xml") << "<SOUI><window name=\"" << std::string(51, 'n') << "\"/></SOUI>";
  EXPECT_EQ(run("ok.cat"), 0);
}

TEST(NamedIdTest, LooksUpByNameAndById) {
  SNamedID table;
  // TRUE promises that the rows are already sorted by character code.
  table.Init(idgen_ids, idgen_ids_COUNT, TRUE);
  EXPECT_EQ(table.Name2Value(L"_name_start"), 65535);
  EXPECT_EQ(table.Name2Value(L"gamma"), 65539);
  // Names are matched with case, unlike resource paths, and an unknown name gives 0, so 0 cannot
  // serve as a real id.
  EXPECT_EQ(table.Name2Value(L"GAMMA"), 0);
  EXPECT_EQ(table.Name2Value(L"nothing"), 0);
  EXPECT_STREQ(table.Value2Name(500), L"alpha");
  EXPECT_EQ(table.Value2Name(1), nullptr);

  // An unsorted table is sorted on the way in.
  const TNAMEDVALUE<int> unsorted[] = {{L"b", 2}, {L"a", 1}, {L"C", 3}};
  // FALSE asks for sorting; by code the order becomes C, a, b.
  table.Init(unsorted, 3, FALSE);
  EXPECT_EQ(table.Name2Value(L"a"), 1);
  EXPECT_EQ(table.Name2Value(L"b"), 2);
  EXPECT_EQ(table.Name2Value(L"C"), 3);
}

TEST(ResourceProviderTest, MatchesPathsWithoutRegardToCase) {
  SAutoRefPtr<IResProvider> provider;
  IObjRef *obj = nullptr;
  ASSERT_TRUE(CreateResProvider(RES_PE, &obj));
  // CreateResProvider hands over a reference through obj, and Attach takes it without adding
  // another.
  provider.Attach(static_cast<IResProvider *>(obj));
  ASSERT_TRUE(provider->Init(0, 0));
  for (auto [type, name] : {std::pair{L"uidef", L"xml_init"}, {L"UIDEF", L"XML_INIT"}, {L"Layout", L"Layout_Part"},
                            {L"smenuex", L"MENU_A"}, {L"TRANSLATOR", L"LANG_CN"}}) {
    EXPECT_TRUE(provider->HasResource(type, name)) << type << L":" << name;
  }
  // Type and name must match as a pair: XML_INIT exists under UIDEF but not under LAYOUT.
  EXPECT_FALSE(provider->HasResource(L"LAYOUT", L"XML_INIT"));
  EXPECT_FALSE(provider->HasResource(L"LAYOUT", L"XML_MAIN2"));

  const size_t size = provider->GetRawBufferSize(L"uidef", L"Xml_Init");
  ASSERT_GT(size, 0u);
  std::vector<char> bytes(size);
  EXPECT_TRUE(provider->GetRawBuffer(L"UIDEF", L"XML_INIT", bytes.data(), size));
  // The raw bytes carry no promised terminator, so the string is built from an explicit length of
  // 7.
  EXPECT_EQ(std::string(bytes.data(), 7), "<uidef>");
  // A buffer one byte too small is refused, not filled in part.
  EXPECT_FALSE(provider->GetRawBuffer(L"UIDEF", L"XML_INIT", bytes.data(), size - 1));

  IObjRef *other = nullptr;
  EXPECT_FALSE(CreateResProvider(static_cast<BUILTIN_RESTYPE>(7), &other));

  SStringW type, name;
  EXPECT_TRUE(ParseResPath(L"IMAGE:shadow", &type, &name));
  EXPECT_EQ(type, L"IMAGE");
  EXPECT_EQ(name, L"shadow");
  // A path needs the colon and text on both sides of it.
  EXPECT_FALSE(ParseResPath(L"shadow", &type, &name));
  EXPECT_FALSE(ParseResPath(L":shadow", &type, &name));
  EXPECT_FALSE(ParseResPath(L"IMAGE:", &type, &name));
}

// The start-up sequence: system resources, named ids, the UI definition
// and the translator.
TEST(ResourceHandOverTest, InstallsIdsDefinitionAndTranslator) {
  SApplication app;
  IObjRef *obj = nullptr;
  ASSERT_TRUE(CreateResProvider(RES_PE, &obj));
  auto *first = static_cast<IResProvider *>(obj);
  first->Init(0, 0);
  EXPECT_FALSE(app.LoadSystemNamedResource(first));  // this catalogue has no system skins
  first->Release();

  ASSERT_TRUE(CreateResProvider(RES_PE, &obj));
  auto *second = static_cast<IResProvider *>(obj);
  second->Init(0, 0);
  // Has to come before the layout is built below, since elements without an id of their own get
  // theirs from this table.
  app.InitXmlNamedID(idgen_ids, idgen_ids_COUNT, TRUE);
  app.AddResProvider(second, L"uidef:xml_init");
  EXPECT_EQ(app.GetUiDef().GetDefFontDesc().face, L"宋体");
  EXPECT_EQ(app.GetUiDef().GetDefFontDesc().size, 12);

  ITranslatorMgr *trans = nullptr;
  ASSERT_TRUE(CreateTranslatorMgr(&trans));
  app.SetTranslator(trans);
  pugi::xml_document doc;
  // Name and type are passed apart here; the layout below uses a single type:name path instead.
  ASSERT_TRUE(app.LoadXmlDocment(doc, L"lang_cn", L"translator"));
  ITranslator *lang = nullptr;
  ASSERT_TRUE(trans->CreateTranslator(&lang));
  pugi::xml_node language = doc.child("language");
  ASSERT_TRUE(lang->Load(&language, LD_XML));
  EXPECT_EQ(lang->name(), L"简体中文");
  trans->InstallTranslator(lang);
  // Drops only the test's reference; the manager must keep its own for the look-ups that follow.
  lang->Release();
  EXPECT_EQ(app.tr(L"ok", L"messagebox"), L"确定");
  EXPECT_EQ(app.tr(L"cancel", L"messagebox"), L"取消");
  EXPECT_EQ(app.tr(L"retry", L"messagebox"), L"重试");
  // "ok" has an entry under messagebox but not here, and a text without a translation comes back
  // unchanged.
  EXPECT_EQ(app.tr(L"ok", L""), L"ok");
  EXPECT_EQ(app.tr(L"close", L""), L"关闭");

  pugi::xml_document missing;
  EXPECT_FALSE(app.LoadXmlDocment(missing, L"lang_jp", L"translator"));
  trans->Release();
  // The layout is loaded after this, so the application must hold its own reference to the
  // provider.
  second->Release();

  // Layout elements take the table's id unless they carry their own.
  SWindow *root = new SWindow();
  pugi::xml_document layout;
  ASSERT_TRUE(app.LoadXmlDocment(layout, L"LAYOUT:XML_MAIN"));
  root->CreateChildren(layout.document_element());
  SWindow *beta = root->FindChildByID(65537);
  ASSERT_NE(beta, nullptr);
  EXPECT_STREQ(beta->GetName(), L"beta");
  EXPECT_EQ(root->FindChildByName(L"beta"), beta);  // nearest level first
  // A second element is also named beta but carries id 7, so the table's 65537 is not applied to
  // it.
  SWindow *explicitBeta = root->FindChildByID(7);
  ASSERT_NE(explicitBeta, nullptr);
  EXPECT_STREQ(explicitBeta->GetName(), L"beta");
  EXPECT_EQ(root->FindChildByID(500), root->FindChildByName(L"alpha"));
  // An include puts its children in the including element's place.
  EXPECT_EQ(root->FindChildByName(L"gamma", 1)->GetParent(), root);
  SWindow *innerZeta = beta->FindChildByName(L"zeta");
  ASSERT_NE(innerZeta, nullptr);
  // Two elements share the name zeta, and a search from the root must not stop at the nested one.
  EXPECT_NE(root->FindChildByName(L"zeta"), innerZeta);
  // The table goes by name alone, so depth in the tree makes no difference to the id.
  EXPECT_EQ(innerZeta->GetID(), 65536);
  // The root was made with new and has no parent to free it, so its creation reference is dropped
  // here, while the application still exists.
  root->Release();
}

}  // namespace
