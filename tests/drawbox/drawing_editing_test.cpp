// Placing and moving drawings with the mouse over a chart of known bars,
// and the rows the drawings write to a scratch database.
#include <memory>
#include <string>
#include <vector>

#include "Common/AppEvents.h"
#include "DrawBox/DrawOrderLine.h"
#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"
#include "Window/DrawDlg.h"
#include "drawbox/drawing_fixture.h"
#include "http/LogCapture.h"
#include "support/scratch_database.h"

namespace {

// Drawings are driven with presses, moves and releases at chosen pixels, and both their anchors in
// memory and the rows read back from the database are checked. Presses place and store anchors
// until the tool has all it needs. From then on HitTest decides what the next press grabs, so it
// must run before each drag; OnMouseMove shifts the grabbed part, and OnMouseUp writes the rows
// and snaps the anchors to their bars' centres. Expected values follow from ChartHostStub: x lies
// in bar (x - 75) / 10, and the price is 4100 - y / 2. A draw-order line differs: its release
// raises an event and stores nothing.
class DrawingEditingTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    ASSERT_TRUE(m_db.Opened());
  }

  // Gives -1 when the query yields no row, so a failed query cannot pass for a count of 0.
  static int64_t Count(const wchar_t *sql) {
    DBStatement query(sql);
    return query.NextRow() ? query.ColumnInt64(0) : -1;
  }
  // Goes by the key that ChartHostStub::GetDrawKey returns: first the chart's one DRAW_LINE row,
  // then the drawings under it. A chart without that row gives an empty list.
  static std::vector<CDrawLineAttRecord> StoredDrawings() {
    std::vector<CDrawLineAttRecord> drawings;
    CDrawLineRecord set;
    if (DBSelectDrawLineByKey(L"E1.F.C1.2101.6", set)) DBSelectDrawLineAtts(set.m_id, drawings);
    return drawings;
  }
  static std::vector<CDrawLinePointRecord> StoredPoints(const CDrawLine *drawing) {
    std::vector<CDrawLinePointRecord> points;
    DBSelectDrawLinePoints(drawing->GetAttributes().m_id, points);
    return points;
  }
  // The drawing's anchors equal its stored rows, in order.
  static void ExpectStored(const CDrawLine *drawing) {
    const std::vector<CDrawLinePointRecord> rows = StoredPoints(drawing);
    // A failure here leaves only this helper, not the calling test. It keeps the loop from reading
    // past the anchors when there are more rows than anchors.
    ASSERT_EQ(rows.size(), drawing->GetAnchors().size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const CDrawLinePointRecord &anchor = drawing->GetAnchors()[i].m_point;
      EXPECT_EQ(rows[i].m_id, anchor.m_id) << i;
      EXPECT_EQ(rows[i].m_pos, static_cast<int32_t>(i));
      EXPECT_EQ(rows[i].m_time, anchor.m_time) << i;
      EXPECT_DOUBLE_EQ(rows[i].m_price, anchor.m_price) << i;
    }
  }
  // Every insert into `table` fails from now on.
  static void RefuseInsertsInto(const std::wstring &table) {
    // The trigger aborts each insert before it happens, while reading and updating the table still
    // work. It must be set up before the press whose write is meant to fail.
    const std::wstring trigger =
        L"create trigger refuse_" + table + L" before insert on " + table + L" begin select raise(abort, 'refused'); end;";
    ASSERT_EQ(DBExec(trigger.c_str()), SQLITE_OK);
  }
  static POINT ScreenPoint(const CDrawLine *drawing, size_t i) { return drawing->GetAnchors()[i].ScreenPoint(); }

  // As a member it is built before SetUp and destroyed after TearDown, so the database stays open
  // throughout both, those of the base class included.
  ScratchDatabase m_db;
  LogCapture m_log;
};

// Expands to two statements and evaluates pt twice, so it needs braces as the body of an if or a
// loop.
#define EXPECT_POINT(pt, ex, ey) \
  EXPECT_EQ((pt).x, ex);         \
  EXPECT_EQ((pt).y, ey)

