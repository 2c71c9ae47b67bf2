#include "Common/TradeTCPApi.h"

#include <glog/logging.h>
#include <soui/SNotifyCenter.h>
#include <win32/debug_output.h>

#include <string>

#include "Common/proto.pb.h"
#include "Utils/Encoding.h"
#include "Utils/UserInfo.h"

namespace {

// Every request is serialised into a zero-filled buffer of this size, which
// bounds the token to about a thousand UTF-8 bytes.
constexpr size_t kRequestBufferSize = 1024;

}  // namespace

CTradeTCPApi::CTradeTCPApi() = default;

CTradeTCPApi::~CTradeTCPApi() {
  if (QX::CQXTradeApi *client = m_client.exchange(nullptr)) {
    client->RegisterSpi(nullptr);
    client->Release();
  }
}

void CTradeTCPApi::CreateApi() {
  QX::CQXTradeApi *client = QX::CQXTradeApi::CreateTradeApi();
  client->RegisterSpi(this);
  if (QX::CQXTradeApi *replaced = m_client.exchange(client)) {
    // The replaced client is never used again; it must not call back either.
    replaced->RegisterSpi(nullptr);
    replaced->Release();
  }
}

void CTradeTCPApi::Connect(const SOUI::SStringW &address) {
  QX::CQXTradeApi *client = m_client.load();
  if (client == nullptr) return;
  // A link still up from an earlier login (its token refused, or its dialog
  // closed) would take the new token nowhere: authentication happens once
  // per connection. The new login gets a connection of its own.
  Disconnect();
  m_leaving = false;
  client->RegisterFront(WideToAnsi(address.str()).c_str());
  client->Init();
  SOUI::SStringW line;
  line.Format(L"api version:%s", AnsiToWide(QX::CQXTradeApi::GetApiVersion()).c_str());
  OutputDebugStringW(line);
}

void CTradeTCPApi::Disconnect() {
  QX::CQXTradeApi *client = m_client.load();
  if (client == nullptr) return;
  client->Release();
  // Release ends the link without a disconnection callback.
  m_linkUp = false;
  m_loggedIn = false;
}

int CTradeTCPApi::Login(const SOUI::SStringW &token) {
  m_token = token;
  QX_TRADE_SDK::CZELReqUserAuthField request;
  request.set_token(WideToUtf8(token.str()));
  return Send(QX_TRADE_SDK::REQ_OPT_AUTH, request, true);
}

int CTradeTCPApi::SubscribeAllPrivate() {
  return Send(QX_TRADE_SDK::REQ_SUBSCRIBE_SUB_ALL_PRIVATE, QX_TRADE_SDK::CZELReqEmpty(), false);
}

int CTradeTCPApi::Logout() {
  // Set before the send: a reply or reconnection on the network thread
  // meanwhile already finds the account left.
  m_leaving = true;
  m_loggedIn = false;
  const int sent = m_linkUp ? Send(QX_TRADE_SDK::REQ_OPT_LOGOUT, QX_TRADE_SDK::CZELReqEmpty(), false) : -1;
  if (sent != 0) Disconnect();
  return sent;
}

int CTradeTCPApi::Send(int type, const google::protobuf::MessageLite &message, bool logLead) {
  QX::CQXTradeApi *client = m_client.load();
  if (client == nullptr) return -1;
  const size_t size = message.ByteSizeLong();
  if (size > kRequestBufferSize) {
    // Sending a cut message would be read as a different request.
    LOG(ERROR) << WideToAnsi(L"请求过长,未发送[") << type << "]:" << size;
    return -1;
  }
  char buffer[kRequestBufferSize] = {};
  message.SerializeToArray(buffer, static_cast<int>(size));
  if (logLead) {
    LOG(INFO) << "buff[0]=" << static_cast<int>(static_cast<signed char>(buffer[0]))
              << ",buff[1]=" << static_cast<int>(static_cast<signed char>(buffer[1]));
  }
  return client->SendRequest(type, buffer, static_cast<int>(size), 0);
}

void CTradeTCPApi::OnFrontConnected() {
  m_linkUp = true;
  if (m_leaving) {
    // A reconnection after the logout: there is no account to log in to,
    // and the token is gone.
    ReleaseFromCallback();
    return;
  }
  LOG(INFO) << WideToAnsi(L"连接交易服务器成功");
  Fire(new EventFrontConnected(nullptr));
  Login(SOUI::SStringW(CUserInfo::GetInstance()->GetToken().c_str()));
}

void CTradeTCPApi::OnFrontDisconnected() {
  // Cleared before the event is queued, so an order action in between
  // already finds the link down.
  m_linkUp = false;
  m_loggedIn = false;
  if (m_leaving) {
    // The logout's reply will not come: the link ends here.
    ReleaseFromCallback();
    return;
  }
  Fire(new EventFrontDisconnected(nullptr));
}

int CTradeTCPApi::OnRecv(int type, int code, const char *data, int len, int /*requestId*/) {
  // After the logout only its reply is heard: the account's pushes and an
  // authentication's reply belong to an account the window has closed.
  if (m_leaving && type != QX_TRADE_SDK::RSP_OPT_LOGOUT) return 0;
  switch (type) {
    case QX_TRADE_SDK::RSP_OPT_AUTH: {
      EventLogin *e = m_decoder.DecodeAuthReply(code, data, len);
      if (e->m_success) {
        m_loggedIn = true;
        SubscribeAllPrivate();
      }
      Fire(e);
      break;
    }
    case QX_TRADE_SDK::RSP_OPT_LOGOUT: {
      bool loggedOut = false;
      EventLogout *e = m_decoder.DecodeLogoutReply(code, data, len, loggedOut);
      if (loggedOut) m_loggedIn = false;
      Fire(e);
      // A logout the server confirmed ends the link (until the next
      // Connect), and so does any reply to the trader's logout: after a
      // refused or unreadable one the account stays left all the same. A
      // notice that cannot be read, with no logout asked for, changes
      // nothing.
      if (loggedOut || m_leaving) ReleaseFromCallback();
      break;
    }
    default:
      if (SOUI::EventArgs *e = m_decoder.DecodePush(type, code, data, len)) Fire(e);
      break;
  }
  return 0;
}

void CTradeTCPApi::OnPing(int ms) {
  if (m_leaving) return;
  auto *e = new EventDelay(nullptr);
  const char *address = nullptr;
  if (QX::CQXTradeApi *client = m_client.load()) address = client->GetServerAddress();
  e->m_text.Format(L"%s:PING %dms", AnsiToWide(address != nullptr ? address : "").c_str(), ms);
  Fire(e);
}

void CTradeTCPApi::ReleaseFromCallback() {
  m_linkUp = false;
  m_loggedIn = false;
  if (QX::CQXTradeApi *client = m_client.load()) client->Release();
}

void CTradeTCPApi::Fire(SOUI::EventArgs *e) {
  if (SOUI::SNotifyCenter *center = SOUI::SNotifyCenter::getSingletonPtr()) center->FireEventAsync(e);
  e->Release();
}
