// A layout that uses the layout features, painted off screen: positions from
// the pos grammar, clipping, z-order, CJK text, skins, style classes, value
// tables and attributes changed at run time.
#include "soui/SHostWnd.h"
#include "soui/SLayoutFaults.h"

#include "probe_window.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SOUI;

namespace {

class LayoutTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    m_host = std::make_unique<SHostWnd>(L"LAYOUT:XML_PAINT");
    ASSERT_NE(m_host->Create(nullptr), nullptr);
    m_host->UpdateWindow();
  }
  void TearDown() override {
    m_host.reset();
    UiFixture::TearDown();
  }
  SWindow *Find(const wchar_t *name) {
    SWindow *w = m_host->FindChildByName(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  COLORREF Pixel(int x, int y) { return Rgb(m_host->GetRenderTarget()->GetPixel(x, y)); }

  std::unique_ptr<SHostWnd> m_host;
};

TEST_F(LayoutTest, PlacesWindowsByThePosGrammar) {
  struct Case {
    const wchar_t *name;
    RECT rc;
  } cases[] = {
      {L"abs", {10, 10, 60, 30}},        // absolute with "@" sizes
      {L"next", {65, 10, 105, 30}},      // "[" after the previous sibling, "{" at its top
      {L"below", {65, 34, 105, 44}},     // "{" at its left, "[" below it
      {L"far", {340, 260, 390, 290}},    // "-" from the far edges
      {L"pct", {200, 150, 220, 170}},    // "%" of the parent
      {L"sized", {10, 40, 40, 60}},      // two items and "size"
      {L"dp", {10, 70, 30, 80}},         // dp at scale 100
      {L"overflow", {140, 60, 200, 120}},
      {L"inner", {17, 157, 63, 183}},    // margin 2 and padding 5 of its parent
      {L"cell1", {100, 200, 150, 230}},  // hbox: fixed, weighted, centred
      {L"cell2", {154, 200, 266, 230}},
      {L"cell3", {270, 210, 300, 220}},
  };
  for (const Case &c : cases) {
    SWindow *w = Find(c.name);
    if (w == nullptr) continue;
    EXPECT_TRUE(w->GetWindowRect().EqualRect(&c.rc))
        << c.name << " at " << w->GetWindowRect().left << "," << w->GetWindowRect().top << ","
        << w->GetWindowRect().right << "," << w->GetWindowRect().bottom;
  }
  // Sized to its text.
  const CRect wrap = Find(L"wrap")->GetWindowRect();
  EXPECT_EQ(wrap.TopLeft(), CPoint(10, 250));
  EXPECT_GT(wrap.Width(), 5);
  EXPECT_GT(wrap.Height(), 10);
}

// A box that hides its overflow gives no room to the children from the
// first that does not fit whole, the small ones after it included, and
// gives them back when it widens; hidden children take no part.
TEST_F(LayoutTest, ABoxThatHidesItsOverflowDropsTheChildrenPastItsEdge) {
  SWindow *box = Find(L"row")->GetParent();
  ASSERT_TRUE(box->CreateChildren(
      L"<window name=\"strip\" pos=\"0,300,@100,@20\" layout=\"hbox\" interval=\"4\" hideOverflow=\"1\">"
      L"<window name=\"s1\" width=\"40\"/><window name=\"gone\" width=\"30\" visible=\"0\" display=\"0\"/>"
      L"<window name=\"s2\" width=\"40\"/><window name=\"s3\" width=\"40\"/><window name=\"s4\" width=\"8\"/>"
      L"</window>"));
  m_host->UpdateWindow();
  auto width = [&](const wchar_t *name) { return Find(name)->GetWindowRect().Width(); };
  SWindow *strip = Find(L"strip");
  const int left = strip->GetWindowRect().left;
  EXPECT_EQ(Find(L"s2")->GetWindowRect().left, left + 44);
  EXPECT_EQ(width(L"s2"), 40);
  EXPECT_EQ(width(L"s3"), 0);
  EXPECT_EQ(width(L"s4"), 0);
  EXPECT_TRUE(Find(L"s3")->IsVisible(TRUE));
  EXPECT_LE(Find(L"s3")->GetWindowRect().right, strip->GetWindowRect().right);

  strip->SetAttribute(L"pos", L"0,300,@140,@20");
  m_host->UpdateWindow();
  EXPECT_EQ(width(L"s3"), 40);
  EXPECT_EQ(width(L"s4"), 8);
  EXPECT_EQ(Find(L"s4")->GetWindowRect().right, left + 140);
}

TEST_F(LayoutTest, ReadsIdentityStyleAndValueTables) {
  EXPECT_EQ(m_host->GetTitle(), L"澜岳");  // "@string/title"
  SWindow *wrap = Find(L"wrap");
  EXPECT_EQ(wrap->GetUserData(), 42u);
  EXPECT_EQ(wrap->GetToolTipText(), L"提示");
  EXPECT_EQ(wrap->GetWindowText(), L"Hi");
  // The class gives the text colour; the element's own background wins.
  SWindow *classed = Find(L"classed");
  EXPECT_EQ(classed->GetTextColor(), RGBA(255, 0, 0, 255));
  EXPECT_EQ(Pixel(335, 115), RGB(0, 255, 0));
  EXPECT_EQ(Find(L"cjk")->GetCursorName(), L"hand");
  EXPECT_FALSE(Find(L"hidden")->IsVisible());
  EXPECT_TRUE(Find(L"inner")->IsVisible(TRUE));
  EXPECT_TRUE(m_host->FindChildByName(L"cell2")->IsClass(L"window"));
}

TEST_F(LayoutTest, PaintsWithClippingAndZOrder) {
  EXPECT_EQ(Pixel(20, 20), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(70, 20), RGB(0, 255, 0));
  EXPECT_EQ(Pixel(205, 160), RGB(255, 0, 0));   // "@color/red"
  EXPECT_EQ(Pixel(150, 70), RGB(255, 0, 255));  // the child inside its parent
  EXPECT_EQ(Pixel(170, 70), RGB(255, 255, 255));  // and cut at the parent's edge
  EXPECT_EQ(Pixel(150, 100), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(210, 45), RGB(255, 0, 0));    // lower sibling alone
  EXPECT_EQ(Pixel(240, 60), RGB(0, 0, 255));    // the later sibling on top
  EXPECT_EQ(Pixel(310, 20), RGB(255, 255, 255));  // hidden
  EXPECT_EQ(Pixel(11, 151), RGB(255, 255, 255));  // non-client skin in the margin
  EXPECT_EQ(Pixel(13, 153), RGB(128, 128, 128));  // client background
  EXPECT_EQ(Pixel(20, 160), RGB(0, 255, 0));      // child inside the padding
}

TEST_F(LayoutTest, ScalesANinePartFrameAndDrawsSkinStates) {
  // 12x12 picture, 4-pixel blue corners, red edges, green middle, stretched
  // to 100x40 at (10,100).
  EXPECT_EQ(Pixel(11, 101), RGB(0, 0, 255));
  EXPECT_EQ(Pixel(13, 103), RGB(0, 0, 255));
  EXPECT_EQ(Pixel(106, 136), RGB(0, 0, 255));  // corners keep their size
  EXPECT_EQ(Pixel(109, 139), RGB(0, 0, 255));
  EXPECT_EQ(Pixel(60, 101), RGB(255, 0, 0));   // edges stretch along
  EXPECT_EQ(Pixel(12, 120), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(107, 120), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(105, 120), RGB(0, 255, 0));
  EXPECT_EQ(Pixel(60, 120), RGB(0, 255, 0));   // the middle fills
  EXPECT_EQ(Pixel(15, 105), RGB(0, 255, 0));

  SWindow *stateful = Find(L"stateful");
  EXPECT_EQ(Pixel(310, 50), RGB(0, 255, 0));
  stateful->ModifyState(WndState_Hover, 0);
  m_host->UpdateWindow();
  EXPECT_EQ(Pixel(310, 50), RGB(255, 255, 0));
  stateful->ModifyState(WndState_PushDown, 0);
  m_host->UpdateWindow();
  EXPECT_EQ(Pixel(310, 50), RGB(255, 0, 255));

  // Gradation from black at the top to blue at the bottom.
  EXPECT_EQ(Pixel(305, 200), RGB(0, 0, 0));
  EXPECT_GE(GetBValue(Pixel(305, 249)), 250);
  EXPECT_GT(GetBValue(Pixel(305, 230)), GetBValue(Pixel(305, 210)));
  // The drawn button: rounded corners leave the host's white.
  EXPECT_EQ(Pixel(340, 200), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(360, 210), RGB(0x30, 0x30, 0x30));
}

TEST_F(LayoutTest, DrawsChineseTextInACjkFont) {
  SWindow *cjk = Find(L"cjk");
  IFont *font = cjk->GetFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->PixelSize(), 28);
  EXPECT_NE(font->ResolvedFamily().find("CJK"), std::string::npos) << font->ResolvedFamily();
  const CRect rc = cjk->GetWindowRect();
  EXPECT_GE(rc.Width(), 50);  // two full-width glyphs of 28 pixels
  EXPECT_LE(rc.Width(), 64);
  int dark = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (GetRValue(Pixel(x, y)) < 64) ++dark;
  EXPECT_GT(dark, 100);
  // Both glyphs have ink: the left and right halves.
  auto inkIn = [&](int x0, int x1) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = x0; x < x1; ++x) n += GetRValue(Pixel(x, y)) < 64;
    return n;
  };
  EXPECT_GT(inkIn(rc.left, rc.left + rc.Width() / 2), 40);
  EXPECT_GT(inkIn(rc.left + rc.Width() / 2, rc.right), 40);
}

