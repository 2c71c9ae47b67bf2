// The log of a user action that sends orders or cancellations: a start line
// of the action's name followed by 40 asterisks, optionally the operating
// account, one line per request, and the end line (the name, "end", 40
// asterisks), which an action that stops early leaves out. Every line is
// written at INFO level in the system code page. UI thread.
#pragma once

#include <soui/SString.h>

#include <string>

class ActionLog {
 public:
  // `accountText` null: no account line; otherwise "操作账号:" + the
  // logged-in account + " " + accountText.
  ActionLog(const wchar_t *name, const wchar_t *accountText);

  void Line(const std::wstring &text);
  // `lead` followed by a server's text (an order id), escaped as every
  // server text in the logs is (Utils/PeerLogText.h).
  void PeerLine(const wchar_t *lead, const std::wstring &peerText);
  void End();

 private:
  std::wstring m_name;
};

// "%s.%c.%s.%s" of exchange, commodity type as a character, commodity and
// contract.
std::wstring ActionContractKey(const SOUI::SStringW &exchangeNo, int commodityType, const SOUI::SStringW &commodityNo,
                               const SOUI::SStringW &contractNo);
// A price as the action lines show it: its shortest decimal text.
std::wstring ActionPriceText(double price);
