// Norvik from its entry to the start-up screen on screen (target: under
// 1 s): the start-up configuration and installation settings read, the REST
// worker started, the database opened, the kit with the program's resources,
// translator and widget classes, logging, the notify centre, the sessions
// and the update check (its service refusing at once), off screen. The
// screen is then closed and the program shut down outside the measurement.
// Starts within one second share glog's file name, so all but the first of
// them write no INFO file (glog says so on standard error).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "Norvik.h"
#include "Utils/Encoding.h"
#include "Utils/ProgramPath.h"
#include "Utils/StoredCipherText.h"
#include "Utils/UpdateService.h"
#include "Window/LoginDlg.h"

#include <soui/SHostDialog.h>
#include <soui/SHostWnd.h>

namespace {

void ProgramStart(benchmark::State &state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "norvik-program-start-bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::string config;
  WriteStoredCipherText(WideToAnsi(L"{\"description\":\"诺维克期货\",\"web.address\":\"http://127.0.0.1:1\","
                                   L"\"flag\":0,\"etype\":0,\"ptype\":0,\"brokerid\":\"8888\"}"),
                        config);
  std::ofstream(folder / "Config.json") << config;
  OverrideProgramFilePath(Utf8ToWide((folder / "Norvik").string()));
  SetUpdateServiceAddress(L"http://127.0.0.1:1");
  SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostOffscreen);

  std::chrono::steady_clock::time_point started;
  SOUI::SHostDialog::SetModalHook([&](SOUI::SHostDialog *dialog) {
    if (dynamic_cast<CLoginDlg *>(dialog) != nullptr) {
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    dialog->EndDialog(2);
  });
  std::wstring commandLine;
  for (auto _ : state) {
    started = std::chrono::steady_clock::now();
    wWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
  }
  SOUI::SHostDialog::SetModalHook(nullptr);
  OverrideProgramFilePath(L"");
  std::filesystem::remove_all(folder);
}
BENCHMARK(ProgramStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
