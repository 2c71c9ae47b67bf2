// The indicator parameter dialog over a scratch database, with the
// indicator configuration created as start-up creates it.
#include "Window/IdxDlg.h"

#include "Utils/DBManager.h"
#include "Utils/Encoding.h"
#include "chart/IdxConfig.h"
#include "soui/controls/STabCtrl.h"
#include "support/scratch_database.h"
#include "window/dialog_fixture.h"

#include <string>
#include <vector>

using SOUI::SHostDialog;
using SOUI::STabCtrl;
using SOUI::SWindow;

namespace {

// The order is part of the test: a title's index here is the tab index its page must have, so
// "macd" must open tab 5. A page added or moved in the dialog has to be added or moved here too.
const wchar_t *const kTitles[] = {L"ma", L"boll", L"pubu", L"vol", L"vr",  L"macd", L"kdj",
                                  L"rsi", L"cci", L"bias", L"obv", L"wr", L"dma", L"psy"};

// Gives each case a scratch database and a live configuration. CIdxDlg receives only a title, yet
// the cases expect it to show and change what m_config holds, so the configuration must exist
// before a dialog opens. Results are checked twice over: through the getters of m_config and, by
// Stored, in the table itself.
class IdxDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // A failure here leaves SetUp at once and skips the case, but TearDown still runs; m_config is
    // then null, which delete accepts.
    ASSERT_TRUE(m_database.Opened());
    m_config = new CIdxConfig;
    m_config->LoadFromDb();
  }
  void TearDown() override {
    delete m_config;
    DialogTest::TearDown();
  }

  // The IDXPARAM row as stored; -1 in every field when there is none.
  static CIdxParamRecord Stored(const wchar_t *idx, const wchar_t *param) {
    CIdxParamRecord row;
    row.m_idxName = idx;
    row.m_paramName = param;
    // Filled in before the query, whose result is not looked at: a row that is not found leaves
    // the -1 in place. Zero would not do as the mark, since it could be a stored value.
    row.m_value = row.m_min = row.m_max = -1;
    DBSelectIdxParam(row);
    return row;
  }
  // The page on show.
  static SWindow *Page(KitDriver &drive) {
    auto *tab = drive.Find<STabCtrl>(L"tab_index");
    // Control names such as "edt_value1" recur from page to page, so Field, Type and Press search
    // below the page returned here and not the whole dialog.
    return tab != nullptr ? tab->GetPage(tab->GetCurSel()) : nullptr;
  }
  static SOUI::SStringW Field(SWindow *page, const wchar_t *field, int row) {
    // Rows count from 1 and the number is the end of the control's name: "edt_max" with row 2
    // looks up "edt_max2". A missing control gives "(none)", which a case can tell from an empty
    // field.
    SWindow *edit = page->FindChildByName((field + std::to_wstring(row)).c_str());
    return edit != nullptr ? edit->GetWindowText() : SOUI::SStringW(L"(none)");
  }
  static void Type(SWindow *page, const wchar_t *field, int row, const wchar_t *text) {
    SWindow *edit = page->FindChildByName((field + std::to_wstring(row)).c_str());
    // The assertion returns from Type only; the calling script goes on with its next step after
    // the failure is recorded.
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(text);
  }
  // Presses the visible page's control named `name`, or of id 2 when null.
  static void Press(KitDriver &drive, const wchar_t *name) {
    SWindow *page = Page(drive);
    // The search starts at the page because the dialog's caption has a button with the id IDCANCEL
    // as well, and a search from the dialog finds that one first.
    SWindow *button = name != nullptr ? page->FindChildByName(name) : page->FindChildByID(IDCANCEL);
    ASSERT_NE(button, nullptr);
    drive.ClickAt(button->GetWindowRect().CenterPoint());
  }

  // Built before SetUp and destroyed after TearDown, so the configuration is both loaded and
  // deleted while the database is still there.
  ScratchDatabase m_database;
  CIdxConfig *m_config = nullptr;
};

