#include "Utils/UserInfo.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Utils/Configuration.h"
#include "Utils/Encoding.h"
#include "Utils/SavedLogin.h"
#include "Utils/SysUtils.h"

namespace {

// Replaces `path` with an empty file that only its owner may read, so that
// the saved password is never readable by others, not even for a moment.
void CreateOwnerOnlyFile(const std::string &path) {
  unlink(path.c_str());
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}

}  // namespace

CUserInfo *CUserInfo::GetInstance() {
  static CUserInfo *info = new CUserInfo();
  return info;
}

void CUserInfo::Reset() {
  m_loginState = 0;
  m_userId = 0;
  m_account.clear();
  m_password.clear();
  m_nick.clear();
  m_remark.clear();
  SetToken(std::wstring());
  m_brokerId.clear();
  for (std::atomic<double> *figure :
       {&m_termInitial, &m_fee, &m_cashInValue, &m_cashOutValue, &m_available, &m_equity, &m_closeProfit,
        &m_markCloseProfit, &m_floatProfit, &m_markFloatProfit, &m_occupyDeposit, &m_frozenDeposit, &m_risk}) {
    *figure = 0;
  }
}

std::wstring CUserInfo::GetToken() const {
  std::lock_guard<std::mutex> lock(m_tokenLock);
  return m_token;
}

void CUserInfo::SetToken(const std::wstring &token) {
  std::lock_guard<std::mutex> lock(m_tokenLock);
  m_token = token;
}

double CUserInfo::Round2(double value) {
  char text[512];
  std::snprintf(text, sizeof(text), "%.2f", value);
  double rounded = std::strtod(text, nullptr);
  return rounded == 0 ? 0.0 : rounded;
}

void CUserInfo::SaveAccountFile(bool remember) {
  // The account comes from the back-end's login reply and names a folder:
  // it must not climb out of the user folder.
  if (!IsPlainFileName(m_account)) return;
  std::string passwd;
  if (remember && !StoredPasswordText(m_password, passwd)) passwd.clear();
  nlohmann::json object = {{"account", WideToUtf8(m_account)}, {"passwd", passwd}};
  std::string text = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  std::wstring path = std::wstring(CConfiguration::GetInstance()->GetUserDir()) + m_account + L"/Account.json";
  CreateOwnerOnlyFile(WideToUtf8(path));
  AppendTextToFile(path.c_str(), Utf8ToWide(text), false);
}
