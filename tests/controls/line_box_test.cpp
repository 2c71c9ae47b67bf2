// The line width and style pickers as the drawing dialogs lay them out:
// items from the layout, the face's sample line, the hot-tracking
// drop-down, its keys and events, and the rows' backgrounds on pixels.
#include "controls/LineBox.h"
#include "controls/LineList.h"
#include "recording_render_target.h"
#include "soui/SResProvider.h"
#include "soui/controls/BasicEvents.h"
#include "soui/controls/SListBox.h"
#include "support/kit_driver.h"
#include "widget_host_fixture.h"

#include <cstring>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// The two boxes of the drawing dialogs; the style box as the palette has
// it (curSel 3). The drop-down's own background is green, so that a row
// with no background colour shows it.
const wchar_t kDialogXml[] =
    L"<linebox name='ld_size' pos='10,10,@120,@24' btnSkin='sys_dropbtn' margin='1' colorBorder='#D3D3D3' "
    L"         autoFitDropBtn='0' drawFocusRect='0' dropHeight='200'>"
    L"  <liststyle itemHeight='25' colorItemBkgnd='#FFFFFF' colorItemHotBkgnd='#0078D7' margin='1,0,1,1' "
    L"             colorBorder='#D3D3D3'/>"
    L"  <items><item size='2' style='solid'/><item size='4' style='solid'/><item size='6' style='solid'/></items>"
    L"</linebox>"
    L"<linebox name='ld_style' pos='10,50,@120,@24' btnSkin='sys_dropbtn' margin='1' colorBorder='#D3D3D3' "
    L"         autoFitDropBtn='0' drawFocusRect='0' curSel='3' dropHeight='60'>"
    L"  <dropdownStyle colorBkgnd='#00FF00'/>"
    L"  <LISTSTYLE itemHeight='25' colorItemBkgnd='#FFFFFF' colorItemHotBkgnd='#0078D7' margin='1,0,1,1' "
    L"             colorBorder='#D3D3D3'/>"
    L"  <items><item size='2' style='solid'/><item size='2' style='dash'/><item size='2' style='dot'/>"
    L"         <item size='2' style='dashdot'/><item size='2' style='dashdotdot'/></items>"
    L"</linebox>";

// One UI-definition resource held in memory: the string table the style
// references of a test resolve through.
class StringTableProvider : public TObjRefImpl<IResProvider> {
 public:
  BOOL Init(WPARAM, LPARAM) override { return TRUE; }
  BOOL HasResource(LPCWSTR, LPCWSTR name) override { return SStringW(name).CompareNoCase(L"strings") == 0; }
  size_t GetRawBufferSize(LPCWSTR type, LPCWSTR name) override {
    return HasResource(type, name) ? std::strlen(kXml) : 0;
  }
  BOOL GetRawBuffer(LPCWSTR type, LPCWSTR name, LPVOID buf, size_t size) override {
    if (!HasResource(type, name) || size < std::strlen(kXml)) return FALSE;
    std::memcpy(buf, kXml, std::strlen(kXml));
    return TRUE;
  }

 private:
  static constexpr const char *kXml = "<uidef><string><penDash value='dash'/></string></uidef>";
};

// Records the characters that reach the box.
class SCharLineBox : public SLineBox {
  SOUI_CLASS_NAME(SCharLineBox, L"charlinebox")
 public:
  std::wstring chars;

 protected:
  void OnChar(UINT nChar, UINT, UINT) override { chars += static_cast<wchar_t>(nChar); }
};

