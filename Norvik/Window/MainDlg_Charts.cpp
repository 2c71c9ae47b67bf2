// The chart history: the data events of the quote views' charts become
// history requests 29 to 33 (Window/ChartHistory.h), and their replies go
// to the window that asked, found again through the chart-window registry
// (controls/ChartWindowRegistry.h). A reply whose window is gone is dropped.
#include "Window/MainDlg.h"

#include "Common/AppEvents.h"
#include "Utils/Encoding.h"
#include "Utils/PeerLogText.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/JsonDocument.h"
#include "Window/Adapter/KlineListMcAdapter.h"
#include "Window/ChartHistory.h"
#include "chart/ActiveQuoteView.h"
#include "chart/CurrentPeriod.h"
#include "chart/QuoteView.h"
#include "controls/ChartWindowRegistry.h"
#include "controls/FSViewWnd.h"
#include "controls/KlViewWnd.h"

#include <glog/logging.h>
#include <soui/controls/SListView.h>

#include <cstdint>
#include <cwchar>
#include <string>

namespace {

using rapidjson::Value;

// Chart events are turned into K-line and time-share requests, and the replies are written back
// into the widget that asked. No window pointer travels with a request: a registry id does, and
// each completion looks it up again, since the window may have been destroyed meanwhile. K-line
// replies give the id in the reply's Value, time-share replies as text in Text[0]. First pages
// replace a chart's bars or load a list, while older pages are put in front of what a chart
// already has.
constexpr const wchar_t kPageSize[] = L"500";

SOUI::SStringW DecimalText(long long value) {
  SOUI::SStringW text;
  text.Format(L"%lld", value);
  return text;
}

// Posts one K-line request of `plan` for `key` from `unixTime` to the
// window of registry id `target`.
void PostKlineRequest(HWND owner, const KlineRequestPlan &plan, const SOUI::SStringW &key, const wchar_t *unixTime,
                      int target) {
  // The entity is not deleted here; it is handed over with the request in PostHttpRequest.
  auto *entity = new CTemplateHttpEntity();
  entity->SetParam1(key.c_str());
  entity->SetParam2(DecimalText(plan.type).c_str());
  entity->SetParam3(unixTime);
  entity->SetParam4(kPageSize);
  // A flag of 0 means the plan has none, and the fifth parameter is then left unset rather than
  // sent as "0".
  if (plan.flag != 0) entity->SetParam5(DecimalText(plan.flag).c_str());
  // The id has to go along with the request, because the completions have nothing else to find the
  // asking window by.
  entity->Tag = target;
  PostHttpRequest(plan.requestId, owner, entity);
}

// Whether `reply` is a JSON object whose "code" is 0; otherwise writes the
// error line: `what`, the code (0 when missing), " 错误信息:" and "msg".
bool CodeIsZero(const Value &reply, const wchar_t *what) {
  // Success needs a "code" that is present, an integer and 0. A reply of {"code":0} returns true
  // at once, while {"msg":"x"} keeps this initial 0 for the log line and still returns false.
  long long code = 0;
  std::string msg;
  if (const Value *found = JsonMember(reply, "code"); found != nullptr && IsJsonInteger(*found)) {
    code = JsonNumberAs<long long>(*found);
    if (code == 0) return true;
  }
  if (const Value *text = JsonMember(reply, "msg"); text != nullptr && text->IsString()) msg = JsonText(*text);
  LOG(ERROR) << WideToAnsi(what) << code << WideToAnsi(L" 错误信息:") << PeerLogText(msg);
  return false;
}

bool HasBody(const HttpResult *reply) { return reply->Body != nullptr && reply->Body[0] != '\0'; }

const wchar_t kKlineError[] = L"K线数据获取异常 错误码:";

// The "data" of a reply object; null when missing.
const Value &DataOf(const Value &reply) {
  // Static because the function returns a reference; a local value would be gone by the time the
  // caller read it.
  static const Value kNone;
  const Value *found = JsonMember(reply, "data");
  return found != nullptr ? *found : kNone;
}

}  // namespace

