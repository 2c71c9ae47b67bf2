// The overlay's part the drawings and the K-line window use: its event set
// and the recomputation of every drawing.
#include <string>

#include "Common/AppEvents.h"
#include "drawbox/drawing_fixture.h"

namespace {

using DrawingOverlayTest = DrawingTest;

TEST_F(DrawingOverlayTest, RegistersTheSixDrawOrderEvents) {
  SOUI::SEventSet *events = m_overlay->GetEventSet();
  const DWORD ids[] = {EventDrawOrder::EventID,    EventDrawOrderFail::EventID,   EventDrawOrderUpdate::EventID,
                       EventDrawOrderAtt::EventID, EventDrawOrderDelete::EventID, EventDrawOrderDeleteAll::EventID};
  for (DWORD id : ids) EXPECT_TRUE(events->isEventPresent(id)) << id;
  EXPECT_EQ(std::wstring(CQXLine::GetClassName()), L"qxline");
}

TEST_F(DrawingOverlayTest, RecomputeAllFollowsTheBarsForEveryDrawing) {
  CDrawLine *segment = Loaded(kDrawLineSegment, {{100, 200}, {200, 150}});
  CDrawLine *circle = Loaded(kDrawLineCircle, {{300, 100}, {320, 100}});
  IDrawingOverlay *overlay = m_overlay.get();  // as the K-line window sees it

  m_host.SetBars(15);  // bar 22 (x 300) is gone
  overlay->RecomputeAll();
  EXPECT_FALSE(segment->GetPath()->isEmpty());
  EXPECT_TRUE(circle->GetPath()->isEmpty());

  m_host.SetBars(40);
  overlay->RecomputeAll();
  EXPECT_FALSE(circle->GetPath()->isEmpty());
  EXPECT_EQ(circle->GetAnchors()[1].m_x, 320);
}

}  // namespace
