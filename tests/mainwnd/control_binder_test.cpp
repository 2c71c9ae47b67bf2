// The control binder over a small layout and table of its own: each place
// finds its own widget, missing widgets are skipped, and the rich edits'
// change reporting is switched on right after their 16000 subscription.
#include "Window/ControlBinder.h"

#include "res/norvik_ui_fixture.h"
#include "support/kit_driver.h"

#include <soui/SObjectFactory.h>
#include <soui/controls/BasicEvents.h>
#include <soui/controls/SRichEdit.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Everything the test's widgets and handlers did, in order.
std::vector<std::wstring> g_log;

// A sender without a name logs as an empty string; building a std::wstring from a null pointer
// would be undefined.
std::wstring SenderOf(SOUI::EventArgs *e) { return e->nameFrom != nullptr ? e->nameFrom : L""; }

// A rich edit that logs EM_SETEVENTMASK and, at that moment, raises a text
// change: the handler hears it only when its slot was subscribed before.
class RecordingEdit : public SOUI::SEdit {
  // The second argument is the element name under which kLayout creates this class, so it must
  // match the recordedit tags there.
  SOUI_CLASS_NAME(RecordingEdit, L"recordedit")

 public:
  BOOL ProcessSwndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult) override {
    if (uMsg == EM_SETEVENTMASK) {
      // Any mask other than exactly ENM_CHANGE, or a non-zero wParam, adds " ?" to the line, so
      // the exact log comparison in the edits test fails on a wrong mask as well as on a missing
      // one.
      g_log.push_back(L"mask " + std::wstring(GetName()) + (lParam == ENM_CHANGE && wParam == 0 ? L"" : L" ?"));
      // The event goes out while the mask message is still being handled. If the change slot is
      // already subscribed, a "change" line follows the "mask" line at once; if not, the event
      // goes unheard and the log shows the mask alone.
      SOUI::EventRENotify change(this);
      change.iNotify = 0x300;
      FireEvent(change);
    }
    // The base class still gets the message, so the edit treats the mask as it would without the
    // recording.
    return SOUI::SEdit::ProcessSwndMessage(uMsg, wParam, lParam, lResult);
  }
};

class BindingHost : public SOUI::SHostWnd {
 public:
  explicit BindingHost(const wchar_t *xml) { m_strLayoutXml = xml; }
  bool OnRefresh(SOUI::EventArgs *e) { return Log(L"refresh", e); }
  bool OnCommand(SOUI::EventArgs *e) { return Log(L"command", e); }
  bool OnChange(SOUI::EventArgs *e) { return Log(L"change", e); }

 private:
  // Writes one line per handler call, such as "refresh btn_refresh_jy in lay_status". The parent's
  // name is what tells apart two widgets that share a name, so a bound widget needs a named parent
  // in kLayout.
  bool Log(const wchar_t *what, SOUI::EventArgs *e) {
    std::wstring line = std::wstring(what) + L" " + SenderOf(e);
    if (e->sender != nullptr) line += L" in " + std::wstring(static_cast<SOUI::SWindow *>(e->sender)->GetParent()->GetName());
    g_log.push_back(line);
    return true;
  }
};

// Names repeat on purpose: btn_refresh_jy stands in both status bars and btn_allclose_order on
// both tab pages, so a lookup by name alone could land on the wrong one. Container names are
// unique, which In() relies on.
constexpr wchar_t kLayout[] = LR"(<SOUI size="400,300">
  <window name="lay_status_chart" pos="0,0,-0,@30">
    <button name="btn_refresh_jy" pos="0,0,@40,@30"/>
  </window>
  <window name="lay_status" pos="0,30,-0,@30">
    <button name="btn_refresh_jy" pos="0,0,@40,@30"/>
  </window>
  <tabctrl name="tab_transaction_list" pos="0,60,-0,@60" tabHeight="0" curSel="0">
    <page title="0"><window name="page0" pos="0,0,-0,-0"><button name="btn_allclose_order" pos="0,0,@40,@30"/></window></page>
    <page title="1"><window name="page1" pos="0,0,-0,-0"><button name="btn_allclose_order" pos="0,0,@40,@30"/></window></page>
  </tabctrl>
  <window name="edits" pos="0,120,-0,-0">
    <recordedit name="edt_contract" pos="0,0,@40,@20"/>
    <recordedit name="edt_quick_quantity" pos="0,0,@40,@20"/>
    <recordedit name="edt_three_quantity" pos="0,0,@40,@20"/>
    <recordedit name="edt_tradition_quantity" pos="0,0,@40,@20"/>
    <recordedit name="edt_quick_contract" pos="0,0,@40,@20"/>
    <recordedit name="edt_three_contract" pos="0,0,@40,@20"/>
    <recordedit name="edt_tradition_contract" pos="0,0,@40,@20"/>
    <recordedit name="edt_tjd_contract" pos="0,0,@40,@20"/>
    <recordedit name="cbv_quick_price" pos="0,0,@40,@20"/>
    <recordedit name="cbv_three_price" pos="0,0,@40,@20"/>
    <recordedit name="edt_tjd_quantity" pos="0,0,@40,@20"/>
    <button name="btn_present" pos="0,0,@40,@20"/>
  </window>
</SOUI>)";

using Row = ControlBinding<BindingHost>;
// Event ids used in the rows. kFocusLost is there to show that a subscription other than kChange
// does not switch on change reporting.
constexpr DWORD kCmd = 10000, kChange = 16000, kFocusLost = 8101;

