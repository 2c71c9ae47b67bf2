#include "Norvik/WidgetClasses.h"

#include "controls/FloatProfitText.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"
#include "controls/KlineCtl.h"
#include "controls/QuoteText.h"
#include "soui/SApplication.h"
#include "soui/controls/SButtonCtrls.h"
#include "soui/controls/SFreeMoveWindow.h"
#include "soui/controls/SShellNotifyIcon.h"

namespace {

// One registration: a temporary factory that the registry copies. A class
// that is not a window class, or whose element name is taken, is refused.
template <class T>
void Register(SOUI::SApplication &application) {
  application.RegisterFactory(SOUI::TplSObjectFactory<T>(), FALSE);
}

}  // namespace

void RegisterWidgetClasses(SOUI::SApplication &application) {
  Register<SOUI::SShellNotifyIcon>(application);
  Register<SOUI::SRadioBox2>(application);
  Register<SOUI::SKlineCtl>(application);
  Register<SOUI::SKlView>(application);
  Register<SOUI::SKlViewWnd>(application);
  Register<SOUI::SFreeMoveWindow>(application);
  Register<SOUI::SSwitch>(application);
  Register<CQuoteText>(application);
  Register<CFloatProfitText>(application);
}
