// Where the program's modal dialogs open: each one over the main window it
// is run for, centred on it, wherever that window stands on the screen.
#include "DrawBox/DrawAnchor.h"
#include "Utils/DBRecords.h"
#include "Window/AboutDlg.h"
#include "Window/AnyPeriodDlg.h"
#include "Window/ContOperate/ChangePwdDlg.h"
#include "Window/ContOperate/OrderUpdateDlg.h"
#include "Window/ContOperate/PactDlg.h"
#include "Window/ContOperate/TransLoginDlg.h"
#include "Window/CurrencyDlg.h"
#include "Window/DrawOrderAttDlg.h"
#include "Window/DrawOrderConfirmDlg.h"
#include "Window/HotKeyDlg.h"
#include "Window/IdxDlg.h"
#include "Window/LineAttDlg.h"
#include "Window/NMessageBox.h"
#include "Window/SetProfitAndLossDlg.h"
#include "Window/SubmitOrderDlg.h"
#include "Window/TjdDlg.h"

#include "support/main_window_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs each dialog just long enough to note where it opened: the modal hook stores the rectangle
// in m_placed and closes the dialog.
class DialogPlacementTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    OpenMainWindow();
    SOUI::SHostDialog::SetModalHook([this](SOUI::SHostDialog *dialog) {
      // The rectangle is read before EndDialog, while the dialog is still open. Ending it lets
      // DoModal return without any input.
      m_placed = dialog->GetWindowRect();
      dialog->EndDialog(IDCANCEL);
    });
  }
  void TearDown() override {
    // The hook captures this, so it must be removed before the fixture object goes away.
    SOUI::SHostDialog::SetModalHook(nullptr);
    MainWindowFixture::TearDown();
  }

  // Written by the hook and read by the test after DoModal returns.
  SOUI::CRect m_placed;
};

TEST_F(DialogPlacementTest, EveryModalDialogOpensCentredOnTheMainWindow) {
  struct Case {
    const char *name;
    std::function<std::unique_ptr<SOUI::SHostDialog>()> make;
  };
  // Each case holds a factory, not a dialog, so both window positions get a newly constructed
  // object.
  const Case cases[] = {
      {"about", [] { return std::make_unique<CAboutDlg>(); }},
      {"hot keys", [] { return std::make_unique<CHotKeyDlg>(); }},
      {"currency", [] { return std::make_unique<CCurrencyDlg>(); }},
      {"message box", [] { return std::make_unique<CNMessageBox>(L"提示", L"文本", 0); }},
      {"order confirmation", [] { return std::make_unique<CSubmitOrderDlg>(L"下单确认", L"买入 1手"); }},
      {"draw orders confirmation", [] { return std::make_unique<CDrawOrderConfirmDlg>(); }},
      {"agreement", [] { return std::make_unique<CPactDlg>(); }},
      {"password change", [] { return std::make_unique<CChangePwdDlg>(); }},
      {"trade login", [] { return std::make_unique<CTransLoginDlg>(); }},
      {"order price change", [] { return std::make_unique<COrderUpdateDlg>(L"1", L"cu2501", 1, 70000.0, 10.0); }},
      {"conditional order", [] { return std::make_unique<CTjdDlg>(0); }},
      {"indicator", [] { return std::make_unique<CIdxDlg>(L"MACD"); }},
      {"draw order", [] { return std::make_unique<CDrawOrderAttDlg>(L"SHFE cu 2501", 10.0, 70000.0, 0, 1, 0); }},
      {"line", [] { return std::make_unique<CLineAttDlg>(CDrawLineAttRecord(), std::vector<CDrawAnchor>(), L"%.0f"); }},
      {"stop profit and loss", [] { return std::make_unique<CSetProfitAndLossDlg>(); }},
      {"N days", [] { return std::make_unique<CAnyDayDlg>(); }},
      {"N minutes", [] { return std::make_unique<CAnyMinuteDlg>(); }},
  };
  // Two places away from the origin: a dialog that keeps where it once
  // stood fails the second.
  for (const SOUI::CPoint corner : {SOUI::CPoint(300, 200), SOUI::CPoint(120, 340)}) {
    const SOUI::CRect main = m_window->GetWindowRect();
    // Only the position changes; the size is passed back as it was.
    m_window->MoveWindow(corner.x, corner.y, main.Width(), main.Height());
    // Read again after the move, so the expected centre follows the window's actual place. A 1000
    // by 600 window at (300, 200) gives (800, 500).
    const SOUI::CPoint centre = m_window->GetWindowRect().CenterPoint();
    for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      // Cleared so that a dialog for which the hook never ran fails the emptiness check below,
      // instead of passing on the previous dialog's rectangle.
      m_placed = SOUI::CRect();
      std::unique_ptr<SOUI::SHostDialog> dialog = c.make();
      dialog->DoModal(m_window->GetHwnd());
      ASSERT_FALSE(m_placed.IsRectEmpty());
      // One pixel of slack covers integer halving. In a 1000 wide window at x 300 the centre is
      // 800, while a 401 wide dialog placed at 300 + 599 / 2 = 599 has its centre at (599 + 1000)
      // / 2 = 799.
      EXPECT_NEAR(m_placed.CenterPoint().x, centre.x, 1);
      EXPECT_NEAR(m_placed.CenterPoint().y, centre.y, 1);
    }
  }
}

}  // namespace