TEST_F(IdxDialogTest, OpensOnThePageOfItsTitleWithEveryStoredRow) {
  // Each triple is value, minimum, maximum, one triple per row of the page. The setters run before
  // any dialog is built, so the pages have these numbers to show.
  m_config->SetPsy({20, 3, 90}, {8, 4, 50});
  m_config->SetMacd({13, 2, 41}, {27, 3, 99}, {10, 1, 61});
  for (size_t i = 0; i < std::size(kTitles); ++i) {
    const std::wstring title = kTitles[i];
    SCOPED_TRACE(std::string(title.begin(), title.end()));
    CIdxDlg dialog(title.c_str());
    const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
      EXPECT_EQ(shown.GetWindowRect().Size(), SOUI::CSize(450, 270));
      auto *tab = drive.Find<STabCtrl>(L"tab_index");
      ASSERT_NE(tab, nullptr);
      EXPECT_EQ(tab->GetItemCount(), 14);
      EXPECT_EQ(tab->GetCurSel(), static_cast<int>(i));
      SWindow *page = Page(drive);
      EXPECT_TRUE(page->IsVisible());
      if (title == L"psy") {
        const wchar_t *expected[][3] = {{L"20", L"3", L"90"}, {L"8", L"4", L"50"}};
        for (int k = 1; k <= 2; ++k) {
          EXPECT_EQ(Field(page, L"edt_value", k), expected[k - 1][0]);
          EXPECT_EQ(Field(page, L"edt_min", k), expected[k - 1][1]);
          EXPECT_EQ(Field(page, L"edt_max", k), expected[k - 1][2]);
        }
        // PSY has two rows, so a third set of fields must not exist.
        EXPECT_EQ(Field(page, L"edt_value", 3), L"(none)");
      } else if (title == L"macd") {
        // One field from each row is enough to catch swapped rows or columns: the value of row 1,
        // the maximum of row 2, the minimum of row 3.
        EXPECT_EQ(Field(page, L"edt_value", 1), L"13");
        EXPECT_EQ(Field(page, L"edt_max", 2), L"99");
        EXPECT_EQ(Field(page, L"edt_min", 3), L"1");
      } else if (title == L"kdj") {
        EXPECT_EQ(Field(page, L"edt_max", 2), L"140");  // the defaults, from the configuration
        EXPECT_EQ(Field(page, L"edt_max", 3), L"40");
      } else if (title == L"vol" || title == L"obv") {
        EXPECT_EQ(Field(page, L"edt_value", 1), L"(none)");
      }
      drive.Click(L"tab_index");  // a click on the page changes nothing
      Press(drive, nullptr);
    });
    // 2 is IDCANCEL, the id of the button pressed last; the click on the tab before it must not
    // have ended the dialog.
    EXPECT_EQ(result, 2);
  }
}

TEST_F(IdxDialogTest, OkStoresThePagesRowsAsTypedAndTheyPersist) {
  struct Case {
    const wchar_t *title;
    std::vector<std::vector<const wchar_t *>> typed;  // per row: value, min, max
    std::vector<std::pair<const wchar_t *, CIdxParam>> stored;
  } cases[] = {
      {L"psy", {{L"21", L"5", L"80"}, {L"9", L"1", L"30"}}, {{L"n", {21, 5, 80}}, {L"m", {9, 1, 30}}}},
      {L"dma",
       {{L"11", L"2", L"300"}, {L"55", L"10", L"300"}, {L"12", L"2", L"300"}},
       {{L"_short", {11, 2, 300}}, {L"_long", {55, 10, 300}}, {L"m", {12, 2, 300}}}},
      // At the ends of the ranges, and ranges of the trader's own.
      {L"macd",
       {{L"40", L"1", L"40"}, {L"12", L"12", L"100"}, {L"70", L"1", L"70"}},
       {{L"_short", {40, 1, 40}}, {L"_long", {12, 12, 100}}, {L"m", {70, 1, 70}}}},
  };
  for (const Case &c : cases) {
    const std::wstring title = c.title;
    SCOPED_TRACE(std::string(title.begin(), title.end()));
    CIdxDlg dialog(c.title);
    const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
      SWindow *page = Page(drive);
      for (size_t k = 0; k < c.typed.size(); ++k) {
        Type(page, L"edt_value", static_cast<int>(k + 1), c.typed[k][0]);
        Type(page, L"edt_min", static_cast<int>(k + 1), c.typed[k][1]);
        Type(page, L"edt_max", static_cast<int>(k + 1), c.typed[k][2]);
      }
      Press(drive, (L"btn_" + title + L"_ok").c_str());
    });
    EXPECT_EQ(result, 1);
    for (const auto &[param, expected] : c.stored) {
      const CIdxParamRecord row = Stored(c.title, param);
      // The number printed on failure is the length of the parameter's name, a hint to the row: 6
      // for "_short", 5 for "_long", 1 for "n" or "m".
      EXPECT_EQ(row.m_value, expected.m_value) << std::wstring(param).size();
      EXPECT_EQ(row.m_min, expected.m_min);
      EXPECT_EQ(row.m_max, expected.m_max);
    }
  }
  // A fresh configuration reads them back (a stored 0 means "not set" to it).
  delete m_config;
  // Takes the place of the deleted object in m_config, so TearDown frees this one. Only the
  // database links the two, so the values expected below must have come from its rows.
  m_config = new CIdxConfig;
  m_config->LoadFromDb();
  EXPECT_EQ(m_config->GetMacd()[0].m_value, 40);
  EXPECT_EQ(m_config->GetPsy()[1].m_value, 9);
  EXPECT_EQ(m_config->GetDma()[1].m_value, 55);
}

