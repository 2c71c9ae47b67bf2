// The quote view's context menu ("SMENUEX:menu_chart") on the board, the
// time-sharing and K-line windows and the K-line data list, and what its
// items do.
#include "chart/QuoteView.h"

#include <soui/SScreen.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SMenuEx.h>
#include <soui/controls/SSplitWnd.h>

#include <initializer_list>
#include <vector>

#include "Common/AppEvents.h"
#include "Utils/Configuration.h"
#include "Utils/UserInfo.h"
#include "Window/DrawDlg.h"
#include "Window/DrawOrderDlg.h"
#include "Window/NMessageBox.h"
#include "Window/PalettePlacement.h"
#include "chart/ChartLabels.h"
#include "chart/ChartView.h"
#include "controls/FSViewWnd.h"
#include "controls/KAssistView.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"

namespace SOUI {

namespace {

// Items of "menu_chart" with an effect of their own (the period, indicator
// and mode items go through chart/ChartLabels.h and ShowView).
enum MenuItem {
  kItemTrade = 100,
  kItemAddToChoice = 200,
  kItemDelToChoice = 201,
  kItemFirstMode = 301,  // 301 .. 304: modes 0 .. 3
  kItemLastMode = 304,
  kItemSidePanel = 400,
  kItemAddPane = 500,
  kItemRemovePane = 600,
  kItemPeriods = 700,
  kItemMaximize = 800,  // its text stays "最大化" while maximised
  kItemSplitRows = 900,
  kItemSplitColumns = 1000,
  kItemClosePane = 1100,
  kItemIndicators = 1200,
  kItemDrawOrder = 1300,
  kItemEditParameters = 1400,
};

// The warning style of the Win32 message box.
constexpr int kWarningStyle = 48;

void Remove(SMenuEx &menu, std::initializer_list<int> items) {
  for (int item : items) menu.DeleteMenu(item, MF_BYCOMMAND);
}

void Mark(SMenuEx &menu, int item) {
  if (SMenuExItem *entry = menu.GetMenuItem(item)) {
    entry->SetAttribute(L"check", L"1", FALSE);
    entry->SetAttribute(L"radio", L"1", FALSE);
  }
}

bool Contains(const SWindow &window, CPoint pt) { return window.GetWindowRect().PtInRect(pt) != FALSE; }

// Visible sub-chart panes: panes 1 to c - 2 (pane 0 is the price chart, the
// last one the bottom strip).
int VisibleSubPanes(const SKlViewWnd &kl) {
  int visible = 0;
  for (int i = 1; i < kl.GetPaneCount() - 1; ++i)
    if (kl.IsPaneVisible(i)) ++visible;
  return visible;
}

// The shares of the visible sub-chart panes, top to bottom, by how many
// there are: one takes 30 % of the window, two 15 % and 30 %, three or four
// 15 % each; the price chart takes what they leave. So adding a pane and
// removing it again gives every pane back the height it had.
void ShareSubPanes(SKlViewWnd &kl) {
  std::vector<SSplitPane *> visible;
  for (int i = 1; i < kl.GetPaneCount() - 1; ++i)
    if (kl.IsPaneVisible(i)) visible.push_back(kl.GetPane(i));
  for (size_t k = 0; k < visible.size(); ++k) {
    const bool wide = visible.size() == 1 || (visible.size() == 2 && k == 1);
    visible[k]->SetAttribute(L"idealSize", wide ? L"%30" : L"%15", FALSE);
  }
  kl.UpdateChildrenPosition();
}

// Fires EventAddToChoice or EventDelToChoice for `contract` from `view`.
template <class Event>
void FireChoice(SWindow &view, const CContractInfo &contract) {
  Event evt(&view);
  evt.m_exchangeNo = contract.m_commodity.m_exchange.m_exchangeNo;
  evt.m_commodityNo = contract.m_commodity.m_commodityNo;
  evt.m_commodityType = contract.m_commodity.m_commodityType;
  evt.m_contractCode = contract.m_contractCode;
  evt.m_isMain = contract.m_isMain ? 1 : 0;
  view.FireEvent(evt);
}

}  // namespace

bool SQuoteView::OnViewMenu(EventArgs *e) {
  auto *click = sobj_cast<EventCtxMenu>(e);
  auto *sender = sobj_cast<SWindow>(e->sender);
  if (click == nullptr || sender == nullptr) return false;
  const CPoint pt = click->pt;
  const SStringW name = sender->GetName();
  auto *kl = sobj_cast<SKlViewWnd>(sender);

  SMenuEx menu;
  if (!menu.LoadMenu(L"SMENUEX:menu_chart")) return false;
  CContractInfo menuContract;  // stays empty on the K-line data list
  if (name == L"mclv_quotation") {
    Remove(menu, {kItemFirstMode, kItemLastMode, kItemSidePanel, kItemAddPane, kItemRemovePane, kItemPeriods,
                  kItemIndicators, kItemEditParameters, kItemDrawOrder});
    // The row under the point becomes the selection before its menu shows.
    auto *list = sobj_cast<SMCListView>(sender);
    auto *board = list != nullptr ? dynamic_cast<CContractsMcAdapter *>(list->GetMcAdapter()) : nullptr;
    const int row = board != nullptr ? list->HitTestItem(pt) : -1;
    if (row < 0) return true;
    list->SetSel(row, TRUE);
    if (!board->GetRow(static_cast<unsigned>(row), menuContract)) return true;
  } else if (name == L"spr_fsview") {
    Remove(menu, {302, kItemLastMode, kItemAddPane, kItemRemovePane, kItemPeriods, kItemIndicators,
                  kItemEditParameters});
    if (auto *fs = sobj_cast<SFSViewWnd>(sender)) menuContract = fs->GetContractInfo();
  } else if (name == L"spr_klview") {
    Remove(menu, {303});
    if (kl == nullptr) return true;
    menuContract = kl->GetContractInfo();
  } else if (name == L"mclv_kllist") {
    Remove(menu, {kItemLastMode, kItemAddPane, kItemRemovePane, kItemIndicators, kItemDrawOrder});
  } else {
    return false;
  }

  if (kl != nullptr && kl->GetKlView() != nullptr) Mark(menu, MainIndicatorMenuItem(kl->GetKlView()->GetMainIndicator()));
  if (name == L"spr_klview" || name == L"mclv_kllist") Mark(menu, PeriodMenuItem(m_nPeriod));
  if (name != L"mclv_quotation") {
    auto *split = Child<SSplitWnd>(L"chart_view_main");
    if (SMenuExItem *item = menu.GetMenuItem(kItemSidePanel))
      item->SetAttribute(L"check", split != nullptr && split->IsPaneVisible(1) ? L"1" : L"0", FALSE);
  }

  CPoint screen = pt;
  ClientToScreen(GetHostHwnd(), &screen);
  const int item = static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD, screen.x, screen.y, GetHostHwnd()));
  // Orders and the watch list need a contract, which the K-line data list's
  // menu does not carry.
  const bool hasContract = name != L"mclv_kllist";
  switch (item) {
    case kItemTrade:
      if (hasContract) {
        EventViewWndTrade trade(this);
        trade.m_contract = menuContract;
        FireEvent(trade);
      }
      return true;
    case kItemAddToChoice:
      if (hasContract) FireChoice<EventAddToChoice>(*this, menuContract);
      return true;
    case kItemDelToChoice:
      if (hasContract) FireChoice<EventDelToChoice>(*this, menuContract);
      return true;
    case kItemSidePanel:
      if (auto *split = Child<SSplitWnd>(L"chart_view_main")) {
        if (split->IsPaneVisible(1)) split->HidePane(1);
        else split->ShowPane(1);
      }
      return true;
    case kItemAddPane:
      if (kl != nullptr) AddSubPane(*kl);
      return true;
    case kItemRemovePane:
      if (kl != nullptr) RemoveSubPane(*kl, pt);
      return true;
    case kItemEditParameters:
      if (kl != nullptr) FireIdxUpdate(*kl, pt);
      return true;
    case kItemDrawOrder: ShowDrawOrderPalette(); return true;
    case kItemMaximize:
      if (m_bMaximized != 0) Restore();
      else Maximize();
      return true;
    case kItemSplitRows: SplitPane(false); return true;
    case kItemSplitColumns: SplitPane(true); return true;
    case kItemClosePane: ClosePane(); return true;  // may have destroyed this view
    default: break;
  }
  if (item >= kItemFirstMode && item <= kItemLastMode) {
    ShowView(static_cast<uint32_t>(item - kItemFirstMode));
  } else if (const int period = DirectPeriodOfItem(item); period >= 0) {
    SetPeriod(period);
    ShowView(GetChartTab() == 3 ? kModeKlineList : kModeKline);
  } else if (const int any = AnyPeriodOfItem(item); any >= 0) {
    EventAnyPeriod evt(this);
    evt.m_period = any;
    FireEvent(evt);
  } else if (const int main = MainIndicatorOfItem(item); main >= 0) {
    if (kl != nullptr) SetMainIndicator(*kl, main);
  } else if (const int sub = SubIndicatorOfItem(item); sub >= 0) {
    if (kl != nullptr) SetSubIndicator(*kl, sub, pt);
  }
  return true;
}

