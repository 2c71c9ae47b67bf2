// The trade login dialog's saved accounts: removing names, the name each
// delete button reports after rows were removed and refilled, and the
// combo view showing the picked name.
#include "Window/Adapter/AccountAdapter.h"
#include "soui/controls/SComboView.h"
#include "support/kit_driver.h"
#include "widget_host_fixture.h"

#include <string>
#include <vector>

using namespace SOUI;

namespace {

const char kAccountTemplate[] =
    "<template itemHeight='30'><text name='txt_account' pos='0,0,@100,@30'/>"
    "<imgbtn name='btn_delaccount' pos='100,5,@20,@20'/></template>";

// Stands in for the trade login dialog: notes the name of each clicked
// delete button.
class LoginOwner : public IAccountListOwner {
 public:
  bool OnBtnDelAccount(EventCmd *e) override {
    reported.push_back(adapter->AccountOfButton(sobj_cast<SWindow>(e->sender)).c_str());
    return true;
  }
  CAccountAdapter *adapter = nullptr;
  std::vector<std::wstring> reported;
};

class AccountAdapterTest : public WidgetHostFixture {
 protected:
  void SetUp() override {
    WidgetHostFixture::SetUp();
    Build(L"<window name='rows' pos='0,0,-0,-0'/>");
    m_adapter = new CAccountAdapter(&m_owner);
    m_owner.adapter = m_adapter;
    ASSERT_TRUE(m_template.load_string(kAccountTemplate));
    m_drive = std::make_unique<KitDriver>(m_host.get());
  }
  void TearDown() override {
    m_drive.reset();
    m_host.reset();
    m_adapter->Release();
    WidgetHostFixture::TearDown();
  }
  std::vector<std::wstring> Names() {
    std::vector<std::wstring> names;
    for (int i = 0; i < m_adapter->getCount(); ++i) names.push_back(m_adapter->getItemDesc(i).c_str());
    return names;
  }
  // Row windows 0..n-1 of the list, filled from the adapter as a list view
  // fills the windows it keeps.
  void FillRows() {
    SWindow *rows = m_host->FindChildByName(L"rows");
    while (static_cast<int>(m_rowWindows.size()) < m_adapter->getCount()) {
      const int i = static_cast<int>(m_rowWindows.size());
      SStringW xml;
      xml.Format(L"<window pos='0,%d,@200,@30'/>", i * 30);
      ASSERT_TRUE(rows->CreateChildren(xml.c_str()));
      m_rowWindows.push_back(rows->GetWindow(GSW_LASTCHILD));
    }
    for (int i = 0; i < m_adapter->getCount(); ++i)
      m_adapter->getView(i, m_rowWindows[static_cast<size_t>(i)], m_template.document_element());
    m_host->UpdateChildrenPosition();
    Paint();
  }
  void ClickDelete(int row) {
    m_drive->ClickAt(m_rowWindows[static_cast<size_t>(row)]->FindChildByName(L"btn_delaccount")->GetWindowRect().CenterPoint());
  }

  LoginOwner m_owner;
  CAccountAdapter *m_adapter = nullptr;
  pugi::xml_document m_template;
  std::vector<SWindow *> m_rowWindows;
  std::unique_ptr<KitDriver> m_drive;
};

TEST_F(AccountAdapterTest, RemovingANameTakesItsFirstExactEntryOnly) {
  for (const wchar_t *name : {L"8001", L"Trader", L"8001", L"9002"}) m_adapter->AddAccount(name);
  m_adapter->RemoveAccount(L"8001");
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Trader", L"8001", L"9002"}));
  m_adapter->RemoveAccount(L"trader");
  m_adapter->RemoveAccount(L"7000");
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Trader", L"8001", L"9002"}));
  EXPECT_EQ(m_adapter->getItemDesc(3), L"");
}

TEST_F(AccountAdapterTest, EachDeleteButtonReportsTheNameItsRowShowsNow) {
  for (const wchar_t *name : {L"8001", L"8002", L"8003", L"8004"}) m_adapter->AddAccount(name);
  FillRows();
  ClickDelete(2);
  EXPECT_EQ(m_owner.reported, std::vector<std::wstring>{L"8003"});
  // Entries before it go; the same row windows are filled again.
  m_adapter->RemoveAccount(L"8001");
  m_adapter->RemoveAccount(L"8002");
  FillRows();
  m_owner.reported.clear();
  ClickDelete(0);
  ClickDelete(1);
  EXPECT_EQ(m_owner.reported, (std::vector<std::wstring>{L"8003", L"8004"}));
  EXPECT_EQ(m_rowWindows[0]->FindChildByName(L"txt_account")->GetWindowText(), L"8003");
  // Filled again and again, a button keeps one subscription.
  FillRows();
  FillRows();
  m_owner.reported.clear();
  ClickDelete(1);
  EXPECT_EQ(m_owner.reported, std::vector<std::wstring>{L"8004"});
  // Only the adapter's own buttons carry names.
  EXPECT_EQ(m_adapter->AccountOfButton(m_rowWindows[0]), L"");
}

TEST_F(AccountAdapterTest, TheComboShowsThePickedName) {
  Build(L"<comboview name='cbx_account' pos='10,200,@150,@30' dropHeight='100'>"
        L"<liststyle><template itemHeight='30'><text name='txt_account' pos='0,0,@100,@30'/>"
        L"<imgbtn name='btn_delaccount' pos='100,5,@20,@20'/></template></liststyle></comboview>");
  auto *combo = Find<SComboView>(L"cbx_account");
  ASSERT_NE(combo, nullptr);
  for (const wchar_t *name : {L"8001", L"8002"}) m_adapter->AddAccount(name);
  combo->GetListView()->SetAdapter(m_adapter);
  EXPECT_EQ(combo->GetCount(), 2);
  ASSERT_TRUE(combo->SetCurSel(1));
  EXPECT_EQ(combo->GetWindowText(), L"8002");
  EXPECT_EQ(combo->GetLBText(0), L"8001");
}

}  // namespace
