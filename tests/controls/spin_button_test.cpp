// The price spin "spinex" off screen, driven with injected mouse input and
// stepped animation frames: what one press announces for its buddy, where
// its halves are, the held repeat frame by frame, the end of a repeat by
// release, hiding and destruction, the buddy lookup and the painted states.
#include "Common/AppEvents.h"
#include "controls/SpinButtonEx.h"
#include "controls/widget_host_fixture.h"
#include "recording_render_target.h"
#include "soui/SMessageLoop.h"
#include "soui/controls/SComboBox.h"
#include "soui/controls/SSpinButtonCtrl.h"
#include "support/kit_driver.h"
#include "support/timer_clock.h"

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// The spin's timeline side, which it keeps protected: compared with the
// host's registrations, never called.
struct SpinTimeline : SSpinButtonEx {
  static ITimelineHandler *Of(SSpinButtonEx *spin) { return spin; }
};

// Notes the skin pictures a paint draws: where, and which state.
class SkinRecorder : public RecordingRenderTarget {
 public:
  using RecordingRenderTarget::RecordingRenderTarget;
  struct Picture {
    CRect dst;
    int state;
  };
  std::vector<Picture> pictures;
  void DrawBitmapEx(const RECT *dst, IBitmap *bitmap, const RECT *src, UINT expandMode, BYTE alpha) override {
    pictures.push_back(Picture{CRect(*dst), src->left / (src->right - src->left)});
    RecordingRenderTarget::DrawBitmapEx(dst, bitmap, src, expandMode, alpha);
  }
};

class SpinTest : public WidgetHostFixture {
 protected:
  void SetUp() override {
    WidgetHostFixture::SetUp();
    LoadSystemResources();
    Build(L"<window name='box' pos='0,0,-0,-0'>"
          L"<edit name='edt_price' pos='10,10,@120,@28'>"
          L"<spinex name='spn_price' pos='-16,0,-0,-0' buddy='edt_price'/></edit>"
          L"<spinex name='spn_alone' pos='200,10,@16,@28'/>"
          L"<spinex name='spn_lost' pos='240,10,@16,@28' buddy='no_such_window'/>"
          L"</window>");
    m_drive = std::make_unique<KitDriver>(m_host.get());
    m_buddy = Find<SWindow>(L"edt_price");
    m_spin = Find<SSpinButtonEx>(L"spn_price");
    Watch(m_spin);
  }
  void TearDown() override {
    m_drive.reset();
    WidgetHostFixture::TearDown();
  }

  // Logs the spin's events: "up <sender name>", "down <sender name>",
  // "value <n> '<text>'".
  void Watch(SSpinButtonEx *spin) {
    spin->GetEventSet()->subscribeEvent(EventSpinButtonUp::EventID, &SpinTest::OnStep, this);
    spin->GetEventSet()->subscribeEvent(EventSpinButtonDown::EventID, &SpinTest::OnStep, this);
    spin->GetEventSet()->subscribeEvent(EventSpinValue2String::EventID, &SpinTest::OnValue, this);
  }
  bool OnStep(EventArgs *e) {
    m_log.push_back(std::wstring(e->GetID() == EventSpinButtonUp::EventID ? L"up " : L"down ") + e->nameFrom);
    EXPECT_EQ(e->sender, m_buddy);
    EXPECT_EQ(e->idFrom, m_buddy->GetID());
    return true;
  }
  bool OnValue(EventSpinValue2String *e) {
    m_log.push_back(L"value " + std::to_wstring(e->nValue) + L" '" + e->strValue.c_str() + L"'");
    return true;
  }
  std::vector<std::wstring> TakeLog() {
    std::vector<std::wstring> out;
    out.swap(m_log);
    return out;
  }