TEST_F(DrawingEditingTest, FirstPressStoresTheDrawingAndEveryPressItsAnchor) {
  CDrawLine *segment = Make(kDrawLineSegment);
  EXPECT_FALSE(segment->OnMouseDown(0, POINT{103, 150}));  // in the column of bar 2
  EXPECT_POINT(ScreenPoint(segment, 0), 103, 150);           // at the press while the button is down

  EXPECT_EQ(Count(L"select count(*) from DRAW_LINE"), 1);
  const std::vector<CDrawLineAttRecord> drawings = StoredDrawings();
  ASSERT_EQ(drawings.size(), 1u);
  // A new drawing takes its colours, size and style from the drawing dialog's current attributes,
  // so the stored row is compared with those and not with constants.
  const CDrawLineAttRecord palette = CDrawDlg::GetInstance()->GetAttributes();
  EXPECT_EQ(drawings[0].m_id, segment->GetAttributes().m_id);
  EXPECT_EQ(drawings[0].m_name, L"线段");
  EXPECT_EQ(drawings[0].m_type, 10001);
  EXPECT_EQ(drawings[0].m_show, 1);
  EXPECT_EQ(drawings[0].m_selectColor, palette.m_selectColor);
  EXPECT_EQ(drawings[0].m_color, palette.m_color);
  EXPECT_EQ(drawings[0].m_size, palette.m_size);
  EXPECT_EQ(drawings[0].m_style, palette.m_style);
  // The time comes from the clock, so only its length is checked: a text such as "2021-01-04
  // 09:00:00" has 19 characters.
  EXPECT_EQ(drawings[0].m_createTime.size(), 19u);

  std::vector<CDrawLinePointRecord> points = StoredPoints(segment);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].m_pos, 0);
  // (103 - 75) / 10 = 2 picks the bar and 4100 - 150 / 2 = 4025 the price. Bar 2 has its centre at
  // 75 + 20 + 5 = 100, where the anchor lands on release; y stays as pressed.
  EXPECT_EQ(points[0].m_time, ChartHostStub::BarTime(2));
  EXPECT_DOUBLE_EQ(points[0].m_price, 4025);
  EXPECT_EQ(segment->GetAnchors()[0].m_barIndex, 2);

  segment->OnMouseUp(0, POINT{103, 150});
  EXPECT_POINT(ScreenPoint(segment, 0), 100, 150);  // snapped to its bar's centre

  // Between the presses the figure follows the mouse.
  segment->OnMouseMove(0, POINT{207, 123});
  EXPECT_POINT(segment->GetPendingPoint(), 207, 123);
  // The provisional line runs from (100, 150) to (207, 123) and passes x = 205 at about y = 123.5.
  // Once the mouse is at (300, 250), it passes there at y = 202.5, so the same point misses.
  EXPECT_TRUE(segment->HitTest(POINT{205, 124}));
  EXPECT_EQ(segment->GetHitPart(), CDrawLine::kHitFigure);
  segment->OnMouseMove(0, POINT{300, 250});
  EXPECT_FALSE(segment->HitTest(POINT{205, 124}));

  EXPECT_TRUE(segment->OnMouseDown(0, POINT{207, 123}));
  segment->OnMouseUp(0, POINT{207, 123});
  points = StoredPoints(segment);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1].m_pos, 1);
  // (207 - 75) / 10 = 13, and 4100 - 123 / 2.0 = 4038.5. Bar 13 has its centre at 210, which is
  // the anchor's x after the release.
  EXPECT_EQ(points[1].m_time, ChartHostStub::BarTime(13));
  EXPECT_DOUBLE_EQ(points[1].m_price, 4038.5);
  ExpectStored(segment);
  EXPECT_POINT(ScreenPoint(segment, 1), 210, 123);

  // A second drawing of the chart shares its DRAW_LINE row.
  CDrawLine *circle = Make(kDrawLineCircle);
  circle->OnMouseDown(0, POINT{300, 100});
  EXPECT_EQ(Count(L"select count(*) from DRAW_LINE"), 1);
  EXPECT_EQ(StoredDrawings().size(), 2u);
  EXPECT_EQ(circle->GetAttributes().m_drawLineId, segment->GetAttributes().m_drawLineId);
  // Two anchors of the segment and the first one of the circle, which is stored although the
  // circle is not complete yet.
  EXPECT_EQ(Count(L"select count(*) from DRAW_LINE_OPINT"), 3);
}

