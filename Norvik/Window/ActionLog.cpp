/*
 * Writes the lines that frame a user action in the log, and builds the contract and price texts
 * those lines use. The constructor writes the start, but nothing writes the end on destruction:
 * the action must call End itself.
 */
#include "Window/ActionLog.h"

#include "Utils/Encoding.h"
#include "Utils/PeerLogText.h"
#include "Utils/UserInfo.h"

#include <glog/logging.h>

#include <cwchar>

namespace {

const std::wstring kStars(40, L'*');

}  // namespace

ActionLog::ActionLog(const wchar_t *name, const wchar_t *accountText) : m_name(name) {
  Line(m_name + kStars);
  // Only null leaves the account line out; an empty text still writes it.
  if (accountText != nullptr)
    Line(std::wstring(L"操作账号:") + CUserInfo::GetInstance()->GetAccount() + L" " + accountText);
}

void ActionLog::End() { Line(m_name + L"end" + kStars); }

void ActionLog::Line(const std::wstring &text) { LOG(INFO) << WideToAnsi(text); }

void ActionLog::PeerLine(const wchar_t *lead, const std::wstring &peerText) {
  LOG(INFO) << WideToAnsi(lead) << PeerLogText(WideToUtf8(peerText));
}

std::wstring ActionContractKey(const SOUI::SStringW &exchangeNo, int commodityType, const SOUI::SStringW &commodityNo,
                               const SOUI::SStringW &contractNo) {
  SOUI::SStringW key;
  // With exchange "CME", type 70, commodity "CL" and contract "2501" the key is "CME.F.CL.2501".
  key.Format(L"%s.%c.%s.%s", exchangeNo.c_str(), static_cast<wchar_t>(commodityType), commodityNo.c_str(),
             contractNo.c_str());
  return key.c_str();
}

std::wstring ActionPriceText(double price) {
  wchar_t text[64];
  // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, and 2345.50 as
  // 2345.5.
  std::swprintf(text, 64, L"%.15g", price);
  return text;
}
