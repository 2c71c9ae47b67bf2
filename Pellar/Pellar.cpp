// Pellar's entry: started by a caller window with "-main[<window>]
// -key[<key>] -account[<account>]", it runs the follower accounts of
// "User/<account>/data.db" for that caller behind a hidden bridge window,
// one instance per key, until the bridge window is destroyed. The
// installation settings file beside it ("Installation.json", as Norvik's)
// gives the followers' CTP authentication code and the system code page.
//
// Exit code: 0 when it ends early (bad command line, a second start of a
// running key, ...), else the message loop's result. Each early end but the
// second start says why: on standard error before the log is set up, in the
// log (and on standard error) after.
#include <glog/logging.h>
#include <soui/SApplication.h>
#include <soui/SNotifyCenter.h>
#include <soui/SResProvider.h>
#include <soui/controls/BasicControls.h>
#include <soui/controls/ListControlsReg.h>
#include <soui/render/render_cairo.h>
#include <windows.h>

#include <string>

#include "MainDlg.h"
#include "ProgramLog.h"
#include "SingleInstance.h"
#include "StartAccountDatabase.h"
#include "StartOptions.h"
#include "Utils/CommandLineText.h"
#include "Utils/Encoding.h"
#include "Utils/InstallSettingsFile.h"
#include "Utils/ProgramPath.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MAccounts/CtpAuthCode.h"
#include "pellarNamedID.h"

namespace {

// How long Pellar, ending, waits for the followers' follow work to settle.
constexpr int kFollowWorkLimitMs = 5000;

SOUI::IResProvider *CreateProgramResProvider() {
  SOUI::IObjRef *obj = nullptr;
  SOUI::CreateResProvider(SOUI::RES_PE, &obj);
  auto *provider = static_cast<SOUI::IResProvider *>(obj);
  provider->Init(0, 0);
  return provider;
}

// The installation settings Pellar takes from the file beside it, as
// Norvik does: the code page of the followers' texts and the followers' CTP
// authentication code.
bool ApplyInstallSettings(const std::wstring &folder, std::string *error) {
  InstallSettings settings;
  if (!ReadInstallSettings(folder + kInstallSettingsFile, &settings, error)) return false;
  if (settings.systemCodePage) SetSystemCodePage(*settings.systemCodePage);
  if (settings.ctpAuthCode) SetCtpAuthCode(*settings.ctpAuthCode);
  return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  // Without the session link the caller cannot be reached, nor reach us.
  const std::string linkFault = win32::SessionLinkFault();
  if (!linkFault.empty()) {
    LOG(ERROR) << "cannot talk to the caller: " << linkFault;
    return 0;
  }
  StartOptions options;
  std::string optionsFault;
  if (!ReadStartOptions(commandLine, &options, &optionsFault)) {
    LOG(ERROR) << "bad command line: " << optionsFault;
    return 0;
  }
  HANDLE instanceMutex = ClaimInstance(options.key, options.caller);
  if (instanceMutex == nullptr) return 0;

  const std::wstring folder = ProgramFolder();
  // The settings first, for the code page the log is written in; then the
  // log, so that whatever goes wrong from here on is in it.
  std::string settingsError;
  const bool settingsApplied = ApplyInstallSettings(folder, &settingsError);
  StartProgramLog(folder, options.account);
  OpenAccountDatabase(options.account);
  OleInitialize(nullptr);
  SetCurrentDirectoryW(folder.c_str());

  SOUI::IRenderFactory *renderFactory = nullptr;
  SOUI::IImgDecoderFactory *imageDecoder = nullptr;
  SOUI::CreateRenderFactory_Cairo(&renderFactory);
  SOUI::CreateImgDecoderFactory_Png(&imageDecoder);
  renderFactory->SetImgDecoderFactory(imageDecoder);
  auto *app = new SOUI::SApplication(renderFactory, static_cast<HMODULE>(instance), L"SOUIHOST");
  SOUI::RegisterBasicControls(*app);
  SOUI::RegisterListControls(*app);
  SOUI::IResProvider *systemResources = CreateProgramResProvider();
  app->LoadSystemNamedResource(systemResources);
  SOUI::IResProvider *programResources = CreateProgramResProvider();
  app->InitXmlNamedID(pellarNamedID, pellarNamedID_COUNT, TRUE);
  app->AddResProvider(programResources, L"uidef:xml_init");

  auto *notifyCenter = new SOUI::SNotifyCenter;
  auto *bridge = new CMainDlg(options.caller);
  int result = 0;
  // A settings file with a fault ends Pellar before any follower signs in
  // with settings that are not the installation's.
  // The handle is kept: the caller's Exit may destroy the window while it
  // initialises (answered while the Hello is being sent), and the loop must
  // then end at once, not run on for a window it was never told of.
  if (!settingsApplied) {
    LOG(ERROR) << WideToAnsi(std::wstring(L"安装设置文件 ") + kInstallSettingsFile + L" 无法使用：" +
                             Utf8ToWide(settingsError));
  } else if (HWND window = bridge->Create(options.caller)) {
    bridge->SendMessage(WM_INITDIALOG);
    bridge->CenterWindow();
    bridge->ShowWindow(SW_HIDE);
    result = app->Run(window);
  } else {
    LOG(ERROR) << "cannot create the bridge window";
  }

  // What the caller's last commands began on the followers' links (a cancel
  // looking its order up, a reverse waiting for its close to fill) is
  // finished, or logged as abandoned, before the links go.
  AccountNodifyFinishFollowWork(kFollowWorkLimitMs);
  // The followers' library threads end first: each converts packages with
  // tables of static lifetime, logs and fires to the notify centre until it
  // is joined, so none may outlive main into static destruction.
  AccountNodifyRemoveAll();
  delete bridge;
  delete notifyCenter;
  delete app;
  programResources->Release();
  systemResources->Release();
  imageDecoder->Release();
  renderFactory->Release();
  StopProgramLog();
  OleUninitialize();
  CloseHandle(instanceMutex);
  return result;
}

int main(int argc, char **argv) {
  std::wstring commandLine = CommandLineText(argc, argv);
  return wWinMain(nullptr, nullptr, commandLine.data(), 0);
}