TEST_F(LayoutTest, RunTimeAttributesRelayout) {
  SWindow *abs = Find(L"abs");
  EXPECT_EQ(abs->SetAttribute(L"pos", L"20,20,@10,@10"), S_OK);
  m_host->UpdateWindow();
  EXPECT_TRUE(abs->GetWindowRect().EqualRect(CRect(20, 20, 30, 30)));
  // The sibling placed after it follows.
  EXPECT_TRUE(Find(L"next")->GetWindowRect().EqualRect(CRect(35, 20, 75, 40)));
  EXPECT_EQ(Pixel(12, 12), RGB(255, 255, 255));

  EXPECT_EQ(abs->SetAttribute(L"colorBkgnd", L"#0000FF"), S_OK);
  EXPECT_EQ(abs->SetAttribute(L"show", L"0"), S_OK);
  m_host->UpdateWindow();
  EXPECT_EQ(Pixel(25, 25), RGB(255, 255, 255));
  EXPECT_EQ(abs->SetAttribute(L"show", L"1"), S_OK);
  m_host->UpdateWindow();
  EXPECT_EQ(Pixel(25, 25), RGB(0, 0, 255));

  // A text change re-sizes an auto-sized window.
  SWindow *wrap = Find(L"wrap");
  const int before = wrap->GetWindowRect().Width();
  wrap->SetWindowText(L"a much longer text");
  m_host->UpdateWindow();
  EXPECT_GT(wrap->GetWindowRect().Width(), before + 40);

  // Unreadable values are refused and change nothing.
  EXPECT_EQ(abs->SetAttribute(L"pos", L"1,2,3"), E_FAIL);
  EXPECT_EQ(abs->SetAttribute(L"pos", L"@1,2"), E_FAIL);
  EXPECT_EQ(abs->SetAttribute(L"colorBkgnd", L"#12"), E_FAIL);
  EXPECT_EQ(abs->SetAttribute(L"skin", L"no_such_skin"), E_FAIL);
  EXPECT_EQ(abs->SetAttribute(L"no_such_attribute", L"1"), E_FAIL);
  m_host->UpdateWindow();
  EXPECT_TRUE(abs->GetWindowRect().EqualRect(CRect(20, 20, 30, 30)));
}

