/*
 * Turns the rows of the rule list into HTTP requests and the replies back into changes of the
 * list. SetPosition installs the adapter and posts the query, whose reply refills the list; OnSave
 * and OnDeleteAll walk the rows and post one request for each that needs it through PostRule.
 * Replies return as window messages, and OnHttpResponse hands each to the handler for its request
 * id. m_pendingTotal links both ends: PostRule adds the id, the handler takes the same id off, and
 * a button comes back when the sum is 0. The window must exist before SetPosition, because replies
 * are addressed to its handle.
 */
#include "Window/SetProfitAndLossDlg.h"

#include <soui/SScreen.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SMenuEx.h>

#include <glog/logging.h>
#include <rapidjson/document.h>

#include <cwchar>
#include <memory>

#include "Common/MarketModel.h"
#include "Utils/Configuration.h"
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/JsonDocument.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/ProAndLossMcAdapter.h"
#include "Window/NMessageBox.h"
#include "Window/PLRuleRequests.h"
#include "Window/PLSettingsReply.h"

namespace {

// Shown for any reply that cannot be read, not only for one that never came.
const wchar_t kTimeoutText[] = L"请求超时，请检查网络是否正常";
constexpr int kMenuScale = 100;
constexpr int kWarningIcon = 0x30;

// What a reply to a set, change or delete request says. It is read only
// when it is a JSON object with an integer "code" and, for a refusal, a
// text "msg"; anything else counts as no answer.
struct RuleReply {
  // Has to be tested before `code`, whose initial 0 would otherwise look like success.
  bool read = false;
  long long code = 0;
  std::wstring msg;
};

RuleReply ReadRuleReply(const char *body) {
  RuleReply reply;
  rapidjson::Document document;
  ParseJson(body, document);
  const rapidjson::Value *code = JsonMember(document, "code");
  if (code == nullptr || !IsJsonInteger(*code)) return reply;
  reply.code = JsonNumberAs<long long>(*code);
  const rapidjson::Value *msg = JsonMember(document, "msg");
  const bool hasMsg = msg != nullptr && msg->IsString();
  if (hasMsg) reply.msg = Utf8ToWide(msg->GetString());
  // A success needs no text, a refusal does: {"code":0} counts as read, {"code":5} without "msg"
  // does not.
  reply.read = reply.code == 0 || hasMsg;
  return reply;
}

// Successes are information; refusals and unreadable replies errors.
void LogSuccess(const std::wstring &line) { LOG(INFO) << WideToAnsi(line); }
void LogFailure(const std::wstring &line) { LOG(ERROR) << WideToAnsi(line); }

// " code:<code> msg:<msg>" of a refusal.
std::wstring Refusal(const RuleReply &reply) { return L" code:" + std::to_wstring(reply.code) + L" msg:" + reply.msg; }

// The last price of the position's contract, found in the market tree;
// false when the tree does not hold the contract.
bool LastPriceOf(const CPLPositionInfo &position, double *lastPrice) {
  // Each step passes a null on to the next, so a missing exchange or commodity ends as a missing
  // contract.
  CExchangeNode *exchange = FindExchange(position.ExchangeNo);
  CCommodityNode *commodity = exchange != nullptr ? exchange->FindCommodity(position.CommodityNo) : nullptr;
  CContract *contract = commodity != nullptr ? commodity->FindContract(position.ContractNo) : nullptr;
  // `*lastPrice` is not written when the contract is missing.
  if (contract == nullptr) return false;
  *lastPrice = contract->m_snapshot.qlastprice();
  return true;
}

}  // namespace

CSetProfitAndLossDlg::CSetProfitAndLossDlg() : SHostDialog(L"LAYOUT:XML_PALWND") {
  // When no window could be made the message is not sent, and OnInitDialog does not run.
  if (Create(GetActiveWindow()) != nullptr) SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(GetHwnd()), 0);
}

