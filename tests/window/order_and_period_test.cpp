// The order confirmation and the custom period dialogs.
#include "Window/AnyPeriodDlg.h"
#include "Window/SubmitOrderDlg.h"

#include "soui/controls/SButtonCtrls.h"
#include "window/dialog_fixture.h"

#include <memory>
#include <string>
#include <vector>

using SOUI::SHostDialog;
using SOUI::SWindow;

namespace {

// Runs the order confirmation and the two custom period dialogs, and checks their layout, their
// results and the number typed. The order dialog gets its body as layout text, which becomes child
// windows of lay_order. The period tests are written once and run for both the day and the minute
// dialog, with the expected size and texts coming from a PeriodDialog. In both parts a script
// works the controls during RunModal, and the result is compared after it.
class SubmitOrderTest : public DialogTest {
 protected:
  // Direct children in layout order. Labels and values therefore alternate, which the test below
  // relies on when it pairs them.
  static std::vector<SWindow *> Children(SWindow *parent) {
    std::vector<SWindow *> children;
    for (SWindow *w = parent->GetWindow(SOUI::GSW_FIRSTCHILD); w; w = w->GetWindow(SOUI::GSW_NEXTSIBLING))
      children.push_back(w);
    return children;
  }
};

// As the order boards build it: label and value pairs of text elements.
const wchar_t kOrderContent[] =
    L"<text pos=\"0,[0,@80,@25\">合约代码:</text><text pos=\"[20,{0\" height=\"25\">CL2406</text>"
    L"<text pos=\"0,[0,@80,@25\">买卖方向:</text><text pos=\"[20,{0\" height=\"25\">买入</text>"
    L"<text pos=\"0,[0,@80,@25\">委托数量:</text><text pos=\"[20,{0\" height=\"25\">3</text>";

TEST_F(SubmitOrderTest, TheContentBecomesOneLinePerLabelAndValuePair) {
  CSubmitOrderDlg dialog(L"下单确认", kOrderContent);
  RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
    EXPECT_EQ(drive.Find(L"txt_caption")->GetWindowText(), L"下单确认");
    SWindow *order = drive.Find(L"lay_order");
    const std::vector<SWindow *> texts = Children(order);
    // Stops here if the count is wrong, since the loop reads the texts in pairs.
    ASSERT_EQ(texts.size(), 6u);
    const wchar_t *expected[] = {L"合约代码:", L"CL2406", L"买卖方向:", L"买入", L"委托数量:", L"3"};
    const SOUI::CRect area = order->GetWindowRect();
    // Steps by two: the label is at i and its value at i + 1, so i / 2 is the row.
    for (size_t i = 0; i < texts.size(); i += 2) {
      SCOPED_TRACE(i / 2);
      const SOUI::CRect label = texts[i]->GetWindowRect(), value = texts[i + 1]->GetWindowRect();
      EXPECT_EQ(texts[i]->GetWindowText(), expected[i]);
      EXPECT_EQ(texts[i + 1]->GetWindowText(), expected[i + 1]);
      EXPECT_EQ(label.left, area.left);
      EXPECT_EQ(label.Width(), 80);
      // Rows are 25 pixels high without a gap: the third pair has i = 4, row 2, and starts 50
      // pixels below the top of the area.
      EXPECT_EQ(label.top, area.top + static_cast<int>(i / 2) * 25);
      EXPECT_EQ(value.left, label.right + 20);  // beside its label
      EXPECT_EQ(value.top, label.top);
      EXPECT_EQ(value.Height(), 25);
    }
    drive.Click(L"btn_ok");
  });
}

TEST_F(SubmitOrderTest, ButtonsAnswerWhateverTheContent) {
  // Nothing, layout text broken off in its second element, and plain text with a bare ampersand
  // and an open tag. The second begins with one complete element, yet even that must not be built.
  const wchar_t *contents[] = {L"", L"<text pos=\"0,[0,@80,@25\">合约代码:</text><text", L"合约 & <b>"};
  const std::pair<const wchar_t *, INT_PTR> buttons[] = {{L"btn_ok", 1}, {L"btn_cancel", 2}, {L"btn_close", 2}};
  for (const wchar_t *content : contents) {
    for (const auto &[button, expected] : buttons) {
      CSubmitOrderDlg dialog(L"条件单", content);
      const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
        EXPECT_TRUE(Children(drive.Find(L"lay_order")).empty());  // empty or not XML: nothing built
        drive.Click(button);
      });
      EXPECT_EQ(result, expected);
    }
  }
  // ShowSubmitOrderDlg creates the dialog itself, so the hook presses the button in place of a
  // RunModal script.
  SHostDialog::SetModalHook([](SHostDialog *d) { KitDriver(d).Click(L"btn_ok"); });
  EXPECT_EQ(ShowSubmitOrderDlg(nullptr, L"下单确认", kOrderContent), 1);
}

TEST_F(SubmitOrderTest, LooksLikeItsReferencePicture) {
  CSubmitOrderDlg dialog(L"下单确认", kOrderContent);
  RunModal(dialog, [&](KitDriver &, SHostDialog &shown) {
    ExpectLooksLikeReference(shown, "submit_order");
    shown.EndDialog(IDOK);
  });
}

// ---- custom periods

struct PeriodDialog {
  // Names both the reference picture and the test instance, so it has to be unique and made of
  // letters, digits and underscores.
  const char *name;
  // A function and not a dialog, because the table is run through many times and each run needs a
  // new one.
  std::function<std::unique_ptr<CAnyPeriodDlg>()> make;
  int width, height;
  const wchar_t *title, *prompt, *unit;
};