TEST_F(DrawingEditingTest, AThreeAnchorToolIsCompleteAtTheThirdPress) {
  CDrawLine *parallel = Make(kDrawLineParallel);
  const POINT presses[] = {{100, 200}, {200, 150}, {150, 100}};
  // OnMouseDown returns true only for the press that places the last anchor; the rows are there
  // earlier, one more after each press.
  const bool complete[] = {false, false, true};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(parallel->OnMouseDown(0, presses[i]), complete[i]) << i;
    parallel->OnMouseUp(0, presses[i]);
    EXPECT_EQ(static_cast<int>(StoredPoints(parallel).size()), i + 1);
  }
  ExpectStored(parallel);
  // Complete, a press starts a drag and places nothing.
  parallel->HitTest(POINT{100, 200});
  EXPECT_FALSE(parallel->OnMouseDown(0, POINT{100, 200}));
  parallel->OnMouseUp(0, POINT{100, 200});
  EXPECT_EQ(parallel->GetAnchors().size(), 3u);
  EXPECT_EQ(Count(L"select count(*) from DRAW_LINE_OPINT"), 3);
}

TEST_F(DrawingEditingTest, DraggingTheFigureKeepsTheAnchorsOffsetsAndRetimesThem) {
  CDrawLine *segment = Make(kDrawLineSegment);
  Place(segment, {At(2, 4025), At(12, 4050)}, POINT{});  // (100, 150) and (200, 100)

  ASSERT_TRUE(segment->HitTest(POINT{150, 125}));
  ASSERT_EQ(segment->GetHitPart(), CDrawLine::kHitFigure);
  EXPECT_FALSE(segment->OnMouseDown(0, POINT{150, 125}));
  segment->OnMouseMove(0, POINT{173, 135});
  // The mouse went from (150, 125) to (173, 135), so both anchors shift by (23, 10) and keep their
  // distance. They are not snapped while the button is down.
  EXPECT_POINT(ScreenPoint(segment, 0), 123, 160);
  EXPECT_POINT(ScreenPoint(segment, 1), 223, 110);
  // Times and prices already follow during the drag: (123 - 75) / 10 = 4 and (223 - 75) / 10 = 14,
  // with prices 4100 - 80 = 4020 and 4100 - 55 = 4045.
  EXPECT_EQ(segment->GetAnchors()[0].m_point.m_time, ChartHostStub::BarTime(4));
  EXPECT_EQ(segment->GetAnchors()[1].m_point.m_time, ChartHostStub::BarTime(14));
  EXPECT_DOUBLE_EQ(segment->GetAnchors()[0].m_point.m_price, 4020);
  EXPECT_DOUBLE_EQ(segment->GetAnchors()[1].m_point.m_price, 4045);

  // Dragged past the newest bar, an anchor takes the newest bar's time.
  segment->OnMouseMove(0, POINT{500, 135});
  // The shift is now 350, which puts the second anchor at x = 550. That would be bar 47, but the
  // chart ends at bar 39.
  EXPECT_EQ(segment->GetAnchors()[1].m_point.m_time, ChartHostStub::BarTime(39));
  EXPECT_EQ(segment->GetAnchors()[1].m_barIndex, 39);

  // Back from beyond the last bar, both anchors must return to their places. Had the limit at bar
  // 39 altered the second anchor's offset, it would not end at 220 below.
  segment->OnMouseMove(0, POINT{173, 135});
  segment->OnMouseUp(0, POINT{173, 135});
  ExpectStored(segment);
  EXPECT_POINT(ScreenPoint(segment, 0), 120, 160);
  EXPECT_POINT(ScreenPoint(segment, 1), 220, 110);
  EXPECT_FALSE(segment->IsPressed());
}

TEST_F(DrawingEditingTest, DraggingAHandleMovesThatAnchorOnly) {
  CDrawLine *segment = Make(kDrawLineSegment);
  Place(segment, {At(2, 4025), At(12, 4050)}, POINT{});
  // A copy, not a reference, so the values from before the drag remain for the comparison at the
  // end.
  const CDrawLinePointRecord first = segment->GetAnchors()[0].m_point;

  // One pixel off the anchor at (200, 100) still counts as its handle, and the handle wins over
  // the figure, which also passes here.
  ASSERT_TRUE(segment->HitTest(POINT{201, 99}));
  ASSERT_EQ(segment->GetHitPart(), CDrawLine::kHitHandle);
  ASSERT_EQ(segment->GetHitHandle(), 1);
  segment->OnMouseDown(0, POINT{201, 99});
  segment->OnMouseMove(0, POINT{303, 50});
  // The anchor goes to the mouse itself. Adding the mouse's path from (201, 99) to the old place
  // would give (302, 51).
  EXPECT_POINT(ScreenPoint(segment, 1), 303, 50);
  EXPECT_POINT(ScreenPoint(segment, 0), 100, 150);
  segment->OnMouseUp(0, POINT{303, 50});

  ExpectStored(segment);
  // (303 - 75) / 10 = 22 and 4100 - 50 / 2 = 4075. The release then moves x from 303 to the centre
  // of bar 22, which is 300.
  EXPECT_EQ(segment->GetAnchors()[1].m_point.m_time, ChartHostStub::BarTime(22));
  EXPECT_DOUBLE_EQ(segment->GetAnchors()[1].m_point.m_price, 4075);
  EXPECT_POINT(ScreenPoint(segment, 1), 300, 50);
  EXPECT_EQ(segment->GetAnchors()[0].m_point.m_time, first.m_time);
  EXPECT_DOUBLE_EQ(segment->GetAnchors()[0].m_point.m_price, first.m_price);
}

