/*
 * Hands the kit's application object a factory for each widget class listed, so that an element
 * name met later in layout XML can be turned into a window. Every registration goes through one
 * template helper that refuses to replace, so of two classes with the same element name the
 * earlier in the list wins. The web view is the one conditional entry, as it depends on an engine
 * library that may fail to load.
 */
#include "Norvik/WidgetClasses.h"

#include "DrawBox/QXLine.h"
#include "chart/ChartInfoView.h"
#include "chart/ChartView.h"
#include "chart/NewSplitWind.h"
#include "chart/QuoteView.h"
#include "controls/ComboBox2.h"
#include "controls/ComboView2.h"
#include "controls/DateTimePicker2.h"
#include "controls/Edit2.h"
#include "controls/FSDrawView.h"
#include "controls/FSView.h"
#include "controls/FSViewWnd.h"
#include "controls/FSVolView.h"
#include "controls/FloatLine.h"
#include "controls/FloatProfitText.h"
#include "controls/Group2.h"
#include "controls/KAssistView.h"
#include "controls/KDrawView.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"
#include "controls/KlineCtl.h"
#include "controls/LineBox.h"
#include "controls/LineList.h"
#include "controls/MCListView2.h"
#include "controls/PositionLine.h"
#include "controls/ProgressRing.h"
#include "controls/QuoteText.h"
#include "controls/SpinButtonEx.h"
#include "soui/SApplication.h"
#include "soui/SWkeWebkit.h"
#include "soui/controls/SButtonCtrls.h"
#include "soui/controls/SFreeMoveWindow.h"
#include "soui/controls/SShellNotifyIcon.h"

namespace {

// One registration: a temporary factory that the registry copies. A class
// that is not a window class, or whose element name is taken, is refused.
template <class T>
void Register(SOUI::SApplication &application) {
  // FALSE tells the registry not to replace a factory it already holds. The result is not looked
  // at, so a refused class goes unreported and the list simply continues.
  application.RegisterFactory(SOUI::TplSObjectFactory<T>(), FALSE);
}

}  // namespace

void RegisterWidgetClasses(SOUI::SApplication &application, SOUI::SWkeLoader *webViewEngineLoader) {
  Register<SOUI::SShellNotifyIcon>(application);
  // The tests run left to right: a null loader is never called, and the class is registered only
  // after Init has succeeded. Without the engine the web view's element therefore has no factory
  // from this list.
  if (webViewEngineLoader != nullptr && webViewEngineLoader->Init(L"wke.dll")) Register<SOUI::SWkeWebkit>(application);
  Register<SOUI::SRadioBox2>(application);
  Register<SOUI::SGroup2>(application);
  Register<SOUI::SFSView>(application);
  Register<SOUI::SFSVolView>(application);
  Register<SOUI::SFSDrawView>(application);
  Register<SOUI::SFSViewWnd>(application);
  Register<SOUI::SKlineCtl>(application);
  Register<SOUI::CKAssistView>(application);
  Register<SOUI::SKDrawView>(application);
  Register<SOUI::SKlView>(application);
  Register<SOUI::SKlViewWnd>(application);
  Register<SOUI::SComboView2>(application);
  Register<SOUI::SFreeMoveWindow>(application);
  Register<SOUI::SComboBox2>(application);
  Register<SOUI::SMCListView2>(application);
  Register<SOUI::SQuotesMCListView2>(application);
  Register<SOUI::SSwitch>(application);
  Register<SOUI::SSpinButtonEx>(application);
  Register<SOUI::SChartView>(application);
  Register<SOUI::SChartInfoView>(application);
  Register<SOUI::SQuoteView>(application);
  Register<CQuoteText>(application);
  Register<SCChartViewSplit>(application);
  Register<CNewSplitWind>(application);
  Register<SOUI::SEdit2>(application);
  Register<SDateTimePicker2>(application);
  Register<SLineList>(application);
  Register<SLineBox>(application);
  Register<SOUI::SPositionLine>(application);
  Register<SOUI::SFloatLine>(application);
  Register<CFloatProfitText>(application);
  Register<SOUI::SProgressRing>(application);
  Register<CQXLine>(application);
}