CSetProfitAndLossDlg::~CSetProfitAndLossDlg() {
  // Done here and not left to the base destructor, because by then the messages would no longer
  // reach this class's map and OnDestroy would not run.
  if (GetHwnd() != nullptr) DestroyWindow();
}

BOOL CSetProfitAndLossDlg::OnInitDialog(HWND, LPARAM) {
  // The click is taken on the parent of the text, so it works on the whole layer and not just on
  // the words.
  if (SOUI::SWindow *error = FindChildByName(L"txt_error"); error != nullptr && error->GetParent() != nullptr)
    error->GetParent()->GetEventSet()->subscribeEvent(SOUI::EventLButtonDown::EventID,
                                                      &CSetProfitAndLossDlg::OnMessageLayerClick, this);
  return TRUE;
}

void CSetProfitAndLossDlg::SetPosition(const CPLPositionInfo &position) {
  m_position = position;
  SOUI::SStringW title;
  title.Format(L"%s[%s]", m_position.ContractName.c_str(), m_position.ContractCode.c_str());
  // Any side other than 'B' is titled as a sale.
  title.AppendFormat(L" %s", m_position.Side == 'B' ? L"买入" : L"卖出");
  if (SOUI::SWindow *text = FindChildByName(L"txt_title")) text->SetWindowText(title);

  if (auto *list = FindChildByName2<SOUI::SMCListView>(L"mclv_pal")) {
    // m_adapter is a plain pointer that stays valid only as long as the list keeps its reference.
    // Without the list control it stays null, and the save, delete and menu handlers then do
    // nothing.
    m_adapter = new CProAndLossMcAdapter(this);
    m_adapter->SetTickSize(m_position.TickSize);
    list->SetAdapter(m_adapter);
    m_adapter->Release();  // the list holds it now
    list->GetEventSet()->subscribeEvent(SOUI::EventCtxMenu::EventID, &CSetProfitAndLossDlg::OnListContextMenu, this);
  }
  m_pendingTotal = 0;
  QuerySettings();
}

void CSetProfitAndLossDlg::QuerySettings() {
  auto *entity = new CPLHttpEntity();
  entity->SetToken(CUserInfo::GetInstance()->GetToken());
  entity->SetExchangeNo(m_position.ExchangeNo.c_str());
  entity->SetCommodityType(m_position.CommodityType);
  entity->SetCommodityNo(m_position.CommodityNo.c_str());
  entity->SetContractNo(m_position.ContractNo.c_str());
  entity->SetMatchSide(m_position.Side);
  PostHttpRequest(StopWinLossQuery, GetHwnd(), entity);
  // Both buttons stay off until OnQueryReply, since that reply replaces the rows a save or delete
  // would be walking over.
  EnableButton(L"btn_ok", false);
  EnableButton(L"btn_delete", false);
}

LRESULT CSetProfitAndLossDlg::OnHttpResponse(UINT, WPARAM wParam, LPARAM lParam) {
  // Takes ownership before anything else, so the reply is freed on each way out, including a
  // request id that no case handles.
  std::unique_ptr<HttpResult> reply(reinterpret_cast<HttpResult *>(lParam));
  if (!reply) return 0;
  switch (static_cast<int>(wParam)) {
    case StopWinLossQuery:
      // A missing body is passed as an empty text, which does not parse and so ends in the
      // time-out message.
      OnQueryReply(reply->Body != nullptr ? reply->Body : "");
      break;
    case StopWinLossSet:
      OnSetReply(*reply);
      break;
    case StopWinLossMod:
      OnChangeReply(*reply);
      break;
    case StopWinLossDel:
      OnDeleteReply(*reply);
      break;
    default:
      break;
  }
  return 0;
}

