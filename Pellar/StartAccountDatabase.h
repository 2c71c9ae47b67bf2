// Pellar's account database at start: opened once the log is up, so that a
// database that cannot be used is named where a caller and a trader look
// for it (the log files, and the follower log the account window shows).
// Pellar runs on without it: it still greets its caller, and logs each
// follow command as reaching no follower.
#pragma once

#include <string>

// Opens "User/<account>/data.db"; on failure writes the ERROR line
// "多账号程序初始化数据库失败: <why, naming the file>" and the same line to the
// follower log. UI thread, once.
bool OpenAccountDatabase(const std::wstring &account);
