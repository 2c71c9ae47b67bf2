// The combo view: its drop-down list view in a pop-up host, picking a row
// by mouse or keys, the edit part's text, and its selection event.
#include "soui/controls/SComboView.h"
#include "soui/controls/SRichEdit.h"

#include "gallery_fixture.h"

using namespace SOUI;

namespace {

// Stands in for the kit's edit control: takes the focus and typed text,
// and reports every change of its text as the edit does with notifyChange.
class STypingEdit : public SWindow {
  SOUI_CLASS_NAME(STypingEdit, L"edit")
 public:
  STypingEdit() {
    m_bFocusable = TRUE;
    m_evtSet.addEvent(EventRENotify::EventID, EventRENotify::GetClassName());
  }
  void SetWindowText(LPCWSTR text) override {
    SWindow::SetWindowText(text);
    EventRENotify evt(this);
    evt.iNotify = EN_CHANGE;
    FireEvent(evt);
  }

 protected:
  void OnChar(UINT nChar, UINT, UINT) override {
    SetWindowText(GetWindowText() + SStringW(static_cast<wchar_t>(nChar)));
  }
};

class PriceAdapter : public SAdapterBase {
 public:
  int getCount() override { return 5; }
  void getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) override {
    if (pItem->GetChildrenCount() == 0) pItem->InitFromXml(xmlTemplate);
    pItem->FindChildByName(L"txt")->SetWindowText(getItemDesc(position));
  }
  SStringW getItemDesc(int position) override {
    SStringW text;
    text.Format(L"%d", 3500 + position);
    return text;
  }
};

class ComboViewTest : public ListGalleryTest {
 public:
  void RegisterTestWidgets() override { ASSERT_TRUE(m_app->RegisterFactory(TplSObjectFactory<STypingEdit>())); }
  void SetUp() override {
    ListGalleryTest::SetUp();
    for (const wchar_t *name : {L"cbv_price", L"cbv_list"}) {
      auto *combo = drive.Find<SComboView>(name);
      ASSERT_NE(combo, nullptr);
      auto *adapter = new PriceAdapter();
      combo->GetListView()->SetAdapter(adapter);
      adapter->Release();
      watch.Watch(combo, {EventComboViewSelChange::EventID});
    }
    price = drive.Find<SComboView>(L"cbv_price");
    m_host->UpdateWindow();
  }
  // Clicks row `i` of an open drop-down.
  void PickRow(SComboView *combo, int i) {
    SHostWnd *drop = combo->GetDropDownHost();
    ASSERT_NE(drop, nullptr);
    KitDriver(drop).ClickAt(30, i * 20 + 10);
  }

  SComboView *price = nullptr;
  EventWatch watch;
};

TEST_F(ComboViewTest, DropDownPickAndKeys) {
  ASSERT_NE(price->GetEditWindow(), nullptr);
  EXPECT_EQ(price->GetEditWindow()->GetName(), SStringW(L"edt_price"));
  EXPECT_EQ(price->GetWindowText(), SStringW(L"3499"));  // the layout's text starts the edit part
  EXPECT_EQ(price->GetCount(), 5);
  EXPECT_EQ(price->GetCurSel(), -1);
  EXPECT_FALSE(price->IsDropdown());

  drive.ClickAt(770, 12);  // the drop button
  ASSERT_TRUE(price->IsDropdown());
  SHostWnd *drop = price->GetDropDownHost();
  EXPECT_EQ(drop->GetWindowRect().Width(), 150);
  EXPECT_EQ(drop->GetWindowRect().Height(), 100);
  EXPECT_EQ(drop->GetWindowRect().top - m_host->GetWindowRect().top, 24);  // below the combo
  EXPECT_NE(price->GetListView()->GetItemPanel(4), nullptr);

  drive.TakeEvents();
  PickRow(price, 2);
  EXPECT_FALSE(price->IsDropdown());
  EXPECT_EQ(price->GetCurSel(), 2);
  EXPECT_EQ(price->GetWindowText(), SStringW(L"3502"));
  EXPECT_EQ(price->GetEditWindow()->GetWindowText(), SStringW(L"3502"));
  EXPECT_EQ(watch.Take(), (std::vector<std::wstring>{L"on_combobox_sel_change sel=2"}));
  // A chosen row's text is no typing: the edit part stays silent.
  EXPECT_TRUE(drive.EventsOf(L"edt_price", {L"on_richedit_notify"}).empty());

  // Keys on the focused combo move the selection without opening it.
  price->SetFocus();
  drive.Key(VK_DOWN);
  drive.Key(VK_DOWN);
  drive.Key(VK_DOWN);  // stays on the last row
  EXPECT_EQ(price->GetCurSel(), 4);
  EXPECT_EQ(watch.Take(), (std::vector<std::wstring>{L"on_combobox_sel_change sel=3", L"on_combobox_sel_change sel=4"}));
  drive.Key(0x73);  // F4 opens, Escape closes
  EXPECT_TRUE(price->IsDropdown());
  drive.Key(VK_ESCAPE);
  EXPECT_FALSE(price->IsDropdown());
  EXPECT_EQ(price->GetCurSel(), 4);
  EXPECT_TRUE(watch.Take().empty());
}