void CSetProfitAndLossDlg::OnQueryReply(const char *body) {
  // The buttons come back before the reply is looked at; after a failed query the early returns
  // would otherwise leave them off.
  EnableButton(L"btn_ok", true);
  EnableButton(L"btn_delete", true);
  rapidjson::Document reply;
  if (!ParseJson(body, reply) || !reply.IsObject()) {
    ShowMessage(kTimeoutText);
    return;
  }
  const rapidjson::Value *code = JsonMember(reply, "code");
  // Compared as a double, so 0.0 also passes, whereas ReadRuleReply insists on an integer code.
  if (code == nullptr || !code->IsNumber() || code->GetDouble() != 0) {
    const rapidjson::Value *msg = JsonMember(reply, "msg");
    ShowMessage(msg != nullptr && msg->IsString() ? Utf8ToWide(msg->GetString()) : L"");
    return;
  }
  if (m_adapter == nullptr) return;

  // The old rows are dropped only once the reply is accepted, so a failed query leaves the list as
  // it was.
  m_adapter->Clear();
  for (const CPLRow &row : ReadPLSettingsRows(reply, m_position.Quantity, m_position.Closable, m_position.TickSize)) m_adapter->AddRow(row);
  m_adapter->notifyDataSetChanged();
}

void CSetProfitAndLossDlg::OnSetReply(const HttpResult &result) {
  // Taken off whatever the reply says, because a refused request is answered too and would
  // otherwise keep the sum above 0.
  m_pendingTotal -= StopWinLossSet;
  if (m_pendingTotal == 0) EnableButton(L"btn_ok", true);
  // The new query brings the stored rule with its record id. Without it the row would keep id 0,
  // and the next save would post it as a second new rule. It runs after the button is enabled, so
  // QuerySettings has the last word and turns it off again.
  if (ReportRuleReply(result, L"设置止盈止损", L"设置成功")) QuerySettings();
}

void CSetProfitAndLossDlg::OnChangeReply(const HttpResult &result) {
  m_pendingTotal -= StopWinLossMod;
  if (m_pendingTotal == 0) {
    EnableButton(L"btn_ok", true);
    // Queried once, after the last outstanding reply, and also when that change was refused, so
    // the list shows what is stored and not what was typed.
    QuerySettings();
  }
  ReportRuleReply(result, L"修改止盈止损", L"修改成功");
}

bool CSetProfitAndLossDlg::ReportRuleReply(const HttpResult &result, const wchar_t *action, const wchar_t *done) {
  const RuleReply reply = ReadRuleReply(result.Body != nullptr ? result.Body : "");
  const std::wstring request = result.Text[0];
  // Must come first: a reply without a code still has `code` at 0 and would pass for a success
  // below.
  if (!reply.read) {
    // The parentheses make a std::wstring first; `action` and the literal are both pointers and
    // cannot be added.
    LogFailure(action + (L"异常:" + request));
    ShowMessage(kTimeoutText);
    return false;
  }
  if (reply.code != 0) {
    LogFailure(action + (L"失败:" + request) + Refusal(reply));
    ShowMessage(reply.msg);
    return false;
  }
  LogSuccess(action + (L"成功:" + request));
  ShowMessage(done);
  return true;
}

// Removes just the row concerned instead of querying again, so what the user has typed in the
// other rows is kept.
void CSetProfitAndLossDlg::OnDeleteReply(const HttpResult &result) {
  m_pendingTotal -= StopWinLossDel;
  if (m_pendingTotal == 0) EnableButton(L"btn_delete", true);
  const RuleReply reply = ReadRuleReply(result.Body != nullptr ? result.Body : "");
  const std::wstring recordId = result.Text[0];
  if (!reply.read) {
    LogFailure(L"删除止盈止损异常 RecordId:" + recordId);
    ShowMessage(kTimeoutText);
  } else if (reply.code != 0) {
    LogFailure(L"删除止盈止损失败: RecordId:" + recordId + Refusal(reply));
    ShowMessage(reply.msg);
  } else {
    LogSuccess(L"删除止盈止损成功 RecordId:" + recordId);
    // The service hands the request's record id back as "%lld"; a stored
    // rule's id is never 0, which must not take an unsaved row instead.
    const int64_t id = std::wcstoll(recordId.c_str(), nullptr, 10);
    if (m_adapter != nullptr && id != 0) {
      m_adapter->RemoveByRecordId(id);
      m_adapter->notifyDataSetChanged();
    }
  }
}

