// Feeds arbitrary reply bodies to the main window's reply dispatcher, as
// UM_HTTP_RESPONSE of a request id, with every message box answered at
// once. It never crashes and frees every reply (the leak checker runs); the
// reply parsers join the dispatcher's rows as they are built, and so this
// target.
//
// Input: byte 0 picks the request id (-1 to 54, every id the REST service
// knows and one either side); the rest is the body, up to its first zero
// byte. The seeds are whole replies of the simulated broker's shape (a
// page of orders, positions, fills, bars...), so that mutations start from
// rows the tables take; a run without -max_len is given room for them.
#include <glog/logging.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Common/QuoteTCPApi.h"
#include "Utils/DBManager.h"
#include "Utils/HttpResult.h"
#include "Utils/HttpService.h"
#include "Utils/ProgramPath.h"
#include "Window/MainDlg.h"
#include "chart/IdxConfig.h"
#include "soui/SApplication.h"
#include "soui/SHostDialog.h"
#include "soui/SNotifyCenter.h"
#include "support/norvik_application.h"

namespace {

constexpr int kIds = 56;

// The scratch program folder, removed with its database when the run ends.
std::string g_folder;

void RemoveScratchFolder() {
  DBClose();
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
}

// The application, a scratch local database and the window, made once.
struct MainWindowUnderTest {
  MainWindowUnderTest() {
    g_folder = (std::filesystem::temp_directory_path() / "norvik-main-fuzz-XXXXXX").string();
    if (mkdtemp(g_folder.data()) == nullptr) std::abort();
    std::atexit(RemoveScratchFolder);
    OverrideProgramFilePath(std::filesystem::path(g_folder + "/Norvik").wstring());
    if (DBOpen() != 1) std::abort();
    SetUpNorvikApplication(app);
    SOUI::SHostDialog::SetModalHook([](SOUI::SHostDialog *dialog) { dialog->EndDialog(1); });
    window = std::make_unique<CMainDlg>();
    if (window->Create(nullptr, 0, 0, 0, 0) == nullptr) std::abort();
    window->SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(window->GetHwnd()), 0);
  }

  SOUI::SApplication app;
  SOUI::SNotifyCenter center;
  CQuoteTCPApi quoteSession;  // without a connection: subscriptions go nowhere
  CIdxConfig indicators;      // the K-line window reads the indicator parameters
  std::unique_ptr<CMainDlg> window;
};

// Room for a page of rows; libFuzzer's own default grows from a few bytes,
// which at this target's speed stays short of a single row in a minute.
constexpr char kMaxLen[] = "-max_len=8192";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  FLAGS_minloglevel = google::GLOG_FATAL;  // each unreadable reply logs a line
  static std::vector<char *> args(*argv, *argv + *argc);
  for (char *arg : args) {
    if (std::string_view(arg).starts_with("-max_len=")) return 0;
  }
  args.insert(args.begin() + 1, const_cast<char *>(kMaxLen));
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static MainWindowUnderTest *under = new MainWindowUnderTest();
  if (size == 0) return 0;
  const int requestId = data[0] % kIds - 1;
  const std::string body(reinterpret_cast<const char *>(data + 1), size - 1);
  auto *reply = new HttpResult(body.c_str());
  reply->SetText(1, L"1");
  under->window->SendMessage(UM_HTTP_RESPONSE, static_cast<WPARAM>(requestId), reinterpret_cast<LPARAM>(reply));
  return 0;
}