// ---- sub-chart panes

void SQuoteView::AddSubPane(SKlViewWnd &kl) {
  if (VisibleSubPanes(kl) >= 4) {
    WarningBox(L"分析区域不能超过5个");
    return;
  }
  for (int i = 1; i < kl.GetPaneCount() - 1; ++i) {
    if (kl.IsPaneVisible(i)) continue;
    kl.ShowPane(i);
    ShareSubPanes(kl);
    kl.Invalidate();
    kl.UpdateSubIndicatorTexts();
    return;
  }
}

void SQuoteView::RemoveSubPane(SKlViewWnd &kl, CPoint pt) {
  // Off the sub-chart panes (on the price chart) nothing changes.
  for (int i = 1; i < kl.GetPaneCount() - 1; ++i) {
    if (!kl.IsPaneVisible(i) || !Contains(*kl.GetPane(i), pt)) continue;
    kl.HidePane(i);
    ShareSubPanes(kl);
    kl.Invalidate();
    return;
  }
}

void SQuoteView::SetSubIndicator(SKlViewWnd &kl, int code, CPoint pt) {
  for (int i = 1; i < kl.GetPaneCount(); ++i) {
    SSplitPane *pane = kl.GetPane(i);
    if (!kl.IsPaneVisible(i) || !Contains(*pane, pt)) continue;
    auto *sub = pane->FindChildByName2<CKAssistView>(L"ka_1");
    if (sub != nullptr && sub->GetIndicator() != code) {
      sub->SetIndicator(code);
      kl.UpdateSubIndicatorTexts();
    }
    return;
  }
}