void CSetProfitAndLossDlg::OnSave() {
  if (m_adapter == nullptr) return;
  double lastPrice = 0;
  // Without a last price there is nothing to check against, so no row is sent and no message
  // appears.
  if (!LastPriceOf(m_position, &lastPrice)) return;
  // Held in a local string so that the pointer passed for each row stays valid through the loop.
  const std::wstring token = CUserInfo::GetInstance()->GetToken();
  const wchar_t *account = CUserInfo::GetInstance()->GetAccount();
  // A row that fails a check is skipped and the rest are still sent. When several fail, the
  // message of the last one remains on screen.
  for (int i = 0; i < m_adapter->getCount(); ++i) {
    const CPLRow &row = *m_adapter->GetRow(i);
    // What was typed is what is stored, or nothing is: "39a7" would be 39,
    // 3745.5 on a tick of 1 a price the back end refuses when it fires.
    if (const std::wstring refusal = PLRowTypingError(row, m_position.TickSize); !refusal.empty()) {
      ShowMessage(refusal);
      continue;
    }
    if (row.StopWin == 0 && row.FloatLoss == 0 && lastPrice == 0) continue;
    if (const wchar_t *error = PLRowPriceError(row, m_position.Side, lastPrice)) {
      ShowMessage(error);
      continue;
    }
    // The record id decides the request: a stored row is sent as a change even with all its prices
    // at 0, while a new row at 0 throughout is the blank one and is passed over.
    if (row.Id != 0) {
      CUPLHttpEntity *change = NewPLChangeRequest(m_position, row, token.c_str());
      PostRule(StopWinLossMod, change, DescribePLRequest(change, account));
    } else if (row.StopWin != 0 || row.StopLoss != 0 || row.FloatLoss != 0) {
      CSPLHttpEntity *set = NewPLSetRequest(m_position, row, token.c_str());
      PostRule(StopWinLossSet, set, DescribePLRequest(set, account));
    }
  }
  // Turned off only when something is outstanding; with nothing posted, no reply would come to
  // turn it on again.
  if (m_pendingTotal != 0) EnableButton(L"btn_ok", false);
}

void CSetProfitAndLossDlg::OnDeleteAll() {
  if (m_adapter == nullptr) return;
  // Unsaved rows are only counted in this loop, since removing one would shift those behind it and
  // the index would miss a row. With ids 7, 0 and 9, two deletes are posted and one row is dropped
  // afterwards.
  int unsaved = 0;
  for (int i = 0; i < m_adapter->getCount(); ++i) {
    const int64_t id = m_adapter->GetRow(i)->Id;
    if (id != 0)
      PostDelete(id);
    else
      ++unsaved;
  }
  if (m_pendingTotal != 0) EnableButton(L"btn_delete", false);
  // Stored rows stay until their replies say they are gone.
  for (; unsaved > 0; --unsaved) m_adapter->RemoveByRecordId(0);
  m_adapter->notifyDataSetChanged();
}

