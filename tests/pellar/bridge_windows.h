// Windows for the bridge tests in one process: a window whose handler is a
// test's function, a caller that records what it receives, and a bridge
// window that hands its messages to a CBridgeProtocol as Pellar's does.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "BridgeProtocol.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MAccounts/FollowOrderRecord.h"

class TestWindow final : public win32::IMessageHandler {
 public:
  TestWindow() : m_hwnd(win32::CreateMessageWindow(this)) {}
  ~TestWindow() { Destroy(); }
  LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
    return onMessage ? onMessage(message, wParam, lParam) : 0;
  }
  void Destroy() {
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
  }
  HWND Handle() const { return m_hwnd; }

  std::function<LRESULT(UINT, WPARAM, LPARAM)> onMessage;

 private:
  HWND m_hwnd;
};

// What a caller window saw of one WM_COPYDATA (lpData is valid only inside).
struct ReceivedCopyData {
  WPARAM code;
  ULONG_PTR dwData;
  DWORD cbData;
  bool hasData;
};

class TestCaller {
 public:
  TestCaller() {
    window.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message != WM_COPYDATA) return 0;
      const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
      received.push_back(ReceivedCopyData{wParam, data->dwData, data->cbData, data->lpData != nullptr});
      return 0;
    };
  }
  TestWindow window;
  std::vector<ReceivedCopyData> received;
};

// The bridge window's message routing; `posted` lists the private messages
// it handled, `records` the follow records they carried and `followingAt`
// the follow switch at each.
class TestBridge {
 public:
  explicit TestBridge(HWND caller) : protocol(caller) {
    window.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      switch (message) {
        case WM_COPYDATA:
          return protocol.OnCopyData(win32::GetMessageSenderProcessId(), wParam,
                                     reinterpret_cast<const COPYDATASTRUCT *>(lParam));
        case UM_FOLLOW_ORDER:
        case UM_FOLLOW_REVERSE:
        case UM_FOLLOW_CANCEL:
          posted.push_back(message);
          records.push_back(*reinterpret_cast<CFollowOrderRecord *>(lParam));
          followingAt.push_back(AccountNodifyGetFollow());
          protocol.OnFollow(message, lParam);
          return 0;
        case UM_SHOW_ORDERS:
        case UM_SHOW_ACCOUNTS:
          posted.push_back(message);
          return 0;
        case UM_SET_FOLLOW:
          posted.push_back(message);
          protocol.OnSetFollow(wParam);
          return 0;
        case WM_DESTROY:
          protocol.OnDestroy();
          return 0;
      }
      return 0;
    };
    protocol.Attach(window.Handle());
  }

  // Sends a command as the caller does; answers what the bridge answered.
  LRESULT Send(BridgeCommand code, const void *data, DWORD size, ULONG_PTR dwData = 0) {
    COPYDATASTRUCT copy{dwData, size, const_cast<void *>(data)};
    return SendMessageW(window.Handle(), WM_COPYDATA, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(&copy));
  }
  LRESULT SendRecord(BridgeCommand code, const CFollowOrderRecord &record, DWORD size = kFollowOrderRecordSize) {
    unsigned char bytes[kFollowOrderRecordSize + 1] = {};
    EncodeFollowOrderRecord(record, bytes);
    return Send(code, bytes, size);
  }

  TestWindow window;
  CBridgeProtocol protocol;
  std::vector<UINT> posted;
  std::vector<CFollowOrderRecord> records;
  std::vector<bool> followingAt;  // the follow switch as each record came
};
