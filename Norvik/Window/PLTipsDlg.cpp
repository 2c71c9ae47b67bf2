/*
 * Drives a pop-up through query, reply, display and hiding. ShowForPosition moves the window,
 * empties the list, posts the query and records the position in m_latest. OnHttpResponse hands the
 * body to ShowReply, which shows the window only if the reply matches m_latest and leaves rows in
 * the adapter. Hide sets m_hidden, which blocks replies until the next query, while the timer and
 * the pointer's leaving just hide the window.
 */
#include "Window/PLTipsDlg.h"

#include <soui/SScreen.h>
#include <soui/controls/SListView.h>

#include <rapidjson/document.h>

#include <memory>
#include <utility>

#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/JsonDocument.h"
#include "Utils/Encoding.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/PLShowAdapter.h"

namespace {

// A static inside the function is built on first use, so the hook can be set whatever the order of
// static initialization.
std::function<void(const CPLTipsDlg::Call &)> &CallHook() {
  static std::function<void(const CPLTipsDlg::Call &)> hook;
  return hook;
}

}  // namespace

CPLTipsDlg::CPLTipsDlg() : SHostWnd(L"LAYOUT:XML_PLTIPSWND") {}

CPLTipsDlg *CPLTipsDlg::GetInstance() {
  // Never destroyed: the main window's end destroys the window, and the
  // object outlives every caller.
  static CPLTipsDlg *const instance = new CPLTipsDlg();
  return instance;
}

void CPLTipsDlg::SetCallHook(std::function<void(const Call &)> hook) { CallHook() = std::move(hook); }

BOOL CPLTipsDlg::OnInitDialog(HWND, LPARAM) {
  auto *list = FindChildByName2<SOUI::SMCListView>(L"mclv_pal");
  if (list != nullptr) {
    m_adapter = new CPLShowAdapter();
    list->SetAdapter(m_adapter);
    m_adapter->Release();  // the list holds it now
  }
  return TRUE;
}

void CPLTipsDlg::ShowForPosition(const SOUI::SStringW &exchangeNo, int commodityType, const SOUI::SStringW &commodityNo,
                                 const SOUI::SStringW &contractNo, int side, double tickSize) {
  // Runs before the window check, so the hook hears of calls even while no window exists.
  if (CallHook()) CallHook()({true, exchangeNo, commodityNo, contractNo, commodityType, side, tickSize});
  if (GetHwnd() == nullptr) return;

  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  POINT cursor = {};
  GetCursorPos(&cursor);
  const SOUI::CRect rc = GetWindowRect();
  int x = cursor.x;
  // On a screen 1920 wide, a pop-up of width 300 with the pointer at 1800 would end at 2100, so it
  // opens at 1620 instead.
  if (cursor.x + rc.Width() > screenWidth) x = screenWidth - rc.Width();
  MoveWindow(x, cursor.y + kBelowCursor, rc.Width(), rc.Height(), TRUE);

  // Without a list no query is posted, and m_latest and m_hidden keep their values.
  if (m_adapter == nullptr) return;
  m_adapter->SetTickSize(tickSize);
  m_adapter->Clear();
  m_adapter->notifyDataSetChanged();

  auto *entity = new CPLHttpEntity();
  entity->SetToken(CUserInfo::GetInstance()->GetToken());
  entity->SetExchangeNo(exchangeNo.c_str());
  entity->SetCommodityType(commodityType);
  entity->SetCommodityNo(commodityNo.c_str());
  entity->SetContractNo(contractNo.c_str());
  entity->SetMatchSide(side);
  PostHttpRequest(StopWinLossQuery, GetHwnd(), entity);
  // Kept as UTF-8 because the reply's strings are compared with it byte for byte. The reply
  // arrives as a message on this thread, so it is handled only after this assignment although the
  // post comes first.
  m_latest = {WideToUtf8(exchangeNo.c_str()), WideToUtf8(commodityNo.c_str()), WideToUtf8(contractNo.c_str()),
              commodityType, side};
  m_hidden = false;
}

void CPLTipsDlg::Hide() {
  // A default Call has show false, which marks it as a Hide.
  if (CallHook()) CallHook()({});
  m_hidden = true;
  if (GetHwnd() != nullptr) ShowWindow(SW_HIDE);
}