void CMainDlg::RequestKline(const SOUI::SStringW &key, int period, int target) {
  KlineRequestPlan plan;
  // When no plan exists for the period nothing is posted. The first page passes "0" as its time,
  // where OnHorScrollBegin passes the time of the oldest bar.
  if (PlanFirstPage(period, CurrentPeriodCount, &plan)) PostKlineRequest(GetHwnd(), plan, key, L"0", target);
}

void CMainDlg::RequestTimeShare(const SOUI::SStringW &key, const SOUI::SStringW &target) {
  auto *entity = new CTemplateHttpEntity();
  entity->SetParam1(key.c_str());
  // The window id goes out as the second text parameter here, not in the Tag as for K-lines, so
  // the time-share handlers parse it back from text.
  entity->SetParam2(target.c_str());
  PostHttpRequest(KlineTime, GetHwnd(), entity);
}

void CMainDlg::OnFsGetData(SOUI::EventArgs *event) {
  auto *chart = SOUI::sobj_cast<SOUI::SFSViewWnd>(event->sender);
  if (chart == nullptr) return;
  RequestTimeShare(ContractKey(chart->GetContractInfo()), DecimalText(ChartWindowIdOf(chart)));
}

void CMainDlg::OnKlGetData(SOUI::EventArgs *event) {
  auto *chart = SOUI::sobj_cast<SOUI::SKlViewWnd>(event->sender);
  if (chart == nullptr) return;
  RequestKline(ContractKey(chart->GetContractInfo()), chart->GetPeriod(), ChartWindowIdOf(chart));
}

void CMainDlg::OnQuoteViewKlGetData(SOUI::EventArgs *event) {
  const auto *ask = static_cast<EventKlWndGetData *>(event);
  auto *view = SOUI::sobj_cast<SOUI::SWindow>(event->sender);
  // The reply is meant for the list inside the view, so the list's id is sent and not that of the
  // view that raised the event. The contract and period come from the event itself.
  SOUI::SWindow *list = view != nullptr ? view->FindChildByName(L"mclv_kllist") : nullptr;
  RequestKline(
      ContractKey(ask->m_exchangeNo, ask->m_commodityType, ask->m_commodityNo, ask->m_contractNo, ask->m_isMain),
      ask->m_period, ChartWindowIdOf(list));
}

bool CMainDlg::OnHorScrollBegin(SOUI::EventArgs *event) {
  auto *chart = SOUI::sobj_cast<SOUI::SKlViewWnd>(event->sender);
  // One older-bars request per window at a time: its reply, or nothing
  // after a failure, lets the next one go.
  if (chart == nullptr || !chart->CanRequestMore()) return true;
  KlineRequestPlan plan;
  if (!PlanOlderBars(chart->GetPeriod(), chart->GetCustomCount(), &plan)) return true;
  // Cleared only once a plan exists, so a period without older pages does not block the window's
  // later requests.
  chart->SetCanRequestMore(false);
  // Seconds since 1970 as an unsigned 32-bit number; DecimalText takes a long long, so 2147483648
  // is still written as a positive number.
  const auto earliest = static_cast<uint32_t>(chart->GetOldestBarTime().GetTime());
  PostKlineRequest(GetHwnd(), plan, ContractKey(chart->GetContractInfo()), DecimalText(earliest).c_str(),
                   ChartWindowIdOf(chart));
  return true;
}

// Standard and custom periods differ only in the request they are asked with; their first pages
// are handled alike, and so are their older pages below.
void CMainDlg::OnKlineComplete(HttpResult *reply, const Value &body) { OnFirstKlinePage(reply, body); }

void CMainDlg::OnCustomKlineComplete(HttpResult *reply, const Value &body) { OnFirstKlinePage(reply, body); }

void CMainDlg::OnMoreKlineComplete(HttpResult *reply, const Value &body) { OnOlderKlines(reply, body); }

void CMainDlg::OnMoreCustomKlineComplete(HttpResult *reply, const Value &body) { OnOlderKlines(reply, body); }

