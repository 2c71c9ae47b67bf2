// The kit's own system resources (soui_sysres) as a program receives them:
// LoadSystemNamedResource installs the system skins over the 32 system
// pictures and the message box layout; the edit menu is compiled in beside
// them.
#include "soui/SApplication.h"
#include "soui/SResProvider.h"
#include "soui/render/IRender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// Gives each test a fresh application and its own provider over the compiled-in resources. The
// application is a member, so it is destroyed with the fixture object, after TearDown has released
// the provider.
class SystemResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IObjRef *obj = nullptr;
    ASSERT_TRUE(CreateResProvider(RES_PE, &obj));
    // The factory hands the object back as a plain IObjRef; the cast relies on RES_PE yielding an
    // IResProvider.
    m_provider = static_cast<IResProvider *>(obj);
    m_provider->Init(0, 0);
  }
  void TearDown() override { m_provider->Release(); }

  SApplication m_app;
  IResProvider *m_provider = nullptr;
};

TEST_F(SystemResourcesTest, LoadsEverySystemSkinWithItsPicture) {
  ASSERT_TRUE(m_app.LoadSystemNamedResource(m_provider));
  const wchar_t *pictures[] = {
      L"_skin.sys.checkbox",     L"_skin.sys.radio",         L"_skin.sys.focuscheckbox", L"_skin.sys.focusradio",
      L"_skin.sys.scrollbar",    L"_skin.sys.border",        L"_skin.sys.wnd.bkgnd",     L"_skin.sys.split.vert",
      L"_skin.sys.split.horz",   L"_skin.sys.prog.bkgnd",    L"_skin.sys.prog.bar",      L"_skin.sys.vert.prog.bkgnd",
      L"_skin.sys.vert.prog.bar", L"_skin.sys.slider.thumb", L"_skin.sys.btn.close",     L"_skin.sys.btn.minimize",
      L"_skin.sys.btn.restore",  L"_skin.sys.btn.maximize",  L"_skin.sys.btn.prev",      L"_skin.sys.btn.next",
      L"_skin.sys.dropbtn",      L"_skin.sys.btn.spin",      L"_skin.sys.tree.toggle",   L"_skin.sys.tree.checkbox",
      L"_skin.sys.tab.page",     L"_skin.sys.header",        L"_skin.sys.menu.check",    L"_skin.sys.menu.sep",
      L"_skin.sys.menu.border",  L"_skin.sys.menu.skin",     L"_skin.sys.menu.arrow",    L"_skin.sys.icons"};
  for (const wchar_t *name : pictures) {
    ISkinObj *skin = m_app.GetUiDef().GetSkin(name);
    // Fatal, because the next line dereferences the skin; the streamed name tells which of the
    // list failed.
    ASSERT_NE(skin, nullptr) << SStringW(name).c_str();
    EXPECT_GT(skin->GetSkinSize().cx, 0) << SStringW(name).c_str();  // its picture loaded
  }
  // Not in the list above, so only its presence is checked and not its size.
  EXPECT_NE(m_app.GetUiDef().GetSkin(L"_skin.sys.btn.normal"), nullptr);

  // The spin's six states: up normal, hover, pushed, then down.
  EXPECT_EQ(m_app.GetUiDef().GetSkin(L"_skin.sys.btn.spin")->GetStates(), 6);
  EXPECT_EQ(m_app.GetUiDef().GetSkin(L"_skin.sys.checkbox")->GetStates(), 8);
}

TEST_F(SystemResourcesTest, TakesTheMessageBoxLayoutAndCarriesTheEditMenu) {
  // A copy taken before the load, so that the comparison below shows the layout was really
  // replaced and not merely present.
  const SStringW builtIn = m_app.GetMsgBoxLayout();
  ASSERT_TRUE(m_app.LoadSystemNamedResource(m_provider));
  const SStringW layout = m_app.GetMsgBoxLayout();
  EXPECT_NE(layout, builtIn);
  // Find gives -1 for text that does not occur, so these two check that the new layout mentions
  // both names.
  EXPECT_NE(layout.Find(L"msgtext"), -1);
  EXPECT_NE(layout.Find(L"btnswitch"), -1);

  pugi::xml_document menu;
  // The size is asked first and the buffer made to fit it exactly. A size of zero ends the test at
  // the next line, before anything is read or parsed.
  std::vector<char> bytes(m_provider->GetRawBufferSize(L"XML", L"SYS_XML_EDITMENU"));
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(m_provider->GetRawBuffer(L"XML", L"SYS_XML_EDITMENU", bytes.data(), bytes.size()));
  ASSERT_TRUE(menu.load_buffer(bytes.data(), bytes.size()));
  int items = 0;
  // Counts only the direct children of the root named "item"; elements with another name do not
  // add to the six.
  for (pugi::xml_node item : menu.document_element().children("item")) {
    // as_int gives 0 for a missing or non-numeric id, so this also fails an item that has none.
    EXPECT_GT(item.attribute("id").as_int(), 0);
    ++items;
  }
  EXPECT_EQ(items, 6);  // undo, cut, copy, paste, delete, select all
}

}  // namespace
