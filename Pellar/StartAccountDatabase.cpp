/*
 * Opens the process's one database and, on failure, sends one line to both logs, converted by
 * WideToAnsi only for glog.
 */
#include "StartAccountDatabase.h"

#include <glog/logging.h>

#include "QXDatabase.h"
#include "Utils/Encoding.h"
#include "Window/MAccounts/FollowerLog.h"

bool OpenAccountDatabase(const std::wstring &account) {
  CQXDatabase &database = *CQXDatabase::GetInstance();
  if (database.Open(account)) return true;
  const std::wstring line = L"多账号程序初始化数据库失败: " + database.GetOpenFault();
  LOG(ERROR) << WideToAnsi(line);
  FollowerLog().AddLog(line.c_str());
  return false;
}