// A window that counts how often it is painted.
class SPaintCounter : public SWindow {
  SOUI_CLASS_NAME(SPaintCounter, L"paintcounter")

 public:
  int paints = 0;

 protected:
  void OnPaint(IRenderTarget *pRT) override {
    ++paints;
    SWindow::OnPaint(pRT);
  }
};

// The colour setters do what the attributes do, and a colour the window
// already has costs no paint.
TEST_F(LayoutTest, ColourSettersRepaintOnlyOnAChange) {
  ASSERT_TRUE(m_app->RegisterFactory(TplSObjectFactory<SPaintCounter>()));
  ASSERT_TRUE(m_host->CreateChildren(
      L"<paintcounter name=\"counted\" pos=\"200,150,@40,@30\" colorText=\"#FF0000\" text=\"A\"/>"));
  auto *counted = m_host->FindChildByName2<SPaintCounter>(L"counted");
  ASSERT_NE(counted, nullptr);
  m_host->UpdateWindow();
  const int first = counted->paints;

  counted->SetBkgndColor(RGBA(0, 0, 255, 255));
  counted->SetTextColor(RGBA(0, 255, 0, 255));
  m_host->UpdateWindow();
  EXPECT_EQ(counted->paints, first + 1);
  EXPECT_EQ(Pixel(238, 178), RGB(0, 0, 255));
  EXPECT_EQ(counted->GetTextColor(), RGBA(0, 255, 0, 255));

  // The same colours, also when the attributes wrote them: nothing to paint.
  counted->SetBkgndColor(RGBA(0, 0, 255, 255));
  counted->SetTextColor(RGBA(0, 255, 0, 255));
  m_host->UpdateWindow();
  ASSERT_EQ(counted->SetAttribute(L"colorBkgnd", L"#FFFF00"), S_OK);
  m_host->UpdateWindow();
  const int afterAttribute = counted->paints;
  counted->SetBkgndColor(RGBA(255, 255, 0, 255));
  counted->SetTextColor(RGBA(0, 255, 0, 255));
  m_host->UpdateWindow();
  EXPECT_EQ(counted->paints, afterAttribute);
  EXPECT_EQ(afterAttribute, first + 2);
  EXPECT_EQ(Pixel(238, 178), RGB(255, 255, 0));

  // A hidden window keeps the colour and shows it once shown again.
  counted->SetVisible(FALSE);
  counted->SetBkgndColor(RGBA(255, 0, 255, 255));
  counted->SetVisible(TRUE);
  m_host->UpdateWindow();
  EXPECT_EQ(Pixel(238, 178), RGB(255, 0, 255));
}

