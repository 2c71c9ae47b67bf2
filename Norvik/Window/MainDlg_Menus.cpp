// The main window's menus and palettes: the help and system menus of the
// caption, the order lists' context menu, the drawing and draw-order
// palettes, and the split-screen command the resources give no menu for.
#include "Window/MainDlg.h"

#include "Utils/UserInfo.h"
#include "Window/AboutDlg.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/ContOperate/OrderUpdateDlg.h"
#include "Window/CurrencyDlg.h"
#include "Window/DrawDlg.h"
#include "Window/DrawOrderDlg.h"
#include "Window/HotKeyDlg.h"
#include "Window/MAccounts/AccountDlg.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MAccounts/OrderDlg.h"
#include "Window/NMessageBox.h"
#include "Window/PalettePlacement.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"

#include <soui/SScreen.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SMenuEx.h>

namespace {

// Commands of the help menu.
constexpr int kHelpAbout = 100;
constexpr int kHelpDrawing = 101;

// Commands of the system menu.
constexpr int kSysHotKeys = 100;
constexpr int kSysCurrency = 101;
constexpr int kSysRefresh = 102;
constexpr int kSysPassword = 103;
constexpr int kSysFollowerAccounts = 104;
constexpr int kSysFollowerOrders = 105;
constexpr int kSysFollowSwitch = 106;

// The order lists' menu.
constexpr int kOrderModify = 100;

constexpr wchar_t kNotLoggedIn[] = L"当前用户未登录，请登录后重试";

bool LoggedIn() { return CUserInfo::GetInstance()->GetLoginState() != 0; }

void SetItemAttribute(SOUI::SMenuEx &menu, int id, const wchar_t *name, const wchar_t *value) {
  if (SOUI::SMenuExItem *item = menu.GetMenuItem(id)) item->SetAttribute(name, value, FALSE);
}

// Centres a follower window on the main window and shows it.
void ShowFollowerWindow(SOUI::SHostWnd *window, HWND mainWindow) {
  if (window == nullptr) return;
  window->CenterWindow(mainWindow);
  window->ShowWindow(SW_SHOW);
}

}  // namespace

int CMainDlg::TrackButtonMenu(SOUI::SMenuEx &menu, SOUI::EventArgs *event) {
  auto *pressed = SOUI::sobj_cast<SOUI::SWindow>(event->sender);
  if (pressed == nullptr) return 0;
  const SOUI::CRect client = pressed->GetClientRect();
  POINT at{client.left, client.bottom};
  ClientToScreen(GetHwnd(), &at);
  return static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, GetHwnd(), 100));
}

bool CMainDlg::OnHelpMenu(SOUI::EventArgs *event) {
  SOUI::SMenuEx menu;
  if (!menu.LoadMenu(L"SMENUEX:menu_help")) return true;
  switch (TrackButtonMenu(menu, event)) {
    case kHelpAbout: {
      CAboutDlg about;
      about.DoModal(GetHwnd());
      break;
    }
    case kHelpDrawing:
      ShowDrawingPalette();
      break;
    default:
      break;
  }
  return true;
}

