// A host that uses glog itself loads QXTradeApi: the library keeps its own
// log beside the host program and leaves the host's glog alone.
#include <dlfcn.h>
#include <glog/logging.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QXTradeApi.h"
#include "support/scratch_folder.h"

// The library keeps a few objects for the life of the process (its logger and
// settings); unloading it with dlclose leaves them unreachable, and the leak
// checker can no longer name the unloaded code that made them. This test is
// about logging across load and unload, so it does not check for leaks.
extern "C" const char *__lsan_default_options() { return "detect_leaks=0"; }

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The files of this process in `folder` whose names start with `prefix`.
std::vector<fs::path> LogsOf(const fs::path &folder, const std::string &prefix) {
  std::vector<fs::path> files;
  std::string pid = std::to_string(getpid());
  for (const auto &entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && name.size() > pid.size() &&
        name.compare(name.size() - pid.size(), pid.size(), pid) == 0) {
      files.push_back(entry.path());
    }
  }
  return files;
}

std::string ReadLogs(const fs::path &folder, const std::string &prefix) {
  std::string all;
  for (const fs::path &file : LogsOf(folder, prefix)) all += ReadAll(file);
  return all;
}

unsigned ModeOf(const fs::path &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// "E20240131 09:05:07.123456 4711 QXEchoApiImp.cpp:34] <text>", glog's line.
bool HasGlogLine(const std::string &log, char severity, const std::string &file, const std::string &text) {
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    size_t at = line.find("] " + text);
    if (at == std::string::npos || line.size() < 26 || line[0] != severity) continue;
    bool digits = true;
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 16, 17, 19, 20, 21, 22, 23, 24}) digits &= std::isdigit(static_cast<unsigned char>(line[i])) != 0;
    if (!digits || line[9] != ' ' || line[12] != ':' || line[15] != ':' || line[18] != '.' || line[25] != ' ') continue;
    size_t source = line.find(' ' + file + ':', 26);
    if (source != std::string::npos && source < at) return true;
  }
  return false;
}

using CreateTradeApiFn = QX::CQXTradeApi *(*)();

TEST(GlogHostTest, LibraryLogsBesideTheHostWithoutTouchingTheHostsGlog) {
  ScratchFolder hostLogs("qx-glog-host");
  FLAGS_log_dir = hostLogs.Path();
  FLAGS_logbufsecs = 0;
  google::InitGoogleLogging("glog_host");
  LOG(INFO) << "host line before loading";
  // An earlier run may have left the library's log folder open to others.
  fs::path exeFolder = fs::read_symlink("/proc/self/exe").parent_path();
  fs::create_directories(exeFolder / "Log");
  fs::permissions(exeFolder / "Log", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);

  for (int round = 0; round < 2; ++round) {  // load, use, unload, and again
    void *library = dlopen(QX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto create = reinterpret_cast<CreateTradeApiFn>(dlsym(library, "_ZN2QX11CQXTradeApi14CreateTradeApiEv"));
    ASSERT_NE(create, nullptr);
    QX::CQXTradeApi *api = create();
    api->RegisterFront("bad-address");
    LOG(INFO) << "host line while loaded " << round;
    api->Release();
    ASSERT_EQ(dlclose(library), 0);
  }
  LOG(INFO) << "host line after unloading";
  EXPECT_TRUE(google::IsGoogleLoggingInitialized());

  std::string ours = ReadLogs(exeFolder / "Log", "QXTradeLog.");
  EXPECT_TRUE(HasGlogLine(ours, 'E', "QXEchoApiImp.cpp", "服务器地址错误:bad-address")) << ours;
  EXPECT_EQ(ours.find("host line"), std::string::npos);
  // It holds order bodies and broker information: the owner's alone.
  EXPECT_EQ(ModeOf(exeFolder / "Log"), 0700u);
  for (const fs::path &file : LogsOf(exeFolder / "Log", "QXTradeLog.")) EXPECT_EQ(ModeOf(file), 0600u) << file;

  std::string host = ReadLogs(hostLogs.Path(), "glog_host.");
  EXPECT_NE(host.find("host line before loading"), std::string::npos);
  EXPECT_NE(host.find("host line while loaded 1"), std::string::npos);
  EXPECT_NE(host.find("host line after unloading"), std::string::npos);
  EXPECT_EQ(host.find("服务器地址错误"), std::string::npos);
  google::ShutdownGoogleLogging();
}

}  // namespace
