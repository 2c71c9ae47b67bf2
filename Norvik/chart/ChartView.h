// The chart page of a quote view ("charview", instance
// "commodity_chart_view") and the column splitter inside it
// ("chartviewsplit", instance "chart_view_main") that puts the chart pages
// beside the side panel (layout LAYOUT_CHART_VIEW).
//
// The page holds the tab control "tab_commodity_chart" with four pages:
//   0 the time-sharing window "spr_fsview"
//   1 the K-line window "spr_klview"
//   2 an empty page
//   3 the K-line data list "mclv_kllist"
// Selecting the K-line page starts the K-line window afresh: no bars, and
// only the volume pane and the second sub-chart pane shown, whatever
// sub-charts were added before.
//
// The tab control is borrowed from the kit's window tree, found once in
// CreateChildren. UI thread only.
#pragma once

#include <soui/SWindow.h>
#include <soui/controls/SSplitWnd.h>

namespace SOUI {

class STabCtrl;

class SChartView : public SWindow {
  SOUI_CLASS_NAME(SChartView, L"charview")

 public:
  SChartView() = default;
  ~SChartView() override = default;

  // The children from the layout, then the tab control "tab_commodity_chart"
  // among them (none when the layout has none).
  BOOL CreateChildren(pugi::xml_node xmlNode) override;

  // The selected page; 0 without a tab control.
  int GetPage() const;
  // Selects `page` (kept when it is already selected). Page 1 also resets
  // the chart windows, even when it was already shown: the time-sharing
  // window leaves its K-line subscription, the K-line bars are dropped, the
  // second sub-chart pane goes back to 30 % and panes 3 and 4 are hidden.
  // A missing window skips its own step. False only without a tab control.
  bool SelectPage(int page);

 private:
  void ResetChartWindows();

  STabCtrl *m_pTab = nullptr;
};

}  // namespace SOUI

// No behaviour of its own: the class name lets code find the splitter.
class SCChartViewSplit : public SOUI::SSplitWnd_Col {
  SOUI_CLASS_NAME(SCChartViewSplit, L"chartviewsplit")

 public:
  SCChartViewSplit() = default;
  ~SCChartViewSplit() override = default;
};