class LineBoxTest : public WidgetHostFixture {
 protected:
  void SetUp() override {
    WidgetHostFixture::SetUp();
    ASSERT_TRUE(m_app->RegisterFactory(TplSObjectFactory<SCharLineBox>()));
    Build(kDialogXml);
    size = Find<SLineBox>(L"ld_size");
    style = Find<SLineBox>(L"ld_style");
    ASSERT_TRUE(size != nullptr && style != nullptr);
    ASSERT_NE(style->GetListBox(), nullptr);
    style->GetEventSet()->subscribeEvent(EventCBSelChange::EventID, Subscriber(&LineBoxTest::OnSelChange, this));
  }
  bool OnSelChange(EventCBSelChange *e) {
    selChanges.push_back(e->nCurSel);
    return false;
  }
  // Opens `box` with a click on its drop button; the drop-down's driver.
  KitDriver Open(SLineBox *box) {
    KitDriver drive(m_host.get());
    drive.ClickAt(box->GetDropBtnRect().CenterPoint());
    EXPECT_TRUE(box->IsDropdown());
    return KitDriver(box->GetDropDownWnd());
  }
  // The middle of row `i` of an open list at its left (clear of no line).
  static POINT Row(int i) { return POINT{20, i * 25 + 12}; }
  static COLORREF DropPixel(SLineBox *box, int x, int y) {
    return Rgb(box->GetDropDownWnd()->GetRenderTarget()->GetPixel(x, y));
  }
  // The pens of the lines `box`'s face draws.
  RefPtr<RecordingRenderTarget> RecordFace(SLineBox *box) {
    auto rec = RefPtr<RecordingRenderTarget>::Adopt(new RecordingRenderTarget(m_host->GetRenderTarget()));
    const CRect rc = box->GetWindowRect();
    box->RedrawRegion(rec.get(), &rc);
    return rec;
  }

  SLineBox *size = nullptr;
  SLineBox *style = nullptr;
  std::vector<int> selChanges;
};

TEST(LineStyleTest, WordsAreComparedWithCase) {
  const struct {
    const wchar_t *word;
    int style;
  } cases[] = {{L"solid", PS_SOLID},       {L"dash", PS_DASH}, {L"dot", PS_DOT}, {L"dashdot", PS_DASHDOT},
               {L"dashdotdot", PS_DASHDOTDOT}, {L"Dash", PS_SOLID}, {L"DOT", PS_SOLID}, {L"", PS_SOLID},
               {L"dash ", PS_SOLID}};
  for (const auto &c : cases) EXPECT_EQ(LineStyleFromText(c.word), c.style) << SStringW(c.word).c_str();
}

TEST_F(LineBoxTest, ItemsComeFromTheLayoutInDocumentOrder) {
  SLineList *list = style->GetListBox();
  ASSERT_EQ(style->GetCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list->GetItem(i)->size, 2);
    EXPECT_EQ(list->GetItem(i)->style, i);
  }
  EXPECT_EQ(list->GetItem(5), nullptr);
  EXPECT_EQ(list->GetItem(-1), nullptr);
  EXPECT_EQ(list->GetItemHeight(), 25);
  EXPECT_EQ(list->GetID(), SLineBox::kListId);
  ASSERT_EQ(size->GetCount(), 3);
  EXPECT_EQ(size->GetListBox()->GetItem(2)->size, 6);
  // The palette's style box shows the dash-dot sample, yet nothing is selected.
  EXPECT_EQ(style->GetLineStyle(), PS_DASHDOT);
  EXPECT_EQ(style->GetCurSel(), -1);
  EXPECT_EQ(size->GetLineSize(), 2);
  EXPECT_EQ(size->GetLineStyle(), PS_SOLID);
  EXPECT_TRUE(style->GetLBText(0).IsEmpty());
}

TEST_F(LineBoxTest, StyleWordsResolveThroughTheStringTable) {
  StringTableProvider provider;
  ASSERT_TRUE(m_app->GetUiDef().Init(&provider, L"uidef:strings"));
  Build(L"<linebox name='ld_ref' pos='10,100,@120,@24'>"
        L"<items><item size='3' style='@string/penDash'/><item style='Dash'/><item/></items></linebox>");
  SLineList *list = Find<SLineBox>(L"ld_ref")->GetListBox();
  ASSERT_EQ(list->GetCount(), 3);
  EXPECT_EQ(list->GetItem(0)->style, PS_DASH);
  EXPECT_EQ(list->GetItem(0)->size, 3);
  EXPECT_EQ(list->GetItem(1)->style, PS_SOLID);  // differs from "dash" only in case
  EXPECT_EQ(list->GetItem(2)->size, 0);
}