// A value the dialog says it does not take is refused with its message:
// BOLL's N of 1000 beside 最大值 300 made the bands vanish. A field that is
// no whole number is refused too; nothing is stored either way.
TEST_F(IdxDialogTest, OkRefusesAValueOutsideItsRangeOrATextThatIsNoWholeNumber) {
  std::vector<std::wstring> shown;
  // Runs for the message box that opens over the dialog: it notes the text and closes the box, so
  // that the dialog's own script can go on.
  m_nestedScript = [&shown](KitDriver &drive, SHostDialog &box) {
    shown.emplace_back(drive.Find(L"txt_msg")->GetWindowText().c_str());
    box.EndDialog(IDOK);
  };
  const int storedN = m_config->GetBoll()[0].m_value;
  struct Case {
    // Every refusal has its own reason: 1000 is above 300, 1 is below 2, no value fits between 300
    // and 2, "12abc" must not be read as 12, and an empty field must not count as 0. The message
    // names the field and quotes the limits as typed.
    const wchar_t *value, *min, *max;
    const wchar_t *message;
  } cases[] = {
      {L"1000", L"2", L"300", L"N的当前值须在最小值2与最大值300之间"},
      {L"1", L"2", L"300", L"N的当前值须在最小值2与最大值300之间"},
      {L"20", L"300", L"2", L"N的当前值须在最小值300与最大值2之间"},
      {L"20", L"12abc", L"300", L"N的最小值须为整数"},
      {L"", L"2", L"300", L"N的当前值须为整数"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(WideToAnsi(c.value) + " " + WideToAnsi(c.min));
    shown.clear();
    CIdxDlg dialog(L"boll");
    RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
      SWindow *page = Page(drive);
      Type(page, L"edt_value", 1, c.value);
      Type(page, L"edt_min", 1, c.min);
      Type(page, L"edt_max", 1, c.max);
      Press(drive, L"btn_boll_ok");
    });
    EXPECT_TRUE(m_stillOpen);
    // Exactly one message per press of OK; a second box would make the list longer and fail here.
    EXPECT_EQ(shown, std::vector<std::wstring>{c.message});
    EXPECT_EQ(m_config->GetBoll()[0].m_value, storedN);
  }
}

TEST_F(IdxDialogTest, PagesWithoutRowsAndUnknownTitles) {
  // VOL and OBV: OK gives 1 and stores nothing.
  for (const wchar_t *title : {L"vol", L"obv"}) {
    CIdxDlg dialog(title);
    EXPECT_EQ(RunModal(dialog,
                       [&](KitDriver &drive, SHostDialog &) {
                         Press(drive, (L"btn_" + std::wstring(title) + L"_ok").c_str());
                       }),
              1);
  }
  // Has to come before the loop below, which stores this very row. It also shows that loading a
  // fresh configuration writes no defaults to the table.
  EXPECT_EQ(Stored(L"ma", L"n1").m_value, -1);
  // A title of no page opens the first page, "ma", and behaves as it.
  for (const wchar_t *title : {L"xyz", L"", L"MA"}) {
    CIdxDlg dialog(title);
    const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
      EXPECT_EQ(drive.Find<STabCtrl>(L"tab_index")->GetCurSel(), 0);
      // A fifth row with 60 marks the "ma" page; only row 1 is typed over, so this holds in each
      // round.
      EXPECT_EQ(Field(Page(drive), L"edt_value", 5), L"60");
      Type(Page(drive), L"edt_value", 1, L"7");
      Press(drive, L"btn_ma_ok");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(m_config->GetMa()[0].m_value, 7);
    EXPECT_EQ(Stored(L"ma", L"n1").m_value, 7);
  }
}

TEST_F(IdxDialogTest, CancelAndCloseStoreNothing) {
  // Stored finds these numbers after the dialog closes, so the setter is expected to write the
  // table as well as the object.
  m_config->SetRsi({7, 2, 100}, {14, 2, 100});
  for (bool close : {false, true}) {
    CIdxDlg dialog(L"rsi");
    const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
      // Both entries would be valid, 33 within 2 to 100 and a minimum of 1 below 14, so it is the
      // way of closing, not a refusal, that must keep them out.
      Type(Page(drive), L"edt_value", 1, L"33");
      Type(Page(drive), L"edt_min", 2, L"1");
      if (close) {
        drive.ClickAt(shown.FindChildByID(IDCANCEL)->GetWindowRect().CenterPoint());  // the caption's, first
      } else {
        Press(drive, nullptr);
      }
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Stored(L"rsi", L"n1").m_value, 7);
    EXPECT_EQ(Stored(L"rsi", L"n2").m_min, 2);
    EXPECT_EQ(m_config->GetRsi()[0].m_value, 7);
  }
}

TEST_F(IdxDialogTest, LooksLikeItsReferencePicture) {
  CIdxDlg dialog(L"pubu");
  RunModal(dialog, [&](KitDriver &, SHostDialog &shown) {
    // Nothing is set beforehand, so the picture holds the configuration's defaults for this page;
    // a changed default needs a new reference. The script ends the dialog itself because it
    // presses no button.
    ExpectLooksLikeReference(shown, "indicator_parameters");
    shown.EndDialog(IDCANCEL);
  });
}

}  // namespace
