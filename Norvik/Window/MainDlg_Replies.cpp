// The REST reply dispatcher: every UM_HTTP_RESPONSE of the main window,
// routed by request id to its row of ReplyRoutes(). The window owns each
// reply from the message on and deletes it on every path; an id without a
// row is only deleted.
//
// A reply body is a JSON object {"code": integer, "msg": text, "data": ...}.
// One that is not (no JSON, no object, "code" missing or not an integer) is
// taken for a failed call of its id, like an empty body; a refusal whose
// "msg" is missing or not a text shows an empty text.
#include "Utils/Configuration.h"
#include "Utils/DBManager.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/Encoding.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/JsonDocument.h"
#include "Window/MainDlg.h"
#include "Window/NMessageBox.h"

#include <glog/logging.h>
#include <rapidjson/document.h>
#include <soui/SString.h>

#include <algorithm>
#include <cwchar>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace {

// Message-box icon of the dispatcher's messages.

// What the dispatcher reads of a parsed body.
struct ReplyStatus {
  bool readable = false;  // a JSON object with an integer "code"
  long long code = 0;
  std::wstring msg;  // "msg" when it is a text, else empty
};

ReplyStatus ReadReplyStatus(const rapidjson::Value &reply) {
  ReplyStatus status;
  const rapidjson::Value *code = JsonMember(reply, "code");
  if (code == nullptr || !IsJsonInteger(*code)) return status;
  status.readable = true;
  status.code = JsonNumberAs<long long>(*code);
  const rapidjson::Value *msg = JsonMember(reply, "msg");
  if (msg != nullptr && msg->IsString()) status.msg = Utf8ToWide(msg->GetString());
  return status;
}

// The stop-rule query's sign of a failed call: the REST service answers it
// with the "src" it adds to every reply of that query, and nothing else.
bool HoldsOnlyItsSource(const rapidjson::Value &body) {
  return body.IsObject() && body.MemberCount() == 1 && JsonMember(body, "src") != nullptr;
}

}  // namespace