TEST_F(LayoutTest, HiddenWindowsKeepTheirPlaceUnlessNotDisplayed) {
  SWindow *abs = Find(L"abs");
  abs->SetVisible(FALSE);
  m_host->UpdateWindow();
  EXPECT_TRUE(Find(L"next")->GetWindowRect().EqualRect(CRect(65, 10, 105, 30)));
  ASSERT_EQ(abs->SetAttribute(L"display", L"0"), S_OK);
  m_host->UpdateWindow();
  // "[5,{0" now count from the parent's edges: no displayed sibling before it.
  EXPECT_TRUE(Find(L"next")->GetWindowRect().EqualRect(CRect(5, 0, 45, 20)));
}

TEST_F(LayoutTest, BuildsChildrenFromMarkupAtRunTime) {
  SWindow *row = Find(L"row");
  ASSERT_TRUE(row->CreateChildren(L"<window name=\"made1\" width=\"10\"/><window name=\"made2\" width=\"10\"/>"));
  EXPECT_EQ(row->GetChildrenCount(), 5u);
  EXPECT_EQ(row->GetWindow(GSW_LASTCHILD), m_host->FindChildByName(L"made2"));
  EXPECT_FALSE(row->CreateChildren(L"<window"));
  SWindow *made1 = m_host->FindChildByName(L"made1");
  ASSERT_TRUE(row->DestroyChild(made1));
  EXPECT_EQ(m_host->FindChildByName(L"made1"), nullptr);
}

// Markup the kit cannot use is skipped as before, and a hook hears each
// piece: an element no factory creates, an unknown attribute and an
// unreadable value.
TEST_F(LayoutTest, ReportsMarkupItCannotUse) {
  std::vector<std::wstring> faults;
  SetLayoutFaultHook([&](const SStringW &element, const SStringW &attribute, const SStringW &value) {
    faults.push_back(std::wstring(element.c_str()) + L" " + attribute.c_str() + L"=" + value.c_str());
  });
  SWindow *row = Find(L"row");
  const UINT before = row->GetChildrenCount();
  ASSERT_TRUE(row->CreateChildren(
      L"<window name=\"ok1\" width=\"10\" colorText=\"#ff0000\"/>"
      L"<nosuchcontrol name=\"lost\"/>"
      L"<window name=\"ok2\" widht=\"10\" visible=\"perhaps\"/>"));
  SetLayoutFaultHook(nullptr);
  EXPECT_EQ(row->GetChildrenCount(), before + 2);
  EXPECT_NE(m_host->FindChildByName(L"ok2"), nullptr);
  EXPECT_EQ(faults, (std::vector<std::wstring>{L"nosuchcontrol =", L"window widht=10", L"window visible=perhaps"}));

  // Without a hook nothing is heard and the build goes on the same way.
  faults.clear();
  ASSERT_TRUE(row->CreateChildren(L"<nosuchcontrol/><window name=\"ok3\" widht=\"10\"/>"));
  EXPECT_TRUE(faults.empty());
  EXPECT_NE(m_host->FindChildByName(L"ok3"), nullptr);
}

// A plain window draws its margin in colorBorder; inset is padding.
TEST_F(LayoutTest, APlainWindowDrawsItsBorderAndTakesInsetAsPadding) {
  ASSERT_TRUE(m_host->CreateChildren(
      L"<window name=\"framed\" pos=\"200,150,@40,@30\" margin=\"2\" colorBorder=\"#FF0000\" "
      L"colorBkgnd=\"#0000FF\" inset=\"1,2,3,4\"><window name=\"framed_inner\" pos=\"0,0,-0,-0\"/></window>"));
  m_host->UpdateWindow();
  EXPECT_EQ(Pixel(200, 150), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(201, 165), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(238, 178), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(202, 152), RGB(0, 0, 255));
  EXPECT_EQ(Pixel(220, 165), RGB(0, 0, 255));
  // Children go inside margin and inset.
  const CRect outer = Find(L"framed")->GetWindowRect();
  const CRect inner = Find(L"framed_inner")->GetWindowRect();
  EXPECT_TRUE(outer.EqualRect(CRect(200, 150, 240, 180)));
  EXPECT_TRUE(inner.EqualRect(CRect(200 + 2 + 1, 150 + 2 + 2, 240 - 2 - 3, 180 - 2 - 4)))
      << inner.left << "," << inner.top << "," << inner.right << "," << inner.bottom;
}