TEST_F(DrawingEditingTest, EveryReleaseRewritesTheAnchorsRowsEvenWithoutMovement) {
  CDrawLine *segment = Make(kDrawLineSegment);
  Place(segment, {At(2, 4025), At(12, 4050)}, POINT{});
  // Someone else changed the rows meanwhile.
  for (const CDrawAnchor &anchor : segment->GetAnchors()) {
    // The change is made on a copy with the same id, so the row differs from the anchor that the
    // drawing holds in memory.
    CDrawLinePointRecord changed = anchor.m_point;
    changed.m_time = ChartHostStub::BarTime(30);
    changed.m_price = 1;
    ASSERT_TRUE(DBUpdateDrawLinePoint(changed));
  }
  ASSERT_TRUE(segment->HitTest(POINT{150, 125}));
  segment->OnMouseDown(0, POINT{150, 125});
  segment->OnMouseUp(0, POINT{150, 125});
  ExpectStored(segment);
  // The values in memory win: bar 12 replaces the bar 30 written above, although the mouse never
  // moved.
  EXPECT_EQ(StoredPoints(segment)[1].m_time, ChartHostStub::BarTime(12));
}

// The main window's part: it takes the reported price and reloads the
// overlay, which deletes the line.
class DrawOrderReleaseTest : public DrawingEditingTest {
 protected:
  struct Update {
    int64_t id;
    double price;
  };

  void SetUp() override {
    DrawingEditingTest::SetUp();
    m_overlay->GetEventSet()->subscribeEvent(EventDrawOrderUpdate::EventID, &DrawOrderReleaseTest::OnUpdate, this);
  }
  void NewLine(const CDrawLinePointRecord &point) {
    m_line = std::make_unique<CDrawOrderLine>(&m_host, m_overlay.get(), 2, 1);
    m_line->AddAnchor(point);
  }
  bool OnUpdate(SOUI::EventArgs *e) {
    auto *evt = static_cast<EventDrawOrderUpdate *>(e);
    EXPECT_EQ(evt->sender, m_overlay.get());
    m_updates.push_back({evt->m_drawOrderId, evt->m_price});
    // This deletes the line while its own OnMouseUp is still running, so OnMouseUp must not touch
    // the line after raising the event. The id and price come from the event and are saved first.
    m_line.reset();
    return true;
  }

  std::unique_ptr<CDrawOrderLine> m_line;
  std::vector<Update> m_updates;
};

TEST_F(DrawOrderReleaseTest, ReleasingADrawOrderLineReportsItsPriceAndWritesNothing) {
  CDrawLinePointRecord point;
  point.m_id = 5000000001;  // draw-order ids are 64-bit
  point.m_price = 4000;

  // A plain click reports the unchanged price.
  NewLine(point);
  // A price of 4000 lies at y = (4100 - 4000) * 2 = 200. The anchor has no time set, and the line
  // is hit at x = 300 all the same.
  ASSERT_TRUE(m_line->HitTest(POINT{300, 200}));
  m_line->OnMouseDown(0, POINT{300, 200});
  m_line->OnMouseUp(0, POINT{300, 200});
  ASSERT_EQ(m_updates.size(), 1u);
  EXPECT_EQ(m_updates[0].id, 5000000001);
  EXPECT_DOUBLE_EQ(m_updates[0].price, 4000);
  EXPECT_EQ(m_line, nullptr);

  // A drag reports the price under the line's new place.
  NewLine(point);
  ASSERT_TRUE(m_line->HitTest(POINT{300, 200}));
  m_line->OnMouseDown(0, POINT{300, 200});
  m_line->OnMouseMove(0, POINT{320, 180});
  m_line->OnMouseUp(0, POINT{320, 180});
  ASSERT_EQ(m_updates.size(), 2u);
  // Moving up 20 pixels to y = 180 gives 4100 - 180 / 2 = 4010; the sideways movement has no
  // effect on the price.
  EXPECT_DOUBLE_EQ(m_updates[1].price, 4010);

  EXPECT_EQ(Count(L"select count(*) from DRAW_LINE"), 0);
  EXPECT_EQ(Count(L"select count(*) from DRAW_LINE_OPINT"), 0);
}