  static CPoint UpOf(SWindow *spin) { return CPoint(spin->GetWindowRect().CenterPoint().x, spin->GetWindowRect().top + 2); }
  static CPoint DownOf(SWindow *spin) {
    return CPoint(spin->GetWindowRect().CenterPoint().x, spin->GetWindowRect().bottom - 2);
  }
  void Press(CPoint pt) {
    m_drive->MoveTo(pt.x, pt.y);
    m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  }
  void Release(CPoint pt) { m_drive->Post(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y)); }
  // Runs `count` animation frames of the host (10 ms each); returns the
  // frame numbers, counted from `first`, on which the spin stepped.
  std::vector<int> Frames(int first, int count) {
    std::vector<int> stepped;
    for (int frame = first; frame < first + count; ++frame) {
      const size_t before = m_log.size();
      m_clock.Advance(10);
      SMessageLoop::PumpMessages();
      if (m_log.size() > before) stepped.push_back(frame);
    }
    return stepped;
  }
  bool Registered(SSpinButtonEx *spin) {
    ITimelineHandler *handler = SpinTimeline::Of(spin);
    if (!m_host->UnregisterTimelineHandler(handler)) return false;
    m_host->RegisterTimelineHandler(handler);
    return true;
  }

  FakeTimerClock m_clock;
  std::unique_ptr<KitDriver> m_drive;
  SWindow *m_buddy = nullptr;
  SSpinButtonEx *m_spin = nullptr;
  std::vector<std::wstring> m_log;
};

TEST_F(SpinTest, AClickAnnouncesOneStepForTheBuddyAndItsValue) {
  struct Case {
    const wchar_t *text;  // the buddy's
    bool up;
    std::vector<std::wstring> log;
  } cases[] = {
      {L"3560", true, {L"up edt_price", L"value 3560 '3560'"}},
      {L"12.5", false, {L"down edt_price", L"value 12 '12'"}},
      {L"abc", true, {L"up edt_price", L"value 0 '0'"}},
      {L" -7x", false, {L"down edt_price", L"value -7 '-7'"}},
      {L"", true, {L"up edt_price", L"value 0 '0'"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)));
    m_buddy->SetWindowText(c.text);
    m_drive->ClickAt(c.up ? UpOf(m_spin) : DownOf(m_spin));
    EXPECT_EQ(TakeLog(), c.log);
    EXPECT_EQ(m_buddy->GetWindowText(), c.text);  // the spin never writes it
    EXPECT_FALSE(Registered(m_spin));
  }
  // A double click is a second press.
  m_buddy->SetWindowText(L"1");
  m_drive->DoubleClickAt(UpOf(m_spin).x, UpOf(m_spin).y);
  EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{L"up edt_price", L"value 1 '1'", L"up edt_price", L"value 1 '1'"}));
}

// The halves split at the middle of the control, wherever the skin's
// smaller pictures are drawn (the default skin is 10 pixels high a part).
TEST_F(SpinTest, TheHalvesSplitTheControlNotThePictures) {
  const CRect rc = m_spin->GetWindowRect();
  const int mid = rc.top + rc.Height() / 2;
  struct Case {
    int y;
    const wchar_t *step;
  } cases[] = {{rc.top, L"up edt_price"},         {rc.top + 1, L"up edt_price"},  {mid, L"up edt_price"},
               {mid + 1, L"down edt_price"},      {rc.bottom - 3, L"down edt_price"},
               {rc.bottom - 1, L"down edt_price"}};
  m_buddy->SetWindowText(L"5");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.y - rc.top);
    EXPECT_EQ(m_spin->HitTest(CPoint(rc.left + 8, c.y)), c.step[0] == L'u' ? 1 : 2);
    m_drive->ClickAt(rc.left + 8, c.y);
    std::vector<std::wstring> log = TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], c.step);
  }
}

TEST_F(SpinTest, WithoutABuddyOnlyThePartIsAnnounced) {
  for (const wchar_t *name : {L"spn_alone", L"spn_lost"}) {
    auto *spin = Find<SSpinButtonEx>(name);
    EXPECT_EQ(spin->GetBuddy(), nullptr);
    Watch(spin);
    m_drive->ClickAt(UpOf(spin));
    m_drive->ClickAt(DownOf(spin));
    EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{L"value 1 ''", L"value 2 ''"}));
  }
}

