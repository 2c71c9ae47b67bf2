/*
 * Edits one order's price and sends it as a REST request whose reply comes back to the window as a
 * message. OnSubmit checks the text, posts the request and disables the button; OnUpdateReply
 * enables it again after a failure or refusal, or on acceptance sets m_changed and starts the
 * closing timer. Both report through ShowError, which has a timer of its own to hide the layer.
 * The spin works on the edit's text; m_price only fills the edit at the start.
 */
#include "Window/ContOperate/OrderUpdateDlg.h"

#include "Common/AppEvents.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/SysUtils.h"
#include "Utils/TypedNumber.h"
#include "Utils/UserInfo.h"
#include "Window/ContOperate/ChangeReply.h"

#include <cwchar>
#include <memory>

COrderUpdateDlg::COrderUpdateDlg(const std::wstring &orderId, const std::wstring &contract, int quantity,
                                 double price, double tickSize)
    : SOUI::SHostDialog(L"LAYOUT:XML_ORDERUPDATEWND"),
      m_orderId(orderId),
      m_contract(contract),
      m_quantity(quantity),
      m_price(price),
      m_tickSize(tickSize) {}

COrderUpdateDlg::~COrderUpdateDlg() {
  // The host's own destructor would skip this class's WM_DESTROY handling,
  // leaving the replies queued for the window behind.
  if (GetHwnd() != nullptr) DestroyWindow();
}

BOOL COrderUpdateDlg::OnInitDialog(HWND, LPARAM) {
  if (SOUI::SWindow *contract = FindChildByName(L"txt_contract")) contract->SetWindowText(m_contract.c_str());
  if (SOUI::SWindow *quantity = FindChildByName(L"txt_qty"))
    quantity->SetWindowText(std::to_wstring(m_quantity).c_str());
  // In the tick's format, not "%g": six significant digits would show
  // 12345.25 as 12345.2, and an unchanged "修改" would move the order.
  SetPrice(m_price);
  if (SOUI::SWindow *spin = FindChildByName(L"spn_price")) {
    spin->GetEventSet()->subscribeEvent(EventSpinButtonUp::EventID, &COrderUpdateDlg::OnPriceUp, this);
    spin->GetEventSet()->subscribeEvent(EventSpinButtonDown::EventID, &COrderUpdateDlg::OnPriceDown, this);
  }
  if (SOUI::SWindow *layer = Layer())
    layer->GetEventSet()->subscribeEvent(SOUI::EventLButtonDown::EventID, &COrderUpdateDlg::OnLayerClick, this);
  return TRUE;
}

LRESULT COrderUpdateDlg::OnHttpResponse(UINT, WPARAM wParam, LPARAM lParam) {
  // Ownership is taken before the id is looked at, so a reply to some other request is freed too.
  std::unique_ptr<HttpResult> reply(reinterpret_cast<HttpResult *>(lParam));
  if (reply && static_cast<int>(wParam) == OrderUpdate) OnUpdateReply(reply->Body);
  return 0;
}

void COrderUpdateDlg::OnTimer(UINT_PTR id) {
  if (id == kLayerTimerId) {
    // A window timer repeats until it is killed, so each one is stopped on its first tick.
    KillTimer(kLayerTimerId);
    // A click may have hidden the layer already.
    if (SOUI::SWindow *layer = Layer(); layer != nullptr && layer->IsVisible(TRUE)) layer->SetVisible(FALSE, TRUE);
  } else if (id == kSuccessTimerId) {
    KillTimer(kSuccessTimerId);
    EndDialog(IDOK);
    return;
  }
  // The layer's tick and unknown ids are passed on to the base class; only the success tick, which
  // returns above, counts as handled.
  SetMsgHandled(FALSE);
}

void COrderUpdateDlg::OnDestroy() {
  // DestroyWindow drops what is still queued for the window; the replies
  // among it own memory.
  DiscardQueuedHttpReplies(GetHwnd());
  // The base class must still see WM_DESTROY for its own clean-up.
  SetMsgHandled(FALSE);
}

void COrderUpdateDlg::OnCancel() { EndDialog(IDCANCEL); }