bool CMainDlg::OnSysMenu(SOUI::EventArgs *event) {
  SOUI::SMenuEx menu;
  if (!menu.LoadMenu(L"SMENUEX:menu_sys")) return true;
  if (CUserInfo::GetInstance()->GetToken().empty()) {
    for (int id : {kSysHotKeys, kSysCurrency, kSysPassword}) SetItemAttribute(menu, id, L"enable", L"0");
  }
  if (AccountNodifyGetFollow()) SetItemAttribute(menu, kSysFollowSwitch, L"check", L"1");

  const int chosen = TrackButtonMenu(menu, event);
  switch (chosen) {
    case kSysHotKeys: {
      CHotKeyDlg hotKeys;
      hotKeys.DoModal(GetHwnd());
      break;
    }
    case kSysCurrency: {
      CCurrencyDlg currency;
      currency.DoModal(GetHwnd());
      UpdateFundStatus();
      break;
    }
    case kSysRefresh:
      ClickButton(L"btn_refresh");
      break;
    case kSysPassword:
      if (ShowChangePwdDlg(GetHwnd()) == 1) {
        ShowMessageBox(GetHwnd(), L"修改密码提示", L"密码修改成功，请重启软件", 0x30);
        RestartProgram();
      }
      break;
    case kSysFollowerAccounts:
    case kSysFollowerOrders:
    case kSysFollowSwitch:
      if (!LoggedIn()) {
        ShowReplyMessage(kNotLoggedIn);
      } else if (chosen == kSysFollowerAccounts) {
        ShowFollowerWindow(CAccountDlg::GetInstance(), GetHwnd());
      } else if (chosen == kSysFollowerOrders) {
        // The window was made with the main window: the accounts added in
        // 多账号设置 since then are listed only after a reload.
        if (COrderDlg *orders = COrderDlg::GetInstance()) orders->RefreshAccounts();
        ShowFollowerWindow(COrderDlg::GetInstance(), GetHwnd());
      } else {
        AccountNodifySetFollow(!AccountNodifyGetFollow());
      }
      break;
    default:
      break;
  }
  return true;
}

bool CMainDlg::OnOrderListMenu(SOUI::EventArgs *event) {
  auto *list = SOUI::sobj_cast<SOUI::SMCListView>(event->sender);
  auto *orders = list != nullptr ? dynamic_cast<COrdersMcAdapter *>(list->GetMcAdapter()) : nullptr;
  if (orders == nullptr) return true;
  POINT at = static_cast<SOUI::EventCtxMenu *>(event)->pt;
  const int index = list->HitTestItem(at);
  COrderRow row;
  if (index < 0 || !orders->GetRow(index, row)) return true;
  SOUI::SMenuEx menu;
  if (!menu.LoadMenu(L"SMENUEX:menu_order")) return true;
  ClientToScreen(GetHwnd(), &at);
  if (static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, GetHwnd())) != kOrderModify) return true;
  COrderUpdateDlg modify(row.OrderId.c_str(), (row.CommodityNo + row.ContractNo).c_str(), row.OrderQty, row.OrderPrice,
                         row.CommodityTickSize);
  modify.DoModal(GetHwnd());
  return true;
}

bool CMainDlg::OnOrderListSelChanged(SOUI::EventArgs *) { return true; }

void CMainDlg::ShowDrawingPalette() {
  if (CDrawOrderDlg *orders = CDrawOrderDlg::GetInstance(); orders->IsWindowVisible()) orders->ShowWindow(SW_HIDE);
  ShowPaletteOver(CDrawDlg::GetInstance(), ActiveQuoteView);
}

bool CMainDlg::OnDrawTools(SOUI::EventArgs *) {
  ShowDrawingPalette();
  return true;
}

bool CMainDlg::OnDrawOrder(SOUI::EventArgs *) {
  if (CDrawDlg *drawing = CDrawDlg::GetInstance(); drawing->IsWindowVisible()) drawing->ShowWindow(SW_HIDE);
  if (LoggedIn())
    ShowPaletteOver(CDrawOrderDlg::GetInstance(), ActiveQuoteView);
  else
    ShowReplyMessage(kNotLoggedIn);
  return true;
}

bool CMainDlg::OnSplitScreenMenu(SOUI::EventArgs *) {
  // The split-screen menu stands only among the extended menus, and the
  // layout holds none of the splitters it would act on: there is no classic
  // menu "menu_splitscreen" to show, so the command changes nothing.
  return true;
}

bool CMainDlg::OnDrawToolsClose(SOUI::EventArgs *) {
  if (SOUI::SWindow *palette = FindChildByName(L"fmw_drawline")) palette->SetVisible(FALSE, TRUE);
  return true;
}