class AnyPeriodTest : public DialogTest, public ::testing::WithParamInterface<PeriodDialog> {
 protected:
  // The texts shown, in tree order.
  static std::vector<std::wstring> Texts(SWindow *w) {
    // Takes a window's own text before those of its children and leaves out empty ones, so the
    // result reads in the order of the layout.
    std::vector<std::wstring> texts;
    if (!w->GetWindowText().IsEmpty()) texts.push_back(w->GetWindowText().c_str());
    for (SWindow *c = w->GetWindow(SOUI::GSW_FIRSTCHILD); c; c = c->GetWindow(SOUI::GSW_NEXTSIBLING)) {
      std::vector<std::wstring> more = Texts(c);
      texts.insert(texts.end(), more.begin(), more.end());
    }
    return texts;
  }
  // The windows of control id `id`, in tree order.
  static std::vector<SWindow *> WithId(SWindow *w, int id) {
    // Returns a list because an id can occur twice: the caption's close button and 取消 share id 2.
    std::vector<SWindow *> found;
    if (w->GetID() == id) found.push_back(w);
    for (SWindow *c = w->GetWindow(SOUI::GSW_FIRSTCHILD); c; c = c->GetWindow(SOUI::GSW_NEXTSIBLING)) {
      std::vector<SWindow *> more = WithId(c, id);
      found.insert(found.end(), more.begin(), more.end());
    }
    return found;
  }
  // Runs the dialog: types `text` unless null, then presses the last
  // control of `id` ("确认" or "取消").
  std::pair<INT_PTR, int> Run(const wchar_t *text, int id) {
    // The dialog object outlives its window, so GetNumber can still be read after RunModal has
    // returned.
    std::unique_ptr<CAnyPeriodDlg> dialog = GetParam().make();
    const INT_PTR result = RunModal(*dialog, [&](KitDriver &drive, SHostDialog &shown) {
      if (text != nullptr) drive.Find(L"edt_number")->SetWindowText(text);
      const std::vector<SWindow *> buttons = WithId(&shown, id);
      ASSERT_FALSE(buttons.empty());
      // The last match is the button at the bottom; for id 2 the first would be the close button
      // in the caption.
      drive.ClickAt(buttons.back()->GetWindowRect().CenterPoint());
    });
    return {result, dialog->GetNumber()};
  }
};

TEST_P(AnyPeriodTest, ConfirmReturnsTheTypedNumberAndCancelNothing) {
  // The box opens with 1, so confirming untouched gives 1. Leading zeros are dropped, 007 giving
  // 7, and an empty box confirms as 0. Cancelling gives 0 whatever was typed, so a caller needs
  // the result to tell a cancel from a confirmed 0.
  struct Case {
    const wchar_t *typed;  // null: left as it opened
    int button;
    INT_PTR result;
    int number;
  } cases[] = {
      {nullptr, IDOK, 1, 1}, {L"007", IDOK, 1, 7}, {L"", IDOK, 1, 0}, {L"0", IDOK, 1, 0},
      {L"1440", IDOK, 1, 1440}, {L"400", IDOK, 1, 400}, {L"15", IDCANCEL, 2, 0}, {nullptr, IDCANCEL, 2, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed ? std::string(c.typed, c.typed + std::wcslen(c.typed)) : "as opened");
    const auto [result, number] = Run(c.typed, c.button);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(number, c.number);
  }
}

TEST_P(AnyPeriodTest, TheLayoutCarriesTheTitlePromptAndUnit) {
  const PeriodDialog &p = GetParam();
  std::unique_ptr<CAnyPeriodDlg> dialog = p.make();
  const INT_PTR result = RunModal(*dialog, [&](KitDriver &drive, SHostDialog &shown) {
    EXPECT_EQ(shown.GetWindowRect().Width(), p.width);
    EXPECT_EQ(shown.GetWindowRect().Height(), p.height);
    // The 1 between prompt and unit is the text the number box opens with. The whole list is
    // compared, so an added or moved text fails too.
    const std::vector<std::wstring> expected = {p.title, p.prompt, L"1", p.unit, L"确认", L"取消"};
    EXPECT_EQ(Texts(&shown), expected);
    // Id 2 twice: the caption's close button (an image button), then "取消".
    const std::vector<SWindow *> cancels = WithId(&shown, IDCANCEL);
    ASSERT_EQ(cancels.size(), 2u);
    EXPECT_NE(SOUI::sobj_cast<SOUI::SImageButton>(cancels[0]), nullptr);
    // Typed first so that closing has a number to drop: the 5 must not reach GetNumber.
    drive.Find(L"edt_number")->SetWindowText(L"5");
    drive.ClickAt(cancels[0]->GetWindowRect().CenterPoint());
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(dialog->GetNumber(), 0);
}

TEST_P(AnyPeriodTest, LooksLikeItsReferencePicture) {
  std::unique_ptr<CAnyPeriodDlg> dialog = GetParam().make();
  RunModal(*dialog, [&](KitDriver &, SHostDialog &shown) {
    ExpectLooksLikeReference(shown, GetParam().name);
    shown.EndDialog(IDCANCEL);
  });
}

// Makes one instance of the tests above per dialog. The last argument names it after
// PeriodDialog's name, so a failure says any_day or any_minute and not just an index.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, AnyPeriodTest,
    ::testing::Values(PeriodDialog{"any_day", [] { return std::make_unique<CAnyDayDlg>(); }, 400, 180,
                                   L"任意天技术分析", L"请输入天数:", L"天"},
                      PeriodDialog{"any_minute", [] { return std::make_unique<CAnyMinuteDlg>(); }, 400, 240,
                                   L"任意分钟技术分析", L"请输入分钟数:", L"分钟"}),
    [](const ::testing::TestParamInfo<PeriodDialog> &info) { return std::string(info.param.name); });

}  // namespace