class ControlBinderTest : public NorvikUiFixture {
 protected:
  void SetUp() override {
    NorvikUiFixture::SetUp();
    // The class has to be registered before Create, because building the layout looks up
    // recordedit by its name.
    m_app->RegisterFactory(SOUI::TplSObjectFactory<RecordingEdit>(), FALSE);
    // The log is global and outlives each test, so lines from an earlier test would break the
    // exact comparisons.
    g_log.clear();
    ASSERT_NE(m_host.Create(nullptr), nullptr);
    m_host.UpdateWindow();
  }
  void TearDown() override {
    m_host.DestroyWindow();
    NorvikUiFixture::TearDown();
  }
  // Finds the container first and searches only below it, which picks one of several widgets with
  // the same name. Returns null if either is missing; the callers use the result unchecked, so
  // both names must exist in kLayout.
  SOUI::SWindow *In(const wchar_t *container, const wchar_t *name) {
    SOUI::SWindow *place = m_host.FindChildByName(container);
    return place != nullptr ? place->FindChildByName(name) : nullptr;
  }

  BindingHost m_host{kLayout};
};

TEST_F(ControlBinderTest, EachPlaceFindsItsOwnWidgetAndAClickRunsItsHandlerOnce) {
  const Row rows[] = {
      {BindPlace::kInStatusChart, L"btn_refresh_jy", kCmd, &BindingHost::OnRefresh},
      {BindPlace::kInStatus, L"btn_refresh_jy", kCmd, &BindingHost::OnRefresh},
      {BindPlace::kTradeListsPage, L"btn_allclose_order", kCmd, &BindingHost::OnCommand},
  };
  // The count is the number of rows that found their widget, here all three.
  EXPECT_EQ(BindControlTable<BindingHost>(&m_host, rows, &m_host), 3);

  KitDriver drive(&m_host);
  // Clicks by position, since the button's name is ambiguous. If both refresh rows had bound to
  // the first button found, this one click would log two lines and the comparison would fail.
  drive.ClickAt(In(L"lay_status_chart", L"btn_refresh_jy")->GetWindowRect().CenterPoint());
  EXPECT_EQ(g_log, (std::vector<std::wstring>{L"refresh btn_refresh_jy in lay_status_chart"}));
  g_log.clear();
  drive.ClickAt(In(L"lay_status", L"btn_refresh_jy")->GetWindowRect().CenterPoint());
  EXPECT_EQ(g_log, (std::vector<std::wstring>{L"refresh btn_refresh_jy in lay_status"}));
  g_log.clear();

  // Page 0's button is bound, the same name on page 1 is not.
  SOUI::EventCmd onPage0(In(L"page0", L"btn_allclose_order"));
  // The event is fired directly rather than by a click, because page 1 is not the selected tab and
  // both pages should be tested in the same way.
  In(L"page0", L"btn_allclose_order")->FireEvent(onPage0);
  SOUI::EventCmd onPage1(In(L"page1", L"btn_allclose_order"));
  In(L"page1", L"btn_allclose_order")->FireEvent(onPage1);
  EXPECT_EQ(g_log, (std::vector<std::wstring>{L"command btn_allclose_order in page0"}));
}

TEST_F(ControlBinderTest, MissingWidgetsAreSkippedAndTheOthersBound) {
  const Row rows[] = {
      {BindPlace::kWholeTree, L"btn_unlock_quit", kCmd, &BindingHost::OnCommand},
      {BindPlace::kWholeTree, L"btn_draw_close", kCmd, &BindingHost::OnCommand},
      {BindPlace::kWholeTree, L"btn_present", kCmd, &BindingHost::OnCommand},
      {BindPlace::kInStatus, L"btn_present", kCmd, &BindingHost::OnCommand},  // not inside lay_status
  };
  // Only the third row counts. The first two names are not in kLayout, and the fourth row looks
  // inside lay_status while btn_present is in edits. A fallback to the whole tree would give 2 and
  // log the click below twice.
  EXPECT_EQ(BindControlTable<BindingHost>(&m_host, rows, &m_host), 1);
  KitDriver(&m_host).Click(L"btn_present");
  EXPECT_EQ(g_log, (std::vector<std::wstring>{L"command btn_present in edits"}));
}

TEST_F(ControlBinderTest, ExactlyTheEightNamedEditsReportChangesRightAfterTheirSubscription) {
  // Order matters: the eight edits expected to report changes come first, and the last three must
  // stay silent. A new name has to go on the proper side of that boundary.
  const wchar_t *const kEdits[] = {L"edt_contract",       L"edt_quick_quantity", L"edt_three_quantity",
                                   L"edt_tradition_quantity", L"edt_quick_contract", L"edt_three_contract",
                                   L"edt_tradition_contract", L"edt_tjd_contract", L"cbv_quick_price",
                                   L"cbv_three_price",    L"edt_tjd_quantity"};
  std::vector<Row> rows;
  for (const wchar_t *edit : kEdits) {
    // The focus row comes before the change row, so a mask sent on the first subscription would
    // appear without its change line.
    rows.push_back({BindPlace::kWholeTree, edit, kFocusLost, &BindingHost::OnCommand});
    rows.push_back({BindPlace::kWholeTree, edit, kChange, &BindingHost::OnChange});
  }
  // Nothing is clicked or typed here; binding alone fills the log.
  BindControlTable<BindingHost>(&m_host, std::span<const Row>(rows), &m_host);

  std::vector<std::wstring> expected;
  // Eight edits with two lines each make 16 entries, in table order. A mask on one of the other
  // three edits, or a second mask on any, would add a line and fail the comparison.
  for (const wchar_t *edit : std::span(kEdits).first(8)) {
    expected.push_back(L"mask " + std::wstring(edit));
    expected.push_back(L"change " + std::wstring(edit) + L" in edits");
  }
  EXPECT_EQ(g_log, expected);
}

}  // namespace