std::span<const CMainDlg::ReplyRoute> CMainDlg::ReplyRoutes() {
  static const ReplyRoute kRoutes[] = {
      {.id = ExchangeContract, .onEveryReply = &CMainDlg::EnableRefreshButton},
      {.id = OrderNew, .timeoutText = L"下单超时，请检查网络是否正常", .refusalPrefix = L"下单异常:"},
      {.id = DrawOrderNew,
       .timeoutText = L"画线下单超时，请检查网络是否正常",
       .onAnyBody = &CMainDlg::RemoveFiredDrawOrder},
      {.id = TodayOrder,
       .timeoutText = L"获取我的委托超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnTodayOrdersComplete},
      {.id = TodayCancel,
       .timeoutText = L"获取我的可撤超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnCancellableOrdersComplete},
      {.id = UserPosition,
       .timeoutText = L"获取我的持仓超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnPositionsComplete},
      {.id = OptionQuery,
       .timeoutText = L"获取我的自选超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnFavouritesComplete},
      {.id = OptionAdd, .timeoutText = L"加入自选超时，请检查网络是否正常", .successText = L"加入自选成功"},
      {.id = OptionDel, .timeoutText = L"删除自选超时，请检查网络是否正常", .successText = L"删除自选成功"},
      {.id = FundQuery, .timeoutText = L"获取资金超时，请检查网络是否正常", .onSuccess = &CMainDlg::OnFundComplete},
      {.id = CloseAll, .timeoutText = L"全部平仓超时，请检查网络是否正常"},
      {.id = QuickClose, .timeoutText = L"快捷平仓超时，请检查网络是否正常"},
      {.id = OrderReverse, .timeoutText = L"快捷反手超时，请检查网络是否正常"},
      {.id = OrderLock, .timeoutText = L"快捷锁仓超时，请检查网络是否正常"},
      {.id = CancelAll, .timeoutText = L"全部撤单超时，请检查网络是否正常"},
      {.id = OrderCancel, .timeoutText = L"撤单超时，请检查网络是否正常"},
      {.id = TodayFill,
       .timeoutText = L"获取我的成交超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnTodayFillsComplete},
      {.id = KlineTime,
       .timeoutText = L"获取分时图超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnTimeShareComplete,
       .onFailure = &CMainDlg::OnTimeShareFailed,
       .repeatsShownFailure = &CMainDlg::IsTimeShareRetry},
      {.id = KlineData, .timeoutText = L"获取k线超时，请检查网络是否正常", .onSuccess = &CMainDlg::OnKlineComplete},
      {.id = KlineDataMore,
       .timeoutText = L"获取更多k线超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnMoreKlineComplete},
      {.id = KlineCustom,
       .timeoutText = L"获取自定义k线超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnCustomKlineComplete},
      {.id = KlineCustomMore,
       .timeoutText = L"获取更多自定义k线超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnMoreCustomKlineComplete},
      {.id = StopWinLossQuery,
       .timeoutText = L"获取止盈止损超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnStopProfitLossComplete},
      {.id = FundStatement,
       .timeoutText = L"获取历史资金超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnHistoryFundComplete},
      {.id = HistoryFill,
       .timeoutText = L"获取历史成交超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnHistoryFillsComplete},
      {.id = CashQuery, .timeoutText = L"获取出入金超时，请检查网络是否正常", .onSuccess = &CMainDlg::OnCashFlowComplete},
      {.id = SettleFundStatement,
       .timeoutText = L"获取结算单资超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnSettleFundComplete},
      {.id = SettleHistoryFill,
       .timeoutText = L"获取结算单成交记录超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnSettleFillsComplete},
      {.id = HistoryClose,
       .timeoutText = L"获取结算单平仓明细超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnSettleClosesComplete},
      {.id = HistoryPosition,
       .timeoutText = L"获取结算单持仓明细超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnSettleHoldsComplete},
      {.id = ContractMargin,
       .timeoutText = L"获取初始保证金超时，请检查网络是否正常",
       .refusalPrefix = nullptr,
       .onSuccess = &CMainDlg::OnContractMarginReply,
       .onRefusal = &CMainDlg::OnContractMarginReply},
      {.id = ConditionAdd,
       .timeoutText = L"条件单添加超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnConditionOrderChanged},
      {.id = ConditionDel,
       .timeoutText = L"删除条件单超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnConditionOrderChanged},
      {.id = ConditionQry,
       .timeoutText = L"条件单查询超时，请检查网络是否正常",
       .onSuccess = &CMainDlg::OnConditionOrdersComplete},
  };
  return kRoutes;
}

const CMainDlg::ReplyRoute *CMainDlg::FindReplyRoute(int requestId) const {
  for (const ReplyRoute &route : ReplyRoutes()) {
    if (route.id == requestId) return &route;
  }
  return nullptr;
}

LRESULT CMainDlg::OnHttpResponse(UINT, WPARAM wParam, LPARAM lParam) {
  std::unique_ptr<HttpResult> reply(reinterpret_cast<HttpResult *>(lParam));
  if (!reply) return 0;
  const int requestId = static_cast<int>(wParam);
  const ReplyRoute *route = FindReplyRoute(requestId);
  if (route == nullptr) return 0;
  // A handler's failure must not take the window down with it.
  try {
    DispatchReply(*route, reply.get());
  } catch (const std::exception &e) {
    LOG(ERROR) << "reply " << requestId << " dropped: " << e.what();
  }
  return 0;
}

void CMainDlg::DispatchReply(const ReplyRoute &route, HttpResult *reply) {
  if (route.onEveryReply != nullptr) {
    (this->*route.onEveryReply)();
    return;
  }
  const auto awaited = std::find(m_refreshAwaited.begin(), m_refreshAwaited.end(), route.id);
  const bool ofRefresh = awaited != m_refreshAwaited.end();
  if (ofRefresh) m_refreshAwaited.erase(awaited);
  if (reply->Body == nullptr || reply->Body[0] == '\0') {
    ShowReplyFailure(route, reply, ofRefresh, true, route.timeoutText);
    if (route.onFailure != nullptr) (this->*route.onFailure)(reply, rapidjson::Value());
    return;
  }
  // Parsed here once: the handlers read this document, never the text, and
  // keep nothing of it (its values die with it).
  rapidjson::Document body;
  ParseJson(reply->Body, body);
  const ReplyStatus status = ReadReplyStatus(body);
  if (!status.readable) {
    const bool nothingCameBack = HoldsOnlyItsSource(body);
    if (!nothingCameBack) LOG(ERROR) << "reply " << route.id << " unreadable: " << WideToAnsi(route.timeoutText);
    ShowReplyFailure(route, reply, ofRefresh, nothingCameBack, route.timeoutText);
    if (route.onFailure != nullptr) (this->*route.onFailure)(reply, rapidjson::Value());
  } else if (status.code != 0) {
    if (route.refusalPrefix != nullptr)
      ShowReplyFailure(route, reply, ofRefresh, false, (route.refusalPrefix + status.msg).c_str());
    if (route.onRefusal != nullptr) (this->*route.onRefusal)(reply, body);
    if (route.onFailure != nullptr) (this->*route.onFailure)(reply, body);
  } else {
    if (route.successText != nullptr) ShowReplyMessage(route.successText);
    if (route.onSuccess != nullptr) {
      // What a refresh's reply asks for in turn (the positions' stop rules)
      // belongs to the refresh; restored also when the handler throws.
      struct Restore {
        bool &flag;
        bool value;
        ~Restore() { flag = value; }
      } restore{m_handlingRefreshReply, std::exchange(m_handlingRefreshReply, ofRefresh)};
      (this->*route.onSuccess)(reply, body);
    }
  }
  if (route.onAnyBody != nullptr) (this->*route.onAnyBody)(reply, body);
}

void CMainDlg::ShowReplyFailure(const ReplyRoute &route, const HttpResult *reply, bool ofRefresh,
                                bool nothingCameBack, const wchar_t *text) {
  if (route.repeatsShownFailure != nullptr && (this->*route.repeatsShownFailure)(reply)) {
    LOG(ERROR) << "reply " << route.id << " failed again";
    return;
  }
  if (!ofRefresh) {
    ShowReplyMessage(text);
    return;
  }
  // With the services down all six queries fail at once; a box for each
  // would open inside the loop of the one before.
  if (m_refreshFailureShown) {
    LOG(ERROR) << "reply " << route.id << " of the refresh failed";
    return;
  }
  m_refreshFailureShown = true;
  ShowReplyMessage(nothingCameBack ? L"无法连接交易服务，请检查网络是否正常" : text);
}

void CMainDlg::ShowReplyMessage(const wchar_t *text) {
  ShowMessageBox(GetHwnd(), CConfiguration::GetInstance()->GetDescription(), text, MB_ICONWARNING);
}

void CMainDlg::EnableRefreshButton() {
  SOUI::SWindow *refresh = FindChildByName(L"btn_refresh");
  if (refresh == nullptr) return;
  refresh->EnableWindow(TRUE);
  refresh->Invalidate();
}

void CMainDlg::RemoveFiredDrawOrder(HttpResult *reply, const rapidjson::Value &) {
  const int64_t drawOrderId = std::wcstoll(reply->Text[1], nullptr, 10);
  DBDeleteDrawOrder(drawOrderId);
  DrawOrderManager *manager = DrawOrderManager::GetInstance();
  manager->RemoveOrder(drawOrderId);
  manager->NotifyAll();
}