// Held: no repeat in frames 1 to 50, the first on frame 51, then every 6th
// frame while the pointer stays over the pressed half.
TEST_F(SpinTest, AHeldHalfRepeatsFromFrame51EverySixthFrameWhileThePointerStaysOnIt) {
  m_buddy->SetWindowText(L"7");
  Press(UpOf(m_spin));
  EXPECT_EQ(TakeLog().size(), 2u);  // the press's own step
  EXPECT_TRUE(Registered(m_spin));
  EXPECT_TRUE(Frames(1, 50).empty());
  EXPECT_EQ(Frames(51, 10), (std::vector<int>{51, 57}));
  // Over the other half the repeat pauses, back over the pressed one it
  // goes on in the same rhythm.
  const CPoint down = DownOf(m_spin);
  m_drive->MoveTo(down.x, down.y, MK_LBUTTON);
  EXPECT_TRUE(Frames(61, 10).empty());
  m_drive->MoveTo(UpOf(m_spin).x, UpOf(m_spin).y, MK_LBUTTON);
  EXPECT_EQ(Frames(71, 12), (std::vector<int>{75, 81}));
  std::vector<std::wstring> log = TakeLog();
  EXPECT_EQ(log, (std::vector<std::wstring>{L"up edt_price", L"value 7 '7'", L"up edt_price", L"value 7 '7'",
                                            L"up edt_price", L"value 7 '7'", L"up edt_price", L"value 7 '7'"}));
  // The release ends it and leaves the timeline.
  Release(UpOf(m_spin));
  EXPECT_FALSE(Registered(m_spin));
  EXPECT_TRUE(Frames(83, 100).empty());
  EXPECT_FALSE(m_spin->IsFocused());
}

TEST_F(SpinTest, HidingOrDestroyingARepeatingSpinEndsTheRepeat) {
  Press(DownOf(m_spin));
  Frames(1, 55);
  ASSERT_TRUE(Registered(m_spin));
  m_spin->SetVisible(FALSE);
  EXPECT_FALSE(Registered(m_spin));
  TakeLog();
  EXPECT_TRUE(Frames(56, 60).empty());
  // Shown again the press is over: the capture went with the hiding, so no
  // release could reach it.
  m_spin->SetVisible(TRUE);
  EXPECT_FALSE(Registered(m_spin));
  EXPECT_TRUE(Frames(116, 60).empty());

  // Hidden with its parent.
  Press(UpOf(m_spin));
  Frames(1, 51);
  ASSERT_TRUE(Registered(m_spin));
  m_buddy->SetVisible(FALSE);
  EXPECT_FALSE(Registered(m_spin));
  m_buddy->SetVisible(TRUE);

  // Destroyed with its buddy, the edit it stands in.
  Press(UpOf(m_spin));
  Frames(1, 51);
  m_buddy->GetParent()->DestroyChild(m_buddy);
  m_spin = nullptr;
  m_buddy = nullptr;
  // The frames that follow tick no handler that is gone (the sanitizer
  // builds report one that stayed).
  m_log.clear();
  EXPECT_TRUE(Frames(52, 60).empty());
}

TEST_F(SpinTest, TheBuddyIsFoundInTheEditOrTheComboItStandsIn) {
  EXPECT_EQ(m_spin->GetBuddy(), m_buddy);
  ASSERT_TRUE(m_host->FindChildByName(L"box")->CreateChildren(
      L"<combobox name='cbv_quick_price' pos='10,60,@120,@28'><editstyle name='edt_quick'>"
      L"<spinex name='spn_quick_price' pos='-13,0,-0,-0' buddy='cbv_quick_price' spinSkin='sys_btn_spin'/>"
      L"</editstyle></combobox>"));
  m_host->UpdateChildrenPosition();
  auto *spin = Find<SSpinButtonEx>(L"spn_quick_price");
  auto *combo = Find<SComboBox>(L"cbv_quick_price");
  EXPECT_EQ(spin->GetParent(), combo->GetEditCtrl());
  EXPECT_EQ(spin->GetBuddy(), combo);
}