void COrderUpdateDlg::OnSubmit() {
  // After acceptance the dialog is only waiting to close, so another submit must not send the
  // order again.
  if (m_changed) return;
  // What is typed is what is sent: 3738.5 on a tick of 1 would go out as
  // 3738 in the tick's format.
  SOUI::SWindow *edit = FindChildByName(L"edt_price");
  double price = 0;
  const TypedPrice read = ReadTickPrice(edit != nullptr ? edit->GetWindowText().c_str() : L"", m_tickSize, &price);
  if (read != TypedPrice::kPrice) {
    ShowError(TypedPriceRefusal(read, L"价格", m_tickSize).c_str());  // the field's label
    return;
  }
  auto *entity = new CTemplateHttpEntity();
  entity->SetToken(CUserInfo::GetInstance()->GetToken());
  entity->SetParam1(m_orderId.c_str());
  entity->SetParam2(FormatPrice(price).c_str());
  PostHttpRequest(OrderUpdate, GetHwnd(), entity);
  // Stays disabled until the reply, so a second click cannot post the change twice.
  EnableOk(false);
}

bool COrderUpdateDlg::OnPriceUp(SOUI::EventArgs *) {
  // The step does not snap to a tick: with a tick of 0.25, 12345.3 goes to 12345.55, which
  // OnSubmit would still refuse.
  SetPrice(PriceInEdit() + m_tickSize);
  return true;
}

bool COrderUpdateDlg::OnPriceDown(SOUI::EventArgs *) {
  const double price = PriceInEdit() - m_tickSize;
  // With a tick of 1, 0.5 would go to -0.5 and is set to 0 instead.
  SetPrice(price > 0 ? price : 0);
  return true;
}

bool COrderUpdateDlg::OnLayerClick(SOUI::EventArgs *) {
  // The timer keeps running; its tick finds the layer hidden and changes nothing.
  if (SOUI::SWindow *layer = Layer()) layer->SetVisible(FALSE, TRUE);
  return true;
}

void COrderUpdateDlg::ShowError(const wchar_t *text) {
  if (SOUI::SWindow *error = FindChildByName(L"txt_error")) error->SetWindowText(text);
  if (SOUI::SWindow *layer = Layer()) layer->SetVisible(TRUE, TRUE);
  // Setting a timer under an id already in use replaces it, so a newer message gets its full time.
  SetTimer(kLayerTimerId, kLayerShowMs);
}

void COrderUpdateDlg::OnUpdateReply(const char *body) {
  const ChangeReply reply = ReadChangeReply(body);
  switch (reply.kind) {
    case ChangeReplyKind::kNoReply:
      EnableOk(true);
      ShowError(L"请求超时，请检查网络是否正常");
      return;
    case ChangeReplyKind::kRefused:
      EnableOk(true);
      ShowError(reply.message.c_str());
      return;
    case ChangeReplyKind::kAccepted:
      // "修改" stays disabled: the order already has its new price.
      m_changed = true;
      ShowError(L"修改成功");
      // This runs out before the layer's own timer (2000 ms against 3000 ms), so the success text
      // stays up until the dialog closes unless it is clicked away.
      SetTimer(kSuccessTimerId, kSuccessWaitMs);
      return;
  }
}

double COrderUpdateDlg::PriceInEdit() const {
  SOUI::SWindow *edit = FindChildByName(L"edt_price");
  // wcstod stops at the first character that does not fit, so "12.5abc" steps from 12.5.
  return edit != nullptr ? std::wcstod(edit->GetWindowText().c_str(), nullptr) : 0;
}

void COrderUpdateDlg::SetPrice(double price) {
  if (SOUI::SWindow *edit = FindChildByName(L"edt_price")) edit->SetWindowText(FormatPrice(price).c_str());
}

std::wstring COrderUpdateDlg::FormatPrice(double price) const {
  SOUI::SStringW text;
  text.Format(OrderPriceFormat(m_tickSize).c_str(), price);
  return text.c_str();
}

void COrderUpdateDlg::EnableOk(bool enable) {
  if (SOUI::SWindow *ok = FindChildByName(L"btn_ok")) ok->EnableWindow(enable ? TRUE : FALSE, TRUE);
}

SOUI::SWindow *COrderUpdateDlg::Layer() const {
  // The layer is reached as the parent of txt_error, so moving that text in the layout changes
  // what is shown and hidden. Callers must test for null.
  SOUI::SWindow *error = FindChildByName(L"txt_error");
  return error != nullptr ? error->GetParent() : nullptr;
}