LRESULT CPLTipsDlg::OnHttpResponse(UINT, WPARAM wParam, LPARAM lParam) {
  // Takes ownership before any return, so a reply that is then ignored is freed too.
  std::unique_ptr<HttpResult> reply(reinterpret_cast<HttpResult *>(lParam));
  if (static_cast<int>(wParam) != StopWinLossQuery) return 0;
  if (m_hidden || !reply || reply->Body == nullptr) return 0;
  ShowReply(reply->Body);
  return 0;
}

// Each of the five fields must be present, of the expected JSON type and equal; a side sent as a
// string makes the reply be ignored. Only the position is compared, so after two queries for the
// same one either reply is accepted.
bool CPLTipsDlg::AnswersLatestQuery(const rapidjson::Value &reply) const {
  const rapidjson::Value *source = JsonMember(reply, "src");
  if (source == nullptr || !source->IsObject()) return false;
  auto text = [source](const char *name, const std::string &expected) {
    const rapidjson::Value *value = JsonMember(*source, name);
    return value != nullptr && value->IsString() && expected == value->GetString();
  };
  auto number = [source](const char *name, int expected) {
    const rapidjson::Value *value = JsonMember(*source, name);
    return value != nullptr && value->IsInt() && value->GetInt() == expected;
  };
  return text("ExchangeNo", m_latest.exchangeNo) && text("CommodityNo", m_latest.commodityNo) &&
         text("ContractNo", m_latest.contractNo) && number("CommodityType", m_latest.commodityType) &&
         number("MatchSide", m_latest.side);
}

void CPLTipsDlg::ShowReply(const char *body) {
  rapidjson::Document reply;
  if (!ParseJson(body, reply) || !reply.IsObject() || m_adapter == nullptr) return;
  // A reply to a position the pointer has already left.
  if (!AnswersLatestQuery(reply)) return;
  // "code" must be a number equal to 0 (0.0 too).
  const rapidjson::Value *code = JsonMember(reply, "code");
  if (code == nullptr || !code->IsNumber() || code->GetDouble() != 0) return;
  const rapidjson::Value *data = JsonMember(reply, "data");
  // A "data" of another type than an array is no answer either.
  if (data == nullptr || !data->IsArray()) return;

  // The list was emptied when the query was posted, but a second reply for the same position would
  // otherwise add its rows to the first one's.
  m_adapter->Clear();
  for (const rapidjson::Value &element : data->GetArray()) m_adapter->AddFromJson(element);
  m_adapter->notifyDataSetChanged();
  // Counted after adding, because a non-empty array may still hold no enabled rule.
  if (m_adapter->getCount() == 0) return;
  ShowWindow(SW_SHOW);
  // Setting a timer whose id is still running restarts it, so a timer left over from an earlier
  // display does not cut this one short.
  SetTimer(kHideTimerId, kShowMs);
}

void CPLTipsDlg::OnMouseLeave() {
  ShowWindow(SW_HIDE);
  // Marks the message as not handled, so that it goes on to SHostWnd through the chained map.
  SetMsgHandled(FALSE);
}

void CPLTipsDlg::OnTimer(UINT_PTR id) {
  if (id == kHideTimerId) {
    // Windows timers repeat until killed; this makes it fire once per display.
    KillTimer(kHideTimerId);
    ShowWindow(SW_HIDE);
  }
  SetMsgHandled(FALSE);
}

void CPLTipsDlg::OnDestroy() {
  // DestroyWindow drops what is still queued for the window; the replies
  // among it own memory.
  DiscardQueuedHttpReplies(GetHwnd());
  // The object outlives its window: a later Create builds the list anew
  // from the layout rather than beside the old one.
  while (SOUI::SWindow *child = GetWindow(SOUI::GSW_FIRSTCHILD)) DestroyChild(child);
  // The list held the adapter, so this pointer must not outlive it; while it is null,
  // ShowForPosition and ShowReply return early, until OnInitDialog makes a new one.
  m_adapter = nullptr;
  SetMsgHandled(FALSE);
}
