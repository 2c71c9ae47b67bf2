#include "QXLog.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace QX {
namespace {

// glog: "I20240131 09:05:07.123456 4711 QXTCPApiTmp.cpp:88] text"
constexpr const char *kGlogPattern = "%L%Y%m%d %H:%M:%S.%f %t %s:%#] %v";

std::filesystem::path LogFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path folder = ec ? std::filesystem::path("Log") : exe.parent_path() / "Log";
  std::filesystem::create_directories(folder, ec);
  // The log holds order bodies and broker information: the owner's alone.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  return folder;
}

// Creates the file owner-only before the sink opens it for appending.
std::string OwnerOnlyFile(const std::filesystem::path &path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) close(fd);
  return path.string();
}

std::string LogFileName() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string("QXTradeLog.") + stamp + "." + std::to_string(getpid());
}

spdlog::logger *CreateLogger() {
  auto logger = new spdlog::logger("QXTrade");
  logger->sinks().push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
  try {
    logger->sinks().push_back(
        std::make_shared<spdlog::sinks::basic_file_sink_mt>(OwnerOnlyFile(LogFolder() / LogFileName())));
  } catch (const spdlog::spdlog_ex &e) {
    // Without a writable folder the library still works; standard error keeps the lines.
    logger->sinks().front()->log(spdlog::details::log_msg("QXTrade", spdlog::level::err, e.what()));
  }
  logger->set_pattern(kGlogPattern);
  logger->set_level(spdlog::level::info);
  logger->flush_on(spdlog::level::info);  // every line reaches the file at once
  return logger;
}

}  // namespace

spdlog::logger &Log() {
  static spdlog::logger *logger = CreateLogger();
  return *logger;
}

}  // namespace QX