void SQuoteView::SetMainIndicator(SKlViewWnd &kl, int code) {
  SKlView *view = kl.GetKlView();
  if (view == nullptr) return;
  view->SetMainIndicator(code);
  // The pass draws the new indicator and fills the bars' caches its
  // readouts come from.
  kl.LayoutVisibleBars();
  auto *bars = dynamic_cast<CKlMcAdapter *>(view->GetAdapter());
  if (bars == nullptr) return;
  CKlineBar last;
  if (bars->GetBar(view->GetFirstVisibleIndex() + view->GetVisibleCount() - 1, last))
    kl.UpdateMainIndicatorTexts(last);
}

void SQuoteView::FireIdxUpdate(SKlViewWnd &kl, CPoint pt) {
  SKlView *view = kl.GetKlView();
  if (view != nullptr && Contains(*view, pt)) {
    EventIdxUpdate evt(this);
    evt.m_idxName = MainIndicatorName(view->GetMainIndicator());
    FireEvent(evt);
    return;
  }
  for (int i = 1; i < kl.GetPaneCount(); ++i) {
    SSplitPane *pane = kl.GetPane(i);
    if (!kl.IsPaneVisible(i) || !Contains(*pane, pt)) continue;
    auto *sub = pane->FindChildByName2<CKAssistView>(L"ka_1");
    if (sub == nullptr) return;
    EventIdxUpdate evt(this);
    evt.m_idxName = SubIndicatorName(sub->GetIndicator());
    FireEvent(evt);
    return;
  }
}

// ---- palettes and messages

void SQuoteView::ShowDrawOrderPalette() {
  CDrawDlg *drawing = CDrawDlg::GetInstance();
  if (drawing->IsWindowVisible()) drawing->ShowWindow(SW_HIDE);
  if (CUserInfo::GetInstance()->GetLoginState() != 0) ShowPaletteOver(CDrawOrderDlg::GetInstance(), this);
  else WarningBox(L"当前用户未登录，请登录后重试");
}

int SQuoteView::WarningBox(const wchar_t *text) {
  return ShowMessageBox(GetHostHwnd(), CConfiguration::GetInstance()->GetDescription(), text, kWarningStyle);
}

}  // namespace SOUI
