#include "BridgeProtocol.h"

#include <glog/logging.h>

#include <string>

#include "Utils/Encoding.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MAccounts/FollowOrderRecord.h"

CBridgeProtocol::CBridgeProtocol(HWND caller) { Accept(caller); }

void CBridgeProtocol::Accept(HWND caller) {
  m_hCaller = caller;
  m_callerProcess = 0;
  GetWindowThreadProcessId(caller, &m_callerProcess);
}

void CBridgeProtocol::SendHello() {
  if (!IsWindow(m_hCaller)) return;
  COPYDATASTRUCT hello{reinterpret_cast<ULONG_PTR>(m_bridge), 0, nullptr};
  SendMessageW(m_hCaller, WM_COPYDATA, static_cast<WPARAM>(BridgeCommand::Hello),
               reinterpret_cast<LPARAM>(&hello));
}

LRESULT CBridgeProtocol::OnCopyData(DWORD sender, WPARAM code, const COPYDATASTRUCT *data) {
  if (data == nullptr) return 1;
  if (sender != m_callerProcess) {
    LOG(WARNING) << "bridge command " << code << " from process " << sender << " ignored: the caller is process "
                 << m_callerProcess;
    return 0;
  }
  switch (static_cast<BridgeCommand>(code)) {
    case BridgeCommand::FollowOrder:
      PostFollow(UM_FOLLOW_ORDER, *data);
      break;
    case BridgeCommand::FollowReverse:
      PostFollow(UM_FOLLOW_REVERSE, *data);
      break;
    case BridgeCommand::FollowCancel:
      PostFollow(UM_FOLLOW_CANCEL, *data);
      break;
    case BridgeCommand::ShowOrders:
      PostMessageW(m_bridge, UM_SHOW_ORDERS, 0, 0);
      break;
    case BridgeCommand::ShowAccounts:
      PostMessageW(m_bridge, UM_SHOW_ACCOUNTS, 0, 0);
      break;
    case BridgeCommand::SetFollow:
      PostMessageW(m_bridge, UM_SET_FOLLOW, data->dwData == 1 ? 1 : 0, 0);
      break;
    case BridgeCommand::Exit:
      DestroyWindow(m_bridge);
      break;
    default:
      break;
  }
  return 0;
}

void CBridgeProtocol::PostFollow(UINT message, const COPYDATASTRUCT &data) {
  CFollowOrderRecord *record = new CFollowOrderRecord;
  if (data.lpData == nullptr ||
      !DecodeFollowOrderRecord(static_cast<const unsigned char *>(data.lpData), data.cbData, record)) {
    LOG(WARNING) << "bridge follow command ignored: " << (data.lpData ? data.cbData : 0)
                 << " bytes of data instead of the record's " << kFollowOrderRecordSize;
    delete record;
    return;
  }
  if (!PostMessageW(m_bridge, message, 0, reinterpret_cast<LPARAM>(record))) delete record;
}

void CBridgeProtocol::OnFollow(UINT message, LPARAM lParam) {
  CFollowOrderRecord *record = reinterpret_cast<CFollowOrderRecord *>(lParam);
  if (record == nullptr) return;
  if (m_withoutAccountDatabase) {
    const wchar_t *action = message == UM_FOLLOW_ORDER ? L"跟单下单" : message == UM_FOLLOW_REVERSE ? L"跟单反手" : L"跟单撤单";
    LOG(WARNING) << WideToAnsi(std::wstring(action) + L"未发送 没有已登录的跟单账号: 账号数据库未打开");
  }
  switch (message) {
    case UM_FOLLOW_ORDER:
      AccountNodifyBroadcastOrder(*record);
      break;
    case UM_FOLLOW_REVERSE:
      AccountNodifyBroadcastReverse(*record);
      break;
    case UM_FOLLOW_CANCEL:
      AccountNodifyBroadcastCancel(record);
      break;
  }
  delete record;
}

void CBridgeProtocol::OnSetFollow(WPARAM on) { AccountNodifySetFollow(on == 1); }

void CBridgeProtocol::OnBroadcast(WPARAM code, LPARAM lParam) {
  if (IsWindow(m_hCaller)) return;
  if (code == static_cast<WPARAM>(BridgeCommand::HandOver)) {
    Accept(reinterpret_cast<HWND>(lParam));
    SendHello();
  } else if (code == static_cast<WPARAM>(BridgeCommand::Exit)) {
    DestroyWindow(m_bridge);
  }
}

void CBridgeProtocol::OnDestroy() {
  static_assert(UM_FOLLOW_ORDER < UM_FOLLOW_CANCEL && UM_FOLLOW_CANCEL < UM_SHOW_ORDERS &&
                    UM_SHOW_ACCOUNTS < UM_SET_FOLLOW,
                "the queued commands lie in one range");
  MSG msg;
  while (PeekMessageW(&msg, m_bridge, UM_FOLLOW_ORDER, UM_SET_FOLLOW, PM_REMOVE)) {
    if (msg.message == UM_SET_FOLLOW) {
      OnSetFollow(msg.wParam);
    } else if (msg.message <= UM_FOLLOW_CANCEL) {
      LOG(INFO) << "bridge closing: queued follow command " << msg.message << " run before the window goes";
      OnFollow(msg.message, msg.lParam);
    }
  }
}
