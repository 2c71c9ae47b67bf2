// The shared frame of the multi-column adapters, through a small adapter
// built on it: column names, missing template controls, values on a reused
// row window and row-control subscriptions.
#include "Window/Adapter/McAdapterFrame.h"
#include "soui/controls/SButtonCtrls.h"
#include "widget_host_fixture.h"

#include <string>
#include <vector>

using namespace SOUI;

namespace {

struct TestRow {
  SStringW name;
  COLORREF color;
  int icon;
};

// Fills "txt_name" (text and colour), "img_state" (icon) and "txt_note"
// (which no template below holds), and listens to "btn_del".
class TestAdapter : public CMcAdapterFrame {
 public:
  std::vector<TestRow> rows;
  int deletes = 0;

  int getCount() override { return static_cast<int>(rows.size()); }
  void getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) override {
    BuildRow(pItem, xmlTemplate);
    if (position < 0 || position >= getCount()) return;
    const TestRow &row = rows[static_cast<size_t>(position)];
    SetColumnText(pItem, L"txt_name", row.name);
    SetColumnColor(pItem, L"txt_name", row.color);
    SetColumnIcon(pItem, L"img_state", row.icon);
    SetColumnText(pItem, L"txt_note", L"never shown");
    SetColumnAttribute(pItem, L"txt_missing", L"tksize", L"0.5");
    SubscribeColumn(pItem, L"btn_del", EventCmd::EventID, &TestAdapter::OnDelete, this);
  }
  bool OnDelete(EventCmd *) {
    ++deletes;
    return true;
  }
  using CMcAdapterFrame::FindColumn;
};

const char kTemplate[] =
    "<template itemHeight='20'>"
    "  <text name='txt_name' pos='0,0,100,-0'/>"
    "  <window pos='100,0,-0,-0'><img name='img_state' pos='0,0,16,16'/><button name='btn_del' pos='20,0,60,-0'/></window>"
    "</template>";

class AdapterFrameTest : public WidgetHostFixture {
 protected:
  void SetUp() override {
    WidgetHostFixture::SetUp();
    ASSERT_TRUE(m_template.load_string(kTemplate));
    m_adapter = new TestAdapter();
    m_adapter->rows = {{L"甲", RGBA(255, 32, 74, 255), 1}, {L"乙", RGBA(0, 220, 0, 255), 3}};
    Build(L"<window name='row' pos='0,0,300,20'/>");
    m_row = m_host->FindChildByName(L"row");
    ASSERT_NE(m_row, nullptr);
  }
  void TearDown() override {
    m_adapter->Release();
    WidgetHostFixture::TearDown();
  }
  void Fill(int position) { m_adapter->getView(position, m_row, m_template.document_element()); }

  pugi::xml_document m_template;
  TestAdapter *m_adapter = nullptr;
  SWindow *m_row = nullptr;
};

TEST_F(AdapterFrameTest, ColumnNamesCountFromOne) {
  EXPECT_EQ(m_adapter->GetColumnName(0), L"col1");
  EXPECT_EQ(m_adapter->GetColumnName(12), L"col13");
}

// The template lacks "txt_note" and "txt_missing": they are skipped, the
// rest is filled; refilling the window for another row replaces every value.
TEST_F(AdapterFrameTest, MissingControlsAreSkippedAndAReusedRowShowsOnlyItsOwnValues) {
  Fill(0);
  EXPECT_EQ(m_adapter->FindColumn(m_row, L"txt_note"), nullptr);
  SWindow *name = m_row->FindChildByName(L"txt_name");
  auto *state = m_row->FindChildByName2<SImageWnd>(L"img_state");
  ASSERT_NE(name, nullptr);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(name->GetWindowText(), L"甲");
  EXPECT_EQ(name->GetTextColor(), RGBA(255, 32, 74, 255));
  EXPECT_EQ(state->GetIcon(), 1);

  Fill(1);
  EXPECT_EQ(name->GetWindowText(), L"乙");
  EXPECT_EQ(name->GetTextColor(), RGBA(0, 220, 0, 255));
  EXPECT_EQ(state->GetIcon(), 3);
  EXPECT_EQ(m_row->GetChildrenCount(), 2u);  // built once

  Fill(2);  // beyond the rows: nothing changes
  EXPECT_EQ(name->GetWindowText(), L"乙");
}

TEST_F(AdapterFrameTest, ARowControlsHandlerIsSubscribedOnceHoweverOftenTheRowIsFilled) {
  for (int i = 0; i < 3; ++i) Fill(i % 2);
  SWindow *del = m_row->FindChildByName(L"btn_del");
  ASSERT_NE(del, nullptr);
  del->FireCommand();
  EXPECT_EQ(m_adapter->deletes, 1);
}

}  // namespace