void CMainDlg::OnFirstKlinePage(HttpResult *reply, const Value &body) {
  // An id of 0 stands for no window, so such a reply is dropped before the registry is searched.
  if (!HasBody(reply) || reply->Value == 0) return;
  SOUI::SWindow *target = FindChartWindow(reply->Value);
  // The id may belong to a K-line chart or to a list, and the casts find out which. The chart's
  // branch returns even after an error code, so the list code below never sees a chart.
  if (auto *chart = SOUI::sobj_cast<SOUI::SKlViewWnd>(target)) {
    if (CodeIsZero(body, kKlineError)) chart->SetBars(ReadKlineBars(DataOf(body)));
    return;
  }
  auto *list = SOUI::sobj_cast<SOUI::SMCListView>(target);
  // The adapter is given the whole reply, with its code still unchecked, whereas a chart gets only
  // the bars read from "data".
  if (auto *bars = list != nullptr ? dynamic_cast<CKlineListMcAdapter *>(list->GetMcAdapter()) : nullptr)
    bars->LoadJson(body);
}

void CMainDlg::OnOlderKlines(HttpResult *reply, const Value &body) {
  if (reply->Value == 0 || !HasBody(reply)) return;
  auto *chart = SOUI::sobj_cast<SOUI::SKlViewWnd>(FindChartWindow(reply->Value));
  if (chart == nullptr) return;
  // Tested before the code so that the log shows the reply's own text instead of an error line
  // with code 0.
  if (!body.IsObject()) {
    LOG(ERROR) << WideToAnsi(L"接收到返回的k线数据不是json形式:") << PeerLogText(reply->Body);
    return;
  }
  if (!CodeIsZero(body, kKlineError)) return;
  const Value &data = DataOf(body);
  // A successful reply without an array of bars leaves the chart's present bars untouched.
  if (data.IsArray()) chart->PrependBars(ReadKlineBars(data));
}

void CMainDlg::OnTimeShareComplete(HttpResult *reply, const Value &body) {
  // wcstol gives 17 for "17" and 0 for text that does not start with a number, so an unreadable id
  // is dropped along with a 0.
  const int target = static_cast<int>(std::wcstol(reply->Text[0], nullptr, 10));
  if (target == 0 || !HasBody(reply)) return;
  if (!CodeIsZero(body, L"分时数据获取异常 错误码:")) return;
  auto *chart = SOUI::sobj_cast<SOUI::SFSViewWnd>(FindChartWindow(target));
  if (chart == nullptr) return;
  chart->SetMinuteData(ReadTimeSharePoints(DataOf(body)));
  // Comes after SetMinuteData so that the views are redrawn from the new points.
  chart->InvalidateViews();
}

void CMainDlg::OnTimeShareFailed(HttpResult *reply, const Value &) {
  const int target = static_cast<int>(std::wcstol(reply->Text[0], nullptr, 10));
  // Only a time-share chart that still exists is told of the failure; a K-line window under that
  // id fails the cast.
  if (auto *chart = SOUI::sobj_cast<SOUI::SFSViewWnd>(FindChartWindow(target))) chart->OnMinuteDataFailed();
}

bool CMainDlg::IsTimeShareRetry(const HttpResult *reply) const {
  const int target = static_cast<int>(std::wcstol(reply->Text[0], nullptr, 10));
  const auto *chart = SOUI::sobj_cast<SOUI::SFSViewWnd>(FindChartWindow(target));
  // A window that is gone answers false, as nobody is left to retry for.
  return chart != nullptr && chart->DayFailed();
}

void CMainDlg::BindQuoteViewCharts() {
  // The handlers are attached to the view that is active at the time of the call, so
  // ActiveQuoteView must be set first; without it nothing is bound.
  if (ActiveQuoteView == nullptr) return;
  for (const wchar_t *name : {L"mclv_quotation", L"spr_fsview", L"spr_klview"})
    if (SOUI::SWindow *pressed = ActiveQuoteView->FindChildByName(name))
      pressed->GetEventSet()->subscribeEvent(SOUI::EventLButtonDown::EventID, &CMainDlg::OnChartLButtonDown, this);
  if (SOUI::SWindow *chart = ActiveQuoteView->FindChildByName(L"spr_klview"))
    chart->GetEventSet()->subscribeEvent(EventHorScrollBegin::EventID, &CMainDlg::OnHorScrollBegin, this);
  // OnHorScrollBegin casts the sender to a K-line chart, so an event from any other kind of window
  // ends there without a request.
  ActiveQuoteView->GetEventSet()->subscribeEvent(EventHorScrollBegin::EventID, &CMainDlg::OnHorScrollBegin, this);
}