TEST_F(SpinTest, StoredAttributesChangeNothing) {
  EXPECT_EQ(m_spin->GetMin(), L"0");
  EXPECT_EQ(m_spin->GetMax(), L"1000000");
  EXPECT_EQ(m_spin->GetDef(), L"0");
  EXPECT_EQ(m_spin->GetStep(), L"1");
  EXPECT_TRUE(m_spin->IsCircle());
  struct Case {
    const wchar_t *circle;
    bool on;
  } cases[] = {{L"0", false},     {L"false", false}, {L"FALSE", false}, {L"FALSE\n", false},
               {L"1", true},      {L"yes", true},    {L"00", true},     {L"", true}};
  for (const Case &c : cases) {
    EXPECT_EQ(m_spin->SetAttribute(L"CIRCLE", c.circle), S_OK);
    EXPECT_EQ(m_spin->IsCircle(), c.on) << std::string(c.circle, c.circle + wcslen(c.circle));
  }
  for (const wchar_t *name : {L"min", L"MAX", L"def", L"step"}) EXPECT_EQ(m_spin->SetAttribute(name, L"5"), S_OK);
  EXPECT_EQ(m_spin->GetMin(), L"5");
  EXPECT_EQ(m_spin->GetMax(), L"5");
  EXPECT_EQ(m_spin->GetDef(), L"5");
  EXPECT_EQ(m_spin->GetStep(), L"5");
  m_buddy->SetWindowText(L"100");
  m_drive->ClickAt(UpOf(m_spin));
  EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{L"up edt_price", L"value 100 '100'"}));
  EXPECT_EQ(m_buddy->GetWindowText(), L"100");
}

// The part under the pointer in state 0 disabled, 2 pressed, 1 hovered;
// the other in 0; the down part's states are 3 to 5. The parts are centred
// across and a quarter of the spare height in from the top and bottom.
TEST_F(SpinTest, ThePartsArePaintedByState) {
  m_spin = Find<SSpinButtonEx>(L"spn_alone");  // 16 by 28, the default skin 16 by 10 a part
  const CRect rc = m_spin->GetWindowRect();
  auto paint = [&] {
    auto rec = RefPtr<SkinRecorder>::Adopt(new SkinRecorder(m_host->GetRenderTarget()));
    m_spin->RedrawRegion(rec.get(), &rc);
    std::vector<int> states;
    for (const SkinRecorder::Picture &p : rec->pictures) states.push_back(p.state);
    if (rec->pictures.size() == 2) {
      EXPECT_EQ(rec->pictures[0].dst, CRect(rc.left, rc.top + 4, rc.left + 16, rc.top + 14));
      EXPECT_EQ(rec->pictures[1].dst, CRect(rc.left, rc.bottom - 14, rc.left + 16, rc.bottom - 4));
    }
    return states;
  };
  m_drive->MoveTo(300, 300);
  EXPECT_EQ(paint(), (std::vector<int>{0, 3}));
  m_drive->MoveTo(UpOf(m_spin).x, UpOf(m_spin).y);
  EXPECT_EQ(paint(), (std::vector<int>{1, 3}));
  m_drive->MoveTo(DownOf(m_spin).x, DownOf(m_spin).y);
  EXPECT_EQ(paint(), (std::vector<int>{0, 4}));
  Press(DownOf(m_spin));
  EXPECT_EQ(paint(), (std::vector<int>{0, 5}));
  Release(DownOf(m_spin));
  Press(UpOf(m_spin));
  EXPECT_EQ(paint(), (std::vector<int>{2, 3}));
  Release(UpOf(m_spin));
  m_spin->EnableWindow(FALSE);
  EXPECT_EQ(paint(), (std::vector<int>{0, 3}));
  m_spin->EnableWindow(TRUE);
  m_spin->SetCheck(TRUE);
  EXPECT_EQ(paint(), (std::vector<int>{2, 3}));
}

}  // namespace