TEST_F(LineBoxTest, SetCurSelTakesAPenAndTheSettersOnlyStore) {
  EXPECT_TRUE(style->SetCurSel(1));
  EXPECT_EQ(style->GetLineStyle(), PS_DASH);
  EXPECT_EQ(style->GetCurSel(), -1);  // the list's selection stays
  for (int bad : {-1, 5, 99}) {
    EXPECT_TRUE(style->SetCurSel(bad));
    EXPECT_EQ(style->GetLineStyle(), PS_DASH);
    EXPECT_EQ(style->GetLineSize(), 2);
  }
  Paint();
  const int before = m_host->invalidations;
  style->SetLineSize(7);
  style->SetLineStyle(PS_DOT);
  EXPECT_EQ(m_host->invalidations, before);
  EXPECT_EQ(style->GetLineSize(), 7);
  EXPECT_EQ(style->GetLineStyle(), PS_DOT);
  EXPECT_TRUE(selChanges.empty());
}

TEST_F(LineBoxTest, TheFaceIsOneBlackLineInTheCurrentPen) {
  style->SetLineSize(4);
  style->SetLineStyle(PS_DASHDOTDOT);
  RefPtr<RecordingRenderTarget> rec = RecordFace(style);
  const CRect rc = style->GetClientRect();
  ASSERT_EQ(rec->lines.size(), 1u);
  const RecordedLine &line = rec->lines[0];
  EXPECT_EQ(line.colour, RGBA(0, 0, 0, 0xFF));
  EXPECT_EQ(line.style, PS_DASHDOTDOT);
  EXPECT_EQ(line.width, 4);
  ASSERT_EQ(line.points.size(), 2u);
  const int middle = rc.top + rc.Height() / 2;
  EXPECT_EQ(line.points[0].x, rc.left + 5);
  EXPECT_EQ(line.points[1].x, rc.right - 18);  // the drop button is as wide as its skin
  EXPECT_EQ(line.points[0].y, middle);
  EXPECT_EQ(line.points[1].y, middle);
  EXPECT_EQ(style->GetDropBtnRect().Width(), 18);
}

TEST_F(LineBoxTest, TheDropDownIsAsHighAsTheRowsWhenTheyNeedLess) {
  Open(size);
  // Three rows 25 high, the list's margins 0 at the top and 1 at the bottom.
  EXPECT_EQ(size->GetDropDownWnd()->GetWindowRect().Height(), 76);
  EXPECT_EQ(size->GetDropDownWnd()->GetWindowRect().Width(), size->GetWindowRect().Width());
  size->CloseUp();
  Open(style);
  EXPECT_EQ(style->GetDropDownWnd()->GetWindowRect().Height(), 60);  // five rows need more
  style->CloseUp();
}