TEST_F(ComboViewTest, TypedTextAndSelectionByCode) {
  drive.TakeEvents();
  drive.ClickAt(650, 12);  // the edit part takes the focus; no drop-down
  EXPECT_FALSE(price->IsDropdown());
  EXPECT_TRUE(price->GetEditWindow()->IsFocused());
  m_host->SendMessage(WM_CHAR, L'1');
  EXPECT_EQ(price->GetWindowText(), SStringW(L"34991"));

  EXPECT_EQ(price->FindString(L"3504"), 4);
  EXPECT_EQ(price->FindString(L"34991"), -1);
  drive.TakeEvents();
  EXPECT_TRUE(price->SetCurSel(price->FindString(L"3501")));
  EXPECT_EQ(price->GetWindowText(), SStringW(L"3501"));
  EXPECT_TRUE(drive.EventsOf(L"edt_price", {L"on_richedit_notify"}).empty());
  EXPECT_FALSE(price->SetCurSel(5));
  price->SetWindowText(L"3600.5");  // a typed price is no row
  EXPECT_EQ(price->GetCurSel(), -1);
  EXPECT_TRUE(price->SetCurSel(-1));
  EXPECT_EQ(watch.Take(), (std::vector<std::wstring>{L"on_combobox_sel_change sel=1"}));
  const std::vector<std::wstring> host = drive.TakeEvents();
  EXPECT_NE(std::find(host.begin(), host.end(), L"on_combobox_sel_change cbv_price"), host.end());
}

TEST_F(ComboViewTest, ListOnlyComboOpensFromItsFace) {
  auto *list = drive.Find<SComboView>(L"cbv_list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetEditWindow(), nullptr);
  drive.ClickAt(660, 52);
  ASSERT_TRUE(list->IsDropdown());
  // Three rows fit in 60 px: the list scrolls to the last one.
  list->GetDropDownHost()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(30, 30));
  EXPECT_EQ(list->GetListView()->GetScrollPos(TRUE), 40);
  PickRow(list, 2);  // row 4 now
  EXPECT_EQ(list->GetCurSel(), 4);
  EXPECT_EQ(list->GetWindowText(), SStringW(L"3504"));
  drive.ClickAt(660, 52);
  EXPECT_TRUE(list->IsDropdown());
  drive.ClickAt(660, 52);
  EXPECT_FALSE(list->IsDropdown());
}

// Handlers written for the combo box's selection event get the combo
// view's too: a subscriber typed for it, and a handler that casts a plain
// event to it as event maps do.
TEST_F(ComboViewTest, HandlersTypedForTheComboBoxEventGetTheSelection) {
  struct Handlers {
    std::vector<int> typed, cast;
    bool OnSel(EventCBSelChange *e) {
      typed.push_back(e->nCurSel);
      return false;
    }
    bool OnAny(EventArgs *e) {
      if (EventCBSelChange *sel = sobj_cast<EventCBSelChange>(e)) cast.push_back(sel->nCurSel);
      return false;
    }
  } h;
  ASSERT_TRUE(price->GetEventSet()->subscribeEvent(EventCBSelChange::EventID, &Handlers::OnSel, &h));
  ASSERT_TRUE(price->GetEventSet()->subscribeEvent(EventCBSelChange::EventID, &Handlers::OnAny, &h));
  EXPECT_TRUE(price->SetCurSel(3));
  drive.ClickAt(770, 12);
  PickRow(price, 1);
  EXPECT_EQ(h.typed, (std::vector<int>{3, 1}));
  EXPECT_EQ(h.cast, (std::vector<int>{3, 1}));
}

}  // namespace
