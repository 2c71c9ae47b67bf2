// The declared attribute tables: a widget written the way the program's
// widgets are (macros in its declaration) reads each kind of value through
// the UI definition, keeps a member unchanged when a value does not read,
// falls back to its base class, and applies each row's repaint or relayout.
#include "soui/SAttr.h"
#include "soui/SHostWnd.h"

#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// A dial whose natural width is ten pixels per tick.
class SGauge : public SWindow {
  SOUI_CLASS_NAME(SGauge, L"gauge")

 public:
  // Each row ties an attribute name to a reader, the member it fills and the effect reported after
  // a successful read. Two rows may share a member: "inner" sets the whole of m_rcInner, "inner-x"
  // just its left and right. The custom row hands the text to OnAttrRange and names no effect, and
  // the ignored row accepts a value without storing it.
  SOUI_ATTRS_BEGIN()
    ATTR_INT(L"value", m_nValue, kAttrRepaint)
    ATTR_INT_RANGE(L"ticks", m_nTicks, 1, 100, kAttrRelayout)
    ATTR_FLOAT_RANGE(L"ratio", m_fRatio, 0.0f, 1.0f, kAttrRepaint)
    ATTR_BOOL(L"reversed", m_bReversed, kAttrRepaint)
    ATTR_COLOR(L"colorNeedle", m_crNeedle, kAttrRepaint)
    ATTR_SKIN(L"dialSkin", m_pDialSkin, kAttrRepaint)
    ATTR_FONT(L"fontScale", m_strScaleFont, kAttrRelayout)
    ATTR_RECT(L"inner", m_rcInner, kAttrRelayout)
    ATTR_RECT_X(L"inner-x", m_rcInner, kAttrRelayout)
    ATTR_SIZE(L"knob", m_szKnob, kAttrRelayout)
    ATTR_STRINGW(L"unit", m_strUnit, kAttrRepaint)
    ATTR_CUSTOM(L"range", OnAttrRange)
    ATTR_IGNORE(L"legacyLook")
  SOUI_ATTRS_END()

  void OnAttributeEffect(unsigned effect, BOOL bLoading) override {
    // Recorded before the base class acts on it, so a test can compare the exact sequence of
    // effects. The base call must stay, as the repaint or relayout itself is left to it.
    effects.push_back(effect);
    SWindow::OnAttributeEffect(effect, bLoading);
  }
  // Makes the tick count visible as a width: the default 5 ticks ask for 50 pixels, 12 ticks for
  // 120.
  SIZE GetDesiredSize() override { return SIZE{10 * m_nTicks, 10}; }

  int m_nValue = 0;
  int m_nTicks = 5;
  float m_fRatio = 0.5f;
  bool m_bReversed = false;
  COLORREF m_crNeedle = CR_INVALID;
  ISkinObj *m_pDialSkin = nullptr;
  SStringW m_strScaleFont;
  RECT m_rcInner{0, 0, 0, 0};
  SIZE m_szKnob{0, 0};
  SStringW m_strUnit;
  int m_nLow = 0, m_nHigh = 0;
  std::vector<unsigned> effects;

 private:
  // "low-high"
  HRESULT OnAttrRange(const SStringW &value, BOOL) {
    // The search starts at index 1, so a leading minus sign belongs to the low number: "-5-3"
    // splits at index 2 into -5 and 3.
    const int dash = value.Find(L'-', 1);
    if (dash < 0) return E_FAIL;
    int low = 0, high = 0;
    // The low value is passed as the lower bound for the high one, so "9-3" fails because 3 is
    // below 9. Both are read into locals first, which leaves the members as they were when either
    // half is bad.
    if (AttrReadInt(value.Left(dash), &low) != S_OK || AttrReadInt(value.Mid(dash + 1), &high, low) != S_OK)
      return E_FAIL;
    m_nLow = low;
    m_nHigh = high;
    return S_OK;
  }
};

class AttrTableTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    m_host = std::make_unique<SHostWnd>(L"LAYOUT:XML_PAINT");
    ASSERT_NE(m_host->Create(nullptr), nullptr);
    m_gauge = new SGauge;
    m_host->InsertChild(m_gauge);
    // Only the left and top are given, so the width comes from GetDesiredSize and follows the tick
    // count.
    ASSERT_EQ(m_gauge->SetAttribute(L"pos", L"10,300"), S_OK);
    // Lays the gauge out now, so a test can read its window rectangle at once.
    m_host->UpdateWindow();
  }
  void TearDown() override {
    // The host goes before the base fixture is torn down, and takes the gauge with it; m_gauge
    // must not be used after this.
    m_host.reset();
    UiFixture::TearDown();
  }

  std::unique_ptr<SHostWnd> m_host;
  SGauge *m_gauge = nullptr;  // owned by the host's tree
};

