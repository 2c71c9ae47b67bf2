#include "Window/SetProfitAndLossDlg.h"

#include <soui/SScreen.h>
#include <soui/controls/SListView.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/ProAndLossMcAdapter.h"
#include "Window/PLSettingsReply.h"

namespace {

const wchar_t kTimeoutText[] = L"请求超时，请检查网络是否正常";

}  // namespace

CSetProfitAndLossDlg::CSetProfitAndLossDlg() : SHostDialog(L"LAYOUT:XML_PALWND") {
  if (Create(GetActiveWindow()) != nullptr) SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(GetHwnd()), 0);
}

CSetProfitAndLossDlg::~CSetProfitAndLossDlg() {
  if (GetHwnd() != nullptr) DestroyWindow();
}

BOOL CSetProfitAndLossDlg::OnInitDialog(HWND, LPARAM) {
  if (SOUI::SWindow *error = FindChildByName(L"txt_error"); error != nullptr && error->GetParent() != nullptr)
    error->GetParent()->GetEventSet()->subscribeEvent(SOUI::EventLButtonDown::EventID,
                                                      &CSetProfitAndLossDlg::OnMessageLayerClick, this);
  return TRUE;
}

void CSetProfitAndLossDlg::SetPosition(const CPLPositionInfo &position) {
  m_position = position;
  SOUI::SStringW title;
  title.Format(L"%s[%s]", m_position.ContractName.c_str(), m_position.ContractCode.c_str());
  title.AppendFormat(L" %s", m_position.Side == 'B' ? L"买入" : L"卖出");
  if (SOUI::SWindow *text = FindChildByName(L"txt_title")) text->SetWindowText(title);

  if (auto *list = FindChildByName2<SOUI::SMCListView>(L"mclv_pal")) {
    m_adapter = new CProAndLossMcAdapter(this);
    m_adapter->SetTickSize(m_position.TickSize);
    list->SetAdapter(m_adapter);
    m_adapter->Release();  // the list holds it now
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
  EnableButton(L"btn_ok", false);
  EnableButton(L"btn_delete", false);
}

LRESULT CSetProfitAndLossDlg::OnHttpResponse(UINT, WPARAM wParam, LPARAM lParam) {
  std::unique_ptr<HttpResult> reply(reinterpret_cast<HttpResult *>(lParam));
  if (!reply) return 0;
  const char *body = reply->Body != nullptr ? reply->Body : "";
  if (static_cast<int>(wParam) == StopWinLossQuery) OnQueryReply(body);
  return 0;
}

void CSetProfitAndLossDlg::OnQueryReply(const char *body) {
  EnableButton(L"btn_ok", true);
  EnableButton(L"btn_delete", true);
  const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
  if (!reply.is_object()) {
    ShowMessage(kTimeoutText);
    return;
  }
  const auto code = reply.find("code");
  if (code == reply.end() || !code->is_number() || *code != 0) {
    const auto msg = reply.find("msg");
    ShowMessage(msg != reply.end() && msg->is_string() ? Utf8ToWide(msg->get<std::string>()) : L"");
    return;
  }
  if (m_adapter == nullptr) return;

  m_adapter->Clear();
  for (const CPLRow &row : ReadPLSettingsRows(reply, m_position.Quantity, m_position.TickSize)) m_adapter->AddRow(row);
  m_adapter->notifyDataSetChanged();
}

void CSetProfitAndLossDlg::ShowMessage(const std::wstring &text) {
  SOUI::SWindow *error = FindChildByName(L"txt_error");
  if (error == nullptr || error->GetParent() == nullptr) return;
  error->SetWindowText(text.c_str());
  error->GetParent()->SetVisible(TRUE, TRUE);
  SetTimer(kMessageTimerId, kMessageShowMs);
}

void CSetProfitAndLossDlg::HideMessage() {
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
  SetMsgHandled(FALSE);
}

void CSetProfitAndLossDlg::OnDestroy() {
  // DestroyWindow drops what is still queued for the window; the replies
  // among it own memory.
  DiscardQueuedHttpReplies(GetHwnd());
  SetMsgHandled(FALSE);
}

void CSetProfitAndLossDlg::OnClose() { EndDialog(IDCANCEL); }

void CSetProfitAndLossDlg::EnableButton(const wchar_t *name, bool enable) {
  if (SOUI::SWindow *button = FindChildByName(name)) button->EnableWindow(enable ? TRUE : FALSE, TRUE);
}