TEST_F(LayoutTest, SavesThePictureAsPng) {
  const std::string path = ::testing::TempDir() + "soui_layout_test.png";
  std::wstring wpath(path.begin(), path.end());
  ASSERT_TRUE(m_host->SaveAsPng(wpath.c_str()));
  FILE *f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[8] = {};
  EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(sig[1], 'P');
  std::remove(path.c_str());
}

TEST_F(LayoutTest, DrawsScrollBarPartsAndInvisibleFrames) {
  RefPtr<IRenderTarget> rt;
  ASSERT_TRUE(m_app->GetRenderFactory()->CreateRenderTarget(40, 40, rt.Receive()));
  auto *bar = sobj_cast<SSkinScrollbar>(GETSKIN(L"vscroll", 100));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetSkinSize().cx, 4);
  const RECT rc{0, 0, 20, 30};
  bar->DrawPart(rt.get(), &rc, SSkinScrollbar::kThumb, 2);
  // The thumb column (red 100), pushed row (green 120).
  EXPECT_EQ(Rgb(rt->GetPixel(10, 15)), RGB(100, 120, 200));
  bar->DrawPart(rt.get(), &rc, SSkinScrollbar::kArrowUp, 0);
  EXPECT_EQ(Rgb(rt->GetPixel(10, 15)), RGB(0, 0, 200));

  // alpha="0": the frame paints nothing.
  const RECT all{0, 0, 40, 40};
  rt->FillSolidRect(&all, RGBA(1, 2, 3, 255));
  ISkinObj *none = GETSKIN(L"skin_null", 100);
  ASSERT_NE(none, nullptr);
  none->DrawByState(rt.get(), &all, 0);
  EXPECT_EQ(Rgb(rt->GetPixel(20, 20)), RGB(1, 2, 3));
}

TEST_F(LayoutTest, LoadsTheSystemSkinsFromAProvider) {
  EXPECT_EQ(GETSKIN(L"_skin.sys.btn", 100), nullptr);
  IObjRef *obj = nullptr;
  ASSERT_TRUE(CreateResProvider(RES_PE, &obj));
  auto *provider = static_cast<IResProvider *>(obj);
  provider->Init(0, 0);
  EXPECT_TRUE(m_app->LoadSystemNamedResource(provider));
  provider->Release();
  EXPECT_NE(GETSKIN(L"_skin.sys.btn", 100), nullptr);
  // Without a message-box layout among them the kit's own stays.
  EXPECT_NE(m_app->GetMsgBoxLayout().Find(L"msgtext"), -1);
}

class NotAWindow : public SObject {
  SOUI_CLASS_NAME(NotAWindow, L"notawindow")
};

TEST_F(LayoutTest, RegistersWidgetClassesByElementName) {
  EXPECT_TRUE(m_app->RegisterFactory(TplSObjectFactory<SProbe>()));
  EXPECT_FALSE(m_app->RegisterFactory(TplSObjectFactory<SProbe>()));
  EXPECT_TRUE(m_app->RegisterFactory(TplSObjectFactory<SProbe>(), TRUE));
  EXPECT_FALSE(m_app->RegisterFactory(TplSObjectFactory<NotAWindow>()));
  EXPECT_STREQ(m_app->BaseClassNameOf(L"probe"), L"window");
  SWindow *made = m_app->CreateWindowByName(L"probe");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(sobj_cast<SProbe>(made), nullptr);
  EXPECT_TRUE(made->IsClass(L"window"));
  made->Release();
  EXPECT_EQ(m_app->CreateWindowByName(L"nothing"), nullptr);
  // Layout elements of the registered name become that class.
  SWindow *row = Find(L"row");
  ASSERT_TRUE(row->CreateChildren(L"<probe name=\"p1\" width=\"10\"/>"));
  EXPECT_NE(m_host->FindChildByName2<SProbe>(L"p1"), nullptr);
  EXPECT_EQ(m_host->FindChildByName2<SProbe>(L"cell1"), nullptr);
}

}  // namespace
