#include "ProgramLog.h"

#include <glog/logging.h>

#include <filesystem>
#include <system_error>

#include "Utils/Encoding.h"

void StartProgramLog(const std::wstring &programFolder, const std::wstring &account) {
  const std::string folder = WideToUtf8(programFolder + L"Log/");
  // glog writes no file into a folder that is not there: a fresh install
  // would lose its whole log.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);  // the owner's alone

  FLAGS_log_dir = folder;
  FLAGS_stderrthreshold = google::GLOG_WARNING;
  FLAGS_colorlogtostderr = true;
  FLAGS_logbufsecs = 0;
  FLAGS_logbuflevel = -1;
  FLAGS_max_log_size = 30;
  FLAGS_stop_logging_if_full_disk = true;
  FLAGS_logfile_mode = 0600;  // the follower accounts and their orders
  google::InitGoogleLogging("maccount");
  google::SetLogFilenameExtension((WideToUtf8(account) + "_").c_str());
  // In the system code page, as every line of the follower module and of
  // Norvik's log is: one encoding in one file.
  LOG(INFO) << WideToAnsi(L"多账号程序启动 初始关联账号:" + account);
}

void StopProgramLog() { google::ShutdownGoogleLogging(); }