TEST_F(LineBoxTest, HotTrackingHighlightsAndTheReleaseChooses) {
  KitDriver drop = Open(style);
  SLineList *list = style->GetListBox();
  EXPECT_TRUE(list->IsFocused());
  drop.MoveTo(Row(1).x, Row(1).y);
  EXPECT_EQ(DropPixel(style, 5, 27), RGB(0x00, 0x78, 0xD7));  // the hot row
  EXPECT_EQ(DropPixel(style, 5, 2), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(list->GetCurSel(), -1);
  drop.MoveTo(Row(0).x, Row(0).y);
  EXPECT_EQ(DropPixel(style, 5, 27), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(DropPixel(style, 5, 2), RGB(0x00, 0x78, 0xD7));
  EXPECT_TRUE(selChanges.empty());

  drop.ClickAt(Row(1));
  EXPECT_FALSE(style->IsDropdown());
  EXPECT_EQ(style->GetCurSel(), 1);
  EXPECT_EQ(style->GetLineStyle(), PS_DASH);
  EXPECT_EQ(selChanges, (std::vector<int>{1}));
  EXPECT_FALSE(list->IsVisible());
  RefPtr<RecordingRenderTarget> rec = RecordFace(style);
  ASSERT_EQ(rec->lines.size(), 1u);
  EXPECT_EQ(rec->lines[0].style, PS_DASH);
  // Reopened, the chosen row is drawn selected and nothing is hot.
  Open(style);
  EXPECT_EQ(DropPixel(style, 5, 27), RGB(0x39, 0x91, 0xD1));
  EXPECT_EQ(DropPixel(style, 5, 2), RGB(0xFF, 0xFF, 0xFF));
  style->CloseUp();
}

TEST_F(LineBoxTest, ArrowKeysStepFromTheHotRowAndScrollIntoSight) {
  KitDriver drop = Open(style);
  SLineList *list = style->GetListBox();
  // From no selection, Down selects the first row.
  drop.Key(VK_DOWN);
  EXPECT_EQ(list->GetCurSel(), 0);
  EXPECT_EQ(selChanges, (std::vector<int>{0}));
  // Two rows show at a time (59 pixels of list); the last one is scrolled
  // into sight, as far as the view goes, and made hot.
  const int lastOrigin = 5 * 25 - 59;
  list->EnsureVisible(4);
  EXPECT_EQ(list->GetViewOrigin().y, lastOrigin);
  drop.MoveTo(20, 50);
  ASSERT_EQ(list->HitTest(CPoint(20, 50)), 4);
  // Down with the hot row on the last item and the selection above it: nothing.
  drop.Key(VK_DOWN);
  EXPECT_EQ(list->GetCurSel(), 0);
  // Up steps from the hot row; row 3 is in sight, so the list stays.
  drop.Key(VK_UP);
  EXPECT_EQ(list->GetCurSel(), 3);
  EXPECT_EQ(list->GetViewOrigin().y, lastOrigin);
  EXPECT_EQ(selChanges, (std::vector<int>{0, 3}));
  EXPECT_EQ(style->GetLineStyle(), PS_DASHDOT);
  // Up again steps from the selection (nothing is hot now), scrolling up.
  drop.Key(VK_UP);
  drop.Key(VK_UP);
  drop.Key(VK_UP);
  EXPECT_EQ(list->GetCurSel(), 0);
  EXPECT_EQ(list->GetViewOrigin().y, 0);
  drop.Key(VK_UP);  // on the first row: nothing
  EXPECT_EQ(list->GetCurSel(), 0);
  // Down a row at a time scrolls a row at a time once the view is passed.
  drop.Key(VK_DOWN);
  EXPECT_EQ(list->GetViewOrigin().y, 0);
  drop.Key(VK_DOWN);
  EXPECT_EQ(list->GetViewOrigin().y, 25);
  drop.Key(VK_DOWN);
  drop.Key(VK_DOWN);
  EXPECT_EQ(list->GetCurSel(), 4);
  EXPECT_EQ(list->GetViewOrigin().y, lastOrigin);
  EXPECT_TRUE(style->IsDropdown());  // keys choose without closing
  style->CloseUp();
}

TEST_F(LineBoxTest, ASubscriberMayRefuseTheChange) {
  SLineList *list = style->GetListBox();
  list->GetEventSet()->subscribeEvent(EventLBSelChanging::EventID, Subscriber(+[](EventLBSelChanging *e) {
                                        e->bCancel = e->nNewSel == 1;
                                        return true;
                                      }));
  KitDriver drop = Open(style);
  drop.ClickAt(Row(1));
  EXPECT_EQ(list->GetCurSel(), -1);
  EXPECT_TRUE(selChanges.empty());
  EXPECT_FALSE(style->IsDropdown());  // the release closes it all the same
  drop = Open(style);
  drop.ClickAt(Row(0));
  EXPECT_EQ(list->GetCurSel(), 0);
  EXPECT_EQ(selChanges, (std::vector<int>{0}));
}

TEST_F(LineBoxTest, DoubleClickAndTypedCharacters) {
  Build(L"<charlinebox name='ld_chars' pos='10,100,@120,@24' dropHeight='200'>"
        L"<liststyle hotTrack='0' itemHeight='20'/>"
        L"<items><item size='1' style='dot'/><item size='5' style='dash'/></items></charlinebox>");
  auto *box = static_cast<SCharLineBox *>(Find<SLineBox>(L"ld_chars"));
  SLineList *list = box->GetListBox();
  std::vector<int> doubleClicks;
  struct Watch {
    std::vector<int> *out;
    bool On(EventLBDbClick *e) {
      out->push_back(e->nCurSel);
      return false;
    }
  } watch{&doubleClicks};
  list->GetEventSet()->subscribeEvent(EventLBDbClick::EventID, Subscriber(&Watch::On, &watch));
  // The box always makes its list hot-tracking.
  KitDriver drop = Open(box);
  drop.Char(L'x');
  drop.Char(L'7');
  EXPECT_EQ(box->chars, L"x7");
  drop.Post(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 30));
  EXPECT_EQ(doubleClicks, (std::vector<int>{1}));
  EXPECT_EQ(list->GetCurSel(), 1);
  box->CloseUp();
}

// The box owns its list: destroyed with its drop-down open, it takes the
// list back and frees it (the sanitizers watch the memory).
TEST_F(LineBoxTest, TheBoxDestroysItsListWithItself) {
  Open(style);
  ASSERT_EQ(style->GetListBox()->GetParent(), style->GetDropDownWnd());
  EXPECT_TRUE(m_host->DestroyChild(style));
  style = nullptr;
  Paint();
  EXPECT_EQ(m_host->FindChildByName(L"ld_style"), nullptr);
  Open(size);
  size->CloseUp();
  EXPECT_TRUE(m_host->DestroyChild(size));
}

TEST_F(LineBoxTest, RowBackgroundsOnPixels) {
  SLineList *list = style->GetListBox();
  EXPECT_EQ(list->SetAttribute(L"colorItemBkgnd", L""), E_FAIL);  // refused, kept
  EXPECT_EQ(list->SetAttribute(L"colorItemBkgnd2", L"#FFFF00"), S_OK);
  EXPECT_EQ(list->SetAttribute(L"colorItemSelBkgnd", L"#FF0000"), S_OK);
  EXPECT_EQ(list->SetAttribute(L"hotTrack", L"0x1"), S_OK);
  style->SetAttribute(L"dropHeight", L"200");
  ASSERT_TRUE(style->SetCurSel(2));
  KitDriver drop = Open(style);
  drop.ClickAt(Row(2));
  drop = Open(style);
  drop.MoveTo(Row(3).x, Row(3).y);
  drop.Post(WM_PAINT);
  const COLORREF expected[5] = {RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0), RGB(0xFF, 0, 0), RGB(0, 0x78, 0xD7),
                                RGB(0xFF, 0xFF, 0xFF)};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(DropPixel(style, 5, i * 25 + 2), expected[i]) << "row " << i;
  // Colours that are the no-colour value fill nothing: the drop-down's
  // green shows through.
  list->SetAttribute(L"colorItemBkgnd", L"#FFFFFF00");
  list->SetAttribute(L"colorItemBkgnd2", L"#FFFFFF00");
  drop.MoveTo(Row(2).x, Row(2).y);
  EXPECT_EQ(DropPixel(style, 5, 4 * 25 + 2), RGB(0, 0xFF, 0));
  EXPECT_EQ(DropPixel(style, 5, 1 * 25 + 2), RGB(0, 0xFF, 0));
  EXPECT_EQ(DropPixel(style, 5, 2 * 25 + 2), RGB(0xFF, 0, 0));
  style->CloseUp();
}

}  // namespace