TEST_F(DrawingEditingTest, AFailedWriteIsLoggedAndTheDrawingStaysInMemory) {
  RefuseInsertsInto(L"DRAW_LINE_ATT");
  CDrawLine *segment = Make(kDrawLineSegment);
  EXPECT_FALSE(segment->OnMouseDown(0, POINT{100, 150}));
  segment->OnMouseUp(0, POINT{100, 150});
  // The return value still reports completion at the second press, as it counts the anchors in
  // memory and not the stored rows.
  EXPECT_TRUE(segment->OnMouseDown(0, POINT{200, 100}));
  segment->OnMouseUp(0, POINT{200, 100});

  // One error for two presses: only the first press tries to store the drawing, and the second
  // does not try again.
  EXPECT_EQ(m_log.CountErrors("insert into DRAW_LINE_ATT is fail:"), 1);
  EXPECT_EQ(m_log.CountErrors("insert into DRAW_LINE_OPINT is fail:"), 2);  // no drawing to hang them on
  // Id 0 means not stored, for the drawing as well as for its anchors.
  EXPECT_EQ(segment->GetAttributes().m_id, 0);
  ASSERT_EQ(segment->GetAnchors().size(), 2u);
  EXPECT_EQ(segment->GetAnchors()[0].m_point.m_id, 0);
  EXPECT_TRUE(segment->HitTest(POINT{150, 125}));
  EXPECT_EQ(Count(L"select count(*) from DRAW_LINE_OPINT"), 0);
}

TEST_F(DrawingEditingTest, AFailedDrawingSetStoresNoDrawing) {
  // The trigger sits on DRAW_LINE alone. The other two tables would still accept inserts, so their
  // staying empty shows that the drawing's insert depends on its parent row.
  RefuseInsertsInto(L"DRAW_LINE");
  CDrawLine *segment = Make(kDrawLineSegment);
  segment->OnMouseDown(0, POINT{100, 150});
  EXPECT_EQ(m_log.CountErrors("insert into DRAW_LINE is fail:"), 1);
  EXPECT_EQ(m_log.CountErrors("insert into DRAW_LINE_ATT is fail:"), 0) << "not even tried";
  EXPECT_EQ(Count(L"select count(*) from DRAW_LINE_ATT"), 0);
  EXPECT_EQ(segment->GetAttributes().m_id, 0);
  EXPECT_EQ(segment->GetAnchors().size(), 1u);
}

// The rows read back build the same drawing, painted at its bars' centres.
TEST_F(DrawingEditingTest, AStoredDrawingLoadsBackFromItsRows) {
  CDrawLine *triangle = Make(kDrawLineTriangle);
  Place(triangle, {POINT{103, 150}, POINT{207, 123}, POINT{254, 260}}, POINT{});

  const std::vector<CDrawLineAttRecord> drawings = StoredDrawings();
  ASSERT_EQ(drawings.size(), 1u);
  std::vector<CDrawLinePointRecord> points;
  DBSelectDrawLinePoints(drawings[0].m_id, points);
  // CreateDrawLine picks the class from the stored type and hands back a plain pointer, which the
  // test owns here.
  std::unique_ptr<CDrawLine> loaded(CreateDrawLine(drawings[0].m_type, &m_host, m_overlay.get()));
  ASSERT_NE(loaded, nullptr);
  loaded->Load(drawings[0], points);

  EXPECT_EQ(loaded->GetName(), L"三角形");
  EXPECT_EQ(loaded->GetAttributes().m_id, triangle->GetAttributes().m_id);
  EXPECT_EQ(loaded->GetAttributes().m_color, triangle->GetAttributes().m_color);
  ASSERT_EQ(loaded->GetAnchors().size(), 3u);
  // The presses at x = 103, 207 and 254 fall into bars 2, 13 and 17 with centres 100, 210 and 250.
  // y survives the way through the price: 123 is stored as 4038.5, and (4100 - 4038.5) * 2 is 123
  // again.
  const POINT expected[] = {{100, 150}, {210, 123}, {250, 260}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_POINT(ScreenPoint(loaded.get(), i), expected[i].x, expected[i].y);
    EXPECT_POINT(ScreenPoint(triangle, i), expected[i].x, expected[i].y);
  }
}

}  // namespace
