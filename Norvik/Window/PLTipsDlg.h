// CPLTipsDlg: the stop-profit/stop-loss pop-up of a position, one for the
// whole run. While the pointer rests on a position row's stop markers the
// positions list calls ShowForPosition: the pop-up moves beside the pointer
// and asks the trading back-end for that position's rules; when the reply
// holds an enabled rule it shows them for kShowMs. Hide, the pointer leaving
// the pop-up and the end of that time hide it again.
//
// Only the reply to the latest ShowForPosition is shown, and none after
// Hide: each reply names the position it was asked for ("src"), and only
// one naming the latest query's position is taken. A query whose reply
// never comes (dropped by a stopped service) holds nothing up.
//
// Before ShowForPosition: the main window has created the pop-up (Create
// with itself as owner, then WM_INITDIALOG); until then ShowForPosition and
// Hide do nothing visible. UI thread only: replies come as UM_HTTP_RESPONSE.
#pragma once

#include "Utils/HttpService.h"

#include <soui/SHostWnd.h>
#include <soui/SMsgMap.h>
#include <soui/SString.h>

#include <rapidjson/fwd.h>

#include <functional>
#include <string>

class CPLShowAdapter;

class CPLTipsDlg : public SOUI::SHostWnd {
 public:
  static constexpr UINT_PTR kHideTimerId = 5;
  static constexpr UINT kShowMs = 2000;
  // The pop-up's distance below the pointer.
  static constexpr int kBelowCursor = 10;

  // The single pop-up, made on first use (over "LAYOUT:XML_PLTIPSWND", not
  // yet created as a window); it lives until the program ends.
  static CPLTipsDlg *GetInstance();

  // Moves the pop-up beside the pointer, empties its list and queries the
  // rules of the position. Commodity type and side are character codes.
  void ShowForPosition(const SOUI::SStringW &exchangeNo, int commodityType, const SOUI::SStringW &commodityNo,
                       const SOUI::SStringW &contractNo, int side, double tickSize);
  // Hides the pop-up; a reply still on its way is not shown.
  void Hide();

  // Tests of the positions list watch the calls with this: `hook` gets
  // every ShowForPosition and Hide before the pop-up acts on it. Null
  // removes it.
  struct Call {
    bool show = false;  // false: Hide
    SOUI::SStringW exchangeNo, commodityNo, contractNo;
    int commodityType = 0, side = 0;
    double tickSize = 0;
  };
  static void SetCallHook(std::function<void(const Call &)> hook);

 protected:
  CPLTipsDlg();

  BOOL OnInitDialog(HWND focus, LPARAM param);
  // wParam: the HttpRequestId; lParam: the HttpResult, owned from here on.
  LRESULT OnHttpResponse(UINT message, WPARAM wParam, LPARAM lParam);
  void OnMouseLeave();
  void OnTimer(UINT_PTR id);
  void OnDestroy();

  BEGIN_MSG_MAP_EX(CPLTipsDlg)
    MSG_WM_INITDIALOG(OnInitDialog)
    MESSAGE_HANDLER_EX(UM_HTTP_RESPONSE, OnHttpResponse)
    MSG_WM_MOUSELEAVE(OnMouseLeave)
    MSG_WM_TIMER(OnTimer)
    MSG_WM_DESTROY(OnDestroy)
    CHAIN_MSG_MAP(SOUI::SHostWnd)
  END_MSG_MAP()

 private:
  // Shows the rules of a query reply; nothing when it is no success with a
  // "data" array or holds no enabled rule.
  void ShowReply(const char *body);

  // Whether the reply's "src" names the position of the latest query.
  bool AnswersLatestQuery(const rapidjson::Value &reply) const;

  // The position a query asks about, as its reply names it.
  struct QueriedPosition {
    std::string exchangeNo, commodityNo, contractNo;  // UTF-8
    int commodityType = 0;
    int side = 0;
  };

  CPLShowAdapter *m_adapter = nullptr;  // owned by the list once set
  QueriedPosition m_latest;             // of the last ShowForPosition
  bool m_hidden = false;                // Hide since the last query
};
