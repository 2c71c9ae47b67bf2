// Norvik's start-up run in the test's process, off screen, as the program
// runs it: a scratch program folder (its start-up configuration written by
// WriteConfig, the installation settings by WriteSettings), the update
// check pointed at a closed port, every message box recorded and answered
// with OK, and the start-up screen and the main window ended by the test's
// own choice. Log() reads the progress lines the run left in the log
// folder. One run per test: each test case is a process of its own.
#pragma once

#include "Norvik.h"

#include "Utils/Encoding.h"
#include "Utils/ProgramPath.h"
#include "Utils/UpdateService.h"
#include "Window/LoginDlg.h"
#include "Window/MainDlg.h"
#include "Window/QXUpdateDlg.h"

#include "config/config_files.h"
#include "support/scratch_folder.h"

#include <soui/SHostDialog.h>
#include <soui/SHostWnd.h>
#include <soui/SMessageBox.h>
#include <soui/SNotifyCenter.h>
#include <soui/SScreen.h>

#include <glog/logging.h>
#include <gtest/gtest.h>
#include <win32/window.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

inline constexpr char kProductTitle[] = "诺维克期货";

// The sixteen events the sessions fire, which start-up declares.
inline constexpr DWORD kSessionEvents[] = {10000026, 10000027, 10000028, 10000029, 10000030, 10000031,
                                           10000032, 10000033, 10000034, 10000035, 10000056, 10000057,
                                           10000058, 10000059, 10000060, 10000061};

struct ShownBox {
  std::wstring text;
  std::wstring caption;
};

// Calls `found` once with the main window as soon as it is shown, from a
// timer of its own that runs in whatever loop is running.
class MainWindowWatch : public win32::IMessageHandler {
 public:
  explicit MainWindowWatch(std::function<void(CMainDlg &)> found) : m_found(std::move(found)) {
    m_hwnd = win32::CreateMessageWindow(this);
    SetTimer(m_hwnd, 1, 10, nullptr);
  }
  ~MainWindowWatch() { DestroyWindow(m_hwnd); }

  LRESULT HandleMessage(HWND, UINT message, WPARAM, LPARAM) override {
    if (message != WM_TIMER) return 0;
    auto *window = dynamic_cast<CMainDlg *>(SOUI::SHostWnd::FromHwnd(GetActiveWindow()));
    if (window == nullptr || !window->IsVisible()) return 0;
    KillTimer(m_hwnd, 1);
    m_found(*window);
    return 0;
  }

 private:
  std::function<void(CMainDlg &)> m_found;
  HWND m_hwnd = nullptr;
};

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostOffscreen);
    OverrideProgramFilePath(Utf8ToWide(m_folder.File("Norvik")));
    SetUpdateServiceAddress(L"http://127.0.0.1:1");  // refused at once: no update
    // glog's files of warnings and errors stay out of the shared temporary
    // folder.
    std::filesystem::create_directory(m_folder.File("glog"));
    FLAGS_log_dir = m_folder.File("glog");
    SOUI::SetMessageBoxHook([this](HWND, const SOUI::SStringW &text, const SOUI::SStringW &caption, UINT) {
      m_boxes.push_back({text.c_str(), caption.c_str()});
      return IDOK;
    });
  }
  void TearDown() override {
    SOUI::SetMessageBoxHook(nullptr);
    SOUI::SHostDialog::SetModalHook(nullptr);
    OverrideProgramFilePath(L"");
  }

  void WriteConfig(const std::string &webAddress = "http://127.0.0.1:1") {
    WriteBytes(m_folder.File("Config.json"),
               SealLayers(Utf8ToAnsi(std::string(R"({"description":")") + kProductTitle + R"(","web.address":")" +
                                     webAddress + R"(","flag":0,"etype":3,"ptype":4,"brokerid":"8888"})"),
                          false));
  }
  void WriteSettings(const std::string &json) { WriteBytes(m_folder.File("Installation.json"), json); }

  // Runs the program; every modal dialog goes to `onDialog` (which must
  // end it), the main window, once shown, to `onMainWindow`.
  int Run(std::function<void(SOUI::SHostDialog *)> onDialog,
          std::function<void(CMainDlg &)> onMainWindow = [](CMainDlg &window) { window.DestroyWindow(); }) {
    SOUI::SHostDialog::SetModalHook(std::move(onDialog));
    MainWindowWatch watch(std::move(onMainWindow));
    std::wstring commandLine;
    return wWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWMINIMIZED);
  }
  // A hook that ends the start-up screen with `result`; other dialogs are
  // cancelled.
  static std::function<void(SOUI::SHostDialog *)> EndScreenWith(int result) {
    return [result](SOUI::SHostDialog *dialog) {
      dialog->EndDialog(dynamic_cast<CLoginDlg *>(dialog) != nullptr ? result : IDCANCEL);
    };
  }

  // The INFO log file's lines of this run, converted from the code page.
  std::vector<std::wstring> Log() const {
    std::vector<std::wstring> lines;
    for (const auto &entry : std::filesystem::directory_iterator(m_folder.File("Log"))) {
      if (!entry.is_regular_file() || entry.is_symlink()) continue;
      std::ifstream file(entry.path());
      for (std::string line; std::getline(file, line);) lines.push_back(AnsiToWide(line));
    }
    return lines;
  }
  // Whether a line of the log holds `text`.
  bool LogHas(const std::wstring &text) const {
    for (const std::wstring &line : Log()) {
      if (line.find(text) != std::wstring::npos) return true;
    }
    return false;
  }
  // The progress lines among them, by their text after the line's header.
  std::vector<std::wstring> Progress() const {
    static const std::vector<std::wstring> kProgress = {L"运行开始",   L"进入登录界面", L"退出登录界面",
                                                        L"进入主界面", L"退出主界面",   L"运行结束"};
    std::vector<std::wstring> found;
    for (const std::wstring &line : Log()) {
      const size_t end = line.find(L"] ");
      if (end == std::wstring::npos || line.find(L" Norvik.cpp:") > end) continue;
      const std::wstring text = line.substr(end + 2);
      for (const std::wstring &progress : kProgress) {
        if (text == progress) found.push_back(text);
      }
    }
    return found;
  }

  ScratchFolder m_folder{"norvik-program"};
  // The program's temporary files (the captcha picture's folder, which
  // outlives a run by design) stay the test's.
  ScratchTempFolder m_temporary{"norvik-program-temp"};
  std::vector<ShownBox> m_boxes;
};