// All rows run on one gauge and build on each other, so their order matters: "4x" is expected to
// leave the 16 stored by the "0x10" row before it.
TEST_F(AttrTableTest, EachReaderStoresWhatReadsAndKeepsTheMemberOtherwise) {
  struct Case {
    const wchar_t *name;
    const wchar_t *value;
    HRESULT hr;
    // Checked after failed reads too, where it describes the value kept from an earlier row.
    std::function<bool(const SGauge &)> holds;
  } cases[] = {
      {L"value", L"42", S_OK, [](const SGauge &g) { return g.m_nValue == 42; }},
      {L"VALUE", L"0x10", S_OK, [](const SGauge &g) { return g.m_nValue == 16; }},  // names in any case
      {L"value", L"4x", E_FAIL, [](const SGauge &g) { return g.m_nValue == 16; }},
      {L"ticks", L"100", S_OK, [](const SGauge &g) { return g.m_nTicks == 100; }},
      {L"ticks", L"0", E_FAIL, [](const SGauge &g) { return g.m_nTicks == 100; }},  // below the range
      {L"ticks", L"101", E_FAIL, [](const SGauge &g) { return g.m_nTicks == 100; }},
      {L"ratio", L"0.25", S_OK, [](const SGauge &g) { return g.m_fRatio == 0.25f; }},
      {L"ratio", L"1.5", E_FAIL, [](const SGauge &g) { return g.m_fRatio == 0.25f; }},
      {L"reversed", L"true", S_OK, [](const SGauge &g) { return g.m_bReversed; }},
      {L"reversed", L"yes", E_FAIL, [](const SGauge &g) { return g.m_bReversed; }},
      {L"colorNeedle", L"@color/red", S_OK, [](const SGauge &g) { return Rgb(g.m_crNeedle) == RGB(255, 0, 0); }},
      {L"colorNeedle", L"#808080", S_OK, [](const SGauge &g) { return Rgb(g.m_crNeedle) == RGB(128, 128, 128); }},
      {L"colorNeedle", L"@color/none", E_FAIL,
       [](const SGauge &g) { return Rgb(g.m_crNeedle) == RGB(128, 128, 128); }},
      {L"dialSkin", L"frame", S_OK,
       [](const SGauge &g) { return g.m_pDialSkin != nullptr && g.m_pDialSkin->GetSkinName() == L"frame"; }},
      {L"dialSkin", L"no_such_skin", E_FAIL, [](const SGauge &g) { return g.m_pDialSkin != nullptr; }},
      {L"dialSkin", L"", S_OK, [](const SGauge &g) { return g.m_pDialSkin == nullptr; }},
      {L"fontScale", L"size:20", S_OK, [](const SGauge &g) { return g.m_strScaleFont == L"size:20"; }},
      {L"fontScale", L"size:big", E_FAIL, [](const SGauge &g) { return g.m_strScaleFont == L"size:20"; }},
      {L"inner", L"1,2,3,4", S_OK,
       [](const SGauge &g) { return CRect(g.m_rcInner).EqualRect(CRect(1, 2, 3, 4)); }},
      {L"inner-x", L"7", S_OK, [](const SGauge &g) { return CRect(g.m_rcInner).EqualRect(CRect(7, 2, 7, 4)); }},
      {L"inner", L"1,2,3", E_FAIL, [](const SGauge &g) { return CRect(g.m_rcInner).EqualRect(CRect(7, 2, 7, 4)); }},
      {L"knob", L"12,8", S_OK, [](const SGauge &g) { return g.m_szKnob.cx == 12 && g.m_szKnob.cy == 8; }},
      {L"knob", L"12", E_FAIL, [](const SGauge &g) { return g.m_szKnob.cx == 12; }},
      {L"unit", L"@string/title", S_OK, [](const SGauge &g) { return g.m_strUnit == L"澜岳"; }},  // resolved first
      {L"range", L"3-9", S_OK, [](const SGauge &g) { return g.m_nLow == 3 && g.m_nHigh == 9; }},
      {L"range", L"9-3", E_FAIL, [](const SGauge &g) { return g.m_nLow == 3 && g.m_nHigh == 9; }},
      {L"legacyLook", L"anything", S_OK, [](const SGauge &) { return true; }},
      // Not in the gauge's table: the window's.
      {L"colorBkgnd", L"@color/gray", S_OK, [](const SGauge &) { return true; }},
      {L"tip", L"hint", S_OK, [](const SGauge &g) { return g.GetToolTipText() == L"hint"; }},
      {L"no_such_attribute", L"1", E_FAIL, [](const SGauge &) { return true; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::wstring(c.name) + L"=" + c.value);
    EXPECT_EQ(m_gauge->SetAttribute(c.name, c.value), c.hr);
    EXPECT_TRUE(c.holds(*m_gauge));
  }
}

TEST_F(AttrTableTest, EffectsFollowTheRowAndOnlySuccessfulReads) {
  // Drops whatever the set-up recorded, such as effects of setting "pos".
  m_gauge->effects.clear();
  ASSERT_EQ(m_gauge->SetAttribute(L"value", L"3"), S_OK);
  ASSERT_EQ(m_gauge->SetAttribute(L"value", L"x"), E_FAIL);
  ASSERT_EQ(m_gauge->SetAttribute(L"range", L"1-2"), S_OK);  // a handler updates by itself
  ASSERT_EQ(m_gauge->SetAttribute(L"ticks", L"9"), S_OK);
  // Four calls leave two effects: the repaint of value=3 and the relayout of ticks=9. The
  // unreadable "x" and the custom "range" add none.
  EXPECT_EQ(m_gauge->effects, (std::vector<unsigned>{kAttrRepaint, kAttrRelayout}));
}

TEST_F(AttrTableTest, RelayoutRowResizesAContentSizedWindow) {
  EXPECT_EQ(m_gauge->GetWindowRect().Width(), 50);
  ASSERT_EQ(m_gauge->SetAttribute(L"ticks", L"12"), S_OK);
  // The new width is read only after this update, once the pending relayout has been carried out.
  m_host->UpdateWindow();
  EXPECT_EQ(m_gauge->GetWindowRect().Width(), 120);

  // While a layout loads, the loader lays the tree out once at the end.
  ASSERT_EQ(m_gauge->SetAttribute(L"ticks", L"3", TRUE), S_OK);
  m_host->UpdateWindow();
  // The member is 3 by now, which would ask for 30 pixels, but a value set with the loading flag
  // requests no layout, so the old 120 stands.
  EXPECT_EQ(m_gauge->GetWindowRect().Width(), 120);
}

}  // namespace