bool CSetProfitAndLossDlg::OnListContextMenu(SOUI::EventArgs *e) {
  auto *list = SOUI::sobj_cast<SOUI::SMCListView>(e->sender);
  auto *event = SOUI::sobj_cast<SOUI::EventCtxMenu>(e);
  if (list == nullptr || event == nullptr || m_adapter == nullptr || list->GetAdapter() != m_adapter) return true;
  SOUI::SMenuEx menu;
  if (!menu.LoadMenu(L"SMENUEX:menu_pl")) return true;
  // The menu needs screen coordinates, but HitTestItem below needs the point as it came, so a copy
  // is converted.
  POINT at = event->pt;
  ClientToScreen(GetHwnd(), &at);
  const int command = static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, GetHwnd(), kMenuScale));
  if (command == kMenuAdd) {
    CPLRow row;
    row.RealQty = 1;
    row.CloseType = 'T';
    row.State = 1;
    // The same tick size against which OnSave checks the typed prices.
    row.TickSize = m_position.TickSize;
    m_adapter->AddRow(row);
    m_adapter->notifyDataSetChanged();
  } else if (command == kMenuDelete) {
    const int index = list->HitTestItem(event->pt);
    const CPLRow *row = m_adapter->GetRow(index);
    // The pointer was not over a row, so there is nothing to delete.
    if (row == nullptr) {
      ShowMessageBox(GetHwnd(), CConfiguration::GetInstance()->GetDescription(), L"请选择要删除的止盈止损",
                     kWarningIcon);
    } else if (row->Id == 0) {
      // Removed by index, because all unsaved rows share the id 0 and an id could take the wrong
      // one.
      m_adapter->RemoveAt(index);
      m_adapter->notifyDataSetChanged();
    } else {
      PostDelete(row->Id);
    }
  }
  return true;
}

void CSetProfitAndLossDlg::PostRule(int requestId, CHttpHttpEntity *entity, const std::wstring &line) {
  LOG(INFO) << WideToAnsi(line);
  // Sums ids rather than counting requests: two sets and one change make 2 * StopWinLossSet +
  // StopWinLossMod, and each handler takes off its own id until 0 is left.
  m_pendingTotal += requestId;
  PostHttpRequest(requestId, GetHwnd(), entity);
}

void CSetProfitAndLossDlg::PostDelete(int64_t recordId) {
  COPLHttpEntity *entity = NewPLDeleteRequest(m_position, recordId, CUserInfo::GetInstance()->GetToken().c_str());
  // The log line is built while the entity is still in hand, before PostRule passes it on.
  PostRule(StopWinLossDel, entity, DescribePLRequest(entity, CUserInfo::GetInstance()->GetAccount()));
}

void CSetProfitAndLossDlg::ShowMessage(const std::wstring &text) {
  SOUI::SWindow *error = FindChildByName(L"txt_error");
  if (error == nullptr || error->GetParent() == nullptr) return;
  error->SetWindowText(text.c_str());
  error->GetParent()->SetVisible(TRUE, TRUE);
  // Setting a timer under the same id replaces the running one, so each text gets its full time:
  // one shown at 0 ms and another at 2000 ms are hidden at 5000 ms.
  SetTimer(kMessageTimerId, kMessageShowMs);
}

void CSetProfitAndLossDlg::HideMessage() {
  // A window timer repeats until it is killed, and after a click on the layer it is still running.
  KillTimer(kMessageTimerId);
  if (SOUI::SWindow *error = FindChildByName(L"txt_error"); error != nullptr && error->GetParent() != nullptr)
    error->GetParent()->SetVisible(FALSE, TRUE);
}

bool CSetProfitAndLossDlg::OnMessageLayerClick(SOUI::EventArgs *) {
  HideMessage();
  return true;
}

void CSetProfitAndLossDlg::OnTimer(UINT_PTR id) {
  if (id == kMessageTimerId) HideMessage();
  // Lets the base class see the message as well, since it may have timers of its own.
  SetMsgHandled(FALSE);
}

void CSetProfitAndLossDlg::OnDestroy() {
  // DestroyWindow drops what is still queued for the window; the replies
  // among it own memory.
  DiscardQueuedHttpReplies(GetHwnd());
  // The base class must still do its own work for WM_DESTROY.
  SetMsgHandled(FALSE);
}

void CSetProfitAndLossDlg::OnClose() { EndDialog(IDCANCEL); }

void CSetProfitAndLossDlg::EnableButton(const wchar_t *name, bool enable) {
  if (SOUI::SWindow *button = FindChildByName(name)) button->EnableWindow(enable ? TRUE : FALSE, TRUE);
}
