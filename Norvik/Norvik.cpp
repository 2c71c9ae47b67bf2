#include "Norvik.h"

#include "InstallSettings.h"
#include "WidgetClasses.h"

#include "Common/AppEvents.h"
#include "Common/QuoteTCPApi.h"
#include "Common/TradeTCPApi.h"
#include "Utils/Configuration.h"
#include "Utils/DBManager.h"
#include "Utils/Encoding.h"
#include "Utils/HttpEndpoints.h"
#include "Utils/HttpService.h"
#include "Utils/HttpSettings.h"
#include "Utils/LookupHostQuery.h"
#include "Window/LoginDlg.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MainDlg.h"
#include "Window/QXUpdateDlg.h"
#include "chart/IdxConfig.h"

#include "namedXmlID.h"

#include <soui/SApplication.h>
#include <soui/SMessageBox.h>
#include <soui/SNotifyCenter.h>
#include <soui/SResProvider.h>
#include <soui/SScreen.h>
#include <soui/SWkeWebkit.h>
#include <soui/controls/BasicControls.h>
#include <soui/controls/ListControlsReg.h>
#include <soui/render/render_cairo.h>

#include <glog/logging.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr wchar_t kMessageTitle[] = L"系统提示";
constexpr wchar_t kConfigFailedText[] = L"配置文件加载失败，请检查程序是否完整";

// A start that cannot go on: the log line (once logging is up), the
// message box and the exit code that tells the caller.
int StartFailed(const std::wstring &text) {
  if (google::IsGoogleLoggingInitialized()) LOG(ERROR) << WideToAnsi(text);
  SOUI::SMessageBox(GetActiveWindow(), text.c_str(), kMessageTitle, MB_OK);
  return kExitStartFailed;
}

// A window the run needs that the X server would not take (one at its
// client limit, or gone): nobody could see a box either, so standard error
// and the log say it.
int WindowNotMade(const char *window) {
  const char *display = std::getenv("DISPLAY");
  LOG(ERROR) << window << " cannot be made on the X display \"" << (display != nullptr ? display : "") << "\"";
  return kExitStartFailed;
}

// Why data.db could not be opened, from SQLite's result code.
std::wstring DatabaseFailureText(int sqliteResult) {
  switch (sqliteResult) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return L"本地数据库 data.db 正被另一个程序使用，请关闭它后再启动";
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return L"本地数据库 data.db 无法打开，请检查程序目录是否可写";
    case SQLITE_FULL:
      return L"本地数据库 data.db 无法写入，磁盘已满";
    default:
      return L"本地数据库 data.db 无法打开：" + Utf8ToWide(sqlite3_errstr(sqliteResult));
  }
}

void LogProgress(const wchar_t *line) { LOG(INFO) << WideToAnsi(line); }

SOUI::IResProvider *CreateProgramResources(HINSTANCE instance) {
  SOUI::IObjRef *object = nullptr;
  SOUI::CreateResProvider(SOUI::RES_PE, &object);
  auto *provider = static_cast<SOUI::IResProvider *>(object);
  provider->Init(reinterpret_cast<WPARAM>(instance), 0);
  return provider;
}

// The Chinese translation, when the program carries it; without it the
// program runs untranslated.
SOUI::ITranslatorMgr *CreateTranslator(SOUI::SApplication &app) {
  pugi::xml_document language;
  if (!app.LoadXmlDocment(language, L"lang_cn", L"translator")) return nullptr;
  SOUI::ITranslatorMgr *manager = nullptr;
  if (!SOUI::CreateTranslatorMgr(&manager)) return nullptr;
  SOUI::ITranslator *translator = nullptr;
  manager->CreateTranslator(&translator);
  pugi::xml_node root = language.child("language");
  if (translator->Load(&root, SOUI::LD_XML)) manager->InstallTranslator(translator);
  translator->Release();
  return manager;
}

// The kit's application with the program's resources and translator, and
// what it stands on. It is made before anything else, so that every message
// box, one about a start that cannot go on too, is the program's own and in
// its language. The destructor deletes the application, then unloads the
// web-view engine and releases the kit objects.
class ProgramKit {
 public:
  explicit ProgramKit(HINSTANCE instance) {
    // The render and image-decoder modules are linked into the program, so
    // making their factories cannot fail for want of a module.
    SOUI::CreateRenderFactory_Cairo(&m_render);
    SOUI::CreateImgDecoderFactory_Png(&m_imageDecoder);
    m_render->SetImgDecoderFactory(m_imageDecoder);
    m_app = new SOUI::SApplication(m_render, instance, L"SOUIHOST", nullptr, FALSE);
    AddResources(instance);
    m_app->SetLogManager(nullptr);
  }
  ~ProgramKit() {
    delete m_app;
    m_webViewEngine.reset();
    if (m_translator != nullptr) m_translator->Release();
    m_resources->Release();
    m_render->Release();
    m_imageDecoder->Release();
  }
  ProgramKit(const ProgramKit &) = delete;
  ProgramKit &operator=(const ProgramKit &) = delete;

  SOUI::SApplication &App() { return *m_app; }

  // The kit's controls and the program's widget classes, the web view's
  // when its engine loads; the engine stays loaded until the application
  // is gone.
  void RegisterWidgets() {
    SOUI::RegisterBasicControls(*m_app);
    SOUI::RegisterListControls(*m_app);
    m_webViewEngine = std::make_unique<SOUI::SWkeLoader>();
    RegisterWidgetClasses(*m_app, m_webViewEngine.get());
  }

 private:
  // Resources in the order the kit takes them: its own skins and message
  // box from the program's resources, the named ids, then the program's
  // resources with their UI definition, then the translator.
  void AddResources(HINSTANCE instance) {
    SOUI::IResProvider *system = CreateProgramResources(instance);
    m_app->LoadSystemNamedResource(system);
    system->Release();
    m_app->InitXmlNamedID(namedXmlID, namedXmlID_COUNT, TRUE);
    m_resources = CreateProgramResources(instance);
    m_app->AddResProvider(m_resources, L"uidef:xml_init");
    m_translator = CreateTranslator(*m_app);
    if (m_translator != nullptr) m_app->SetTranslator(m_translator);
  }

  SOUI::IRenderFactory *m_render = nullptr;
  SOUI::IImgDecoderFactory *m_imageDecoder = nullptr;
  SOUI::SApplication *m_app = nullptr;
  SOUI::IResProvider *m_resources = nullptr;
  SOUI::ITranslatorMgr *m_translator = nullptr;
  std::unique_ptr<SOUI::SWkeLoader> m_webViewEngine;
};

// glog: the INFO file (every line of INFO and above, owner-only) in the log
// folder, warnings and errors on standard error too. False, and nothing changed,
// when glog is set up already (a test that set it up itself); start-up then
// leaves shutting it down to whoever set it up.
bool SetUpLogging() {
  if (google::IsGoogleLoggingInitialized()) return false;
  google::InitGoogleLogging("zelora");
  // A path, so in the file system's encoding rather than the code page.
  google::SetLogDestination(google::GLOG_INFO, WideToUtf8(CConfiguration::GetInstance()->GetLogDir()).c_str());
  FLAGS_stderrthreshold = google::GLOG_WARNING;
  google::SetLogFilenameExtension("log_");
  FLAGS_colorlogtostderr = true;
  FLAGS_logbufsecs = 0;
  FLAGS_max_log_size = 30;
  FLAGS_stop_logging_if_full_disk = true;
  FLAGS_logfile_mode = 0600;  // order bodies and broker information
  return true;
}

// The sessions' events, declared before a session exists: an event fired
// before its declaration would be dropped.
void DeclareSessionEvents(SOUI::SNotifyCenter &center) {
  center.addEvent(EventFrontConnected::EventID, EventFrontConnected::GetClassName());
  center.addEvent(EventFrontDisconnected::EventID, EventFrontDisconnected::GetClassName());
  center.addEvent(EventLogin::EventID, EventLogin::GetClassName());
  center.addEvent(EventLogout::EventID, EventLogout::GetClassName());
  center.addEvent(EventFundUpdate::EventID, EventFundUpdate::GetClassName());
  center.addEvent(EventOrderUpdate::EventID, EventOrderUpdate::GetClassName());
  center.addEvent(EventTradeUpdate::EventID, EventTradeUpdate::GetClassName());
  center.addEvent(EventPositionUpdate::EventID, EventPositionUpdate::GetClassName());
  center.addEvent(EventPositionFloat::EventID, EventPositionFloat::GetClassName());
  center.addEvent(EventDelay::EventID, EventDelay::GetClassName());
  center.addEvent(EventQuoteFrontConnected::EventID, EventQuoteFrontConnected::GetClassName());
  center.addEvent(EventQuotFrontDisconnected::EventID, EventQuotFrontDisconnected::GetClassName());
  center.addEvent(EventQuote::EventID, EventQuote::GetClassName());
  center.addEvent(EventQuoteKline::EventID, EventQuoteKline::GetClassName());
  center.addEvent(EventQuoteDetail::EventID, EventQuoteDetail::GetClassName());
  center.addEvent(EventQuoteDelay::EventID, EventQuoteDelay::GetClassName());
}

// The start-up screen, modal: false when its window cannot be made, else
// true with the screen's result (1: go on to the main window) in `result`.
// The window is made here rather than by DoModal, whose -1 would not tell a
// window that could not be made from a screen that ended with -1.
bool RunStartupScreen(int *result) {
  CLoginDlg screen;
  if (screen.Create(GetActiveWindow()) == nullptr) return false;
  screen.SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(screen.GetHwnd()), 0);
  *result = static_cast<int>(screen.DoModal(GetActiveWindow()));
  return true;
}

// The main window until it closes; the message loop's result.
int RunMainWindow(SOUI::SApplication &app) {
  CMainDlg window;
  if (window.Create(GetActiveWindow(), 0, 0, 0, 0) == nullptr) return WindowNotMade("the main window");
  window.SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(window.GetHwnd()), 0);
  window.CenterWindow();
  window.ShowWindow(SW_SHOWNORMAL);
  return app.Run(window.GetHwnd());
}

// With the database open: the windows and what they stand on, from the
// widget classes to the main window's message loop, and their shutdown.
int RunWindows(ProgramKit &kit, CConfiguration *config) {
  const std::wstring damagedDatabase = DBDamagedFileKept();
  if (!damagedDatabase.empty()) {
    SOUI::SMessageBox(GetActiveWindow(),
                      (L"本地数据库 data.db 已损坏，已另存为 " + damagedDatabase +
                       L" 并新建。合约数据将重新下载，自选、画线、画线下单、指标参数和跟单账号需重新设置。")
                          .c_str(),
                      kMessageTitle, MB_OK | MB_ICONWARNING);
  }

  // Relative paths (the update check's "./version.ini") are the program's.
  SetCurrentDirectoryW(config->GetExeDir());

  kit.RegisterWidgets();
  // The web view fetches as the REST client does: with the installation's
  // trusted authorities and time limit.
  SOUI::SWkeLoader::SetFetchRulesSource(
      [] { return SOUI::SWkeLoader::FetchRules{GetHttpTrustFile(), GetHttpTimeLimit()}; });

  auto *center = new SOUI::SNotifyCenter();
  DeclareSessionEvents(*center);
  auto *indicators = new CIdxConfig();
  auto *quoteSession = new CQuoteTCPApi();
  quoteSession->CreateApi();
  auto *tradeSession = new CTradeTCPApi();
  tradeSession->CreateApi();

  LogProgress(L"进入登录界面");
  int exitCode = 0;
  int screenResult = 2;
  auto updateDialog = std::make_unique<CQXUpdateDlg>();
  if (updateDialog->CheckUpdate()) {
    if (updateDialog->DialogNotMade()) exitCode = WindowNotMade("the update dialog");
  } else if (!RunStartupScreen(&screenResult)) {
    exitCode = WindowNotMade("the start-up screen");
  }
  LogProgress(L"退出登录界面");

  if (screenResult == 1) {
    LogProgress(L"进入主界面");
    exitCode = RunMainWindow(kit.App());
    LogProgress(L"退出主界面");
  }

  // Every window is gone: the views no longer observe contracts through
  // the quote session, and nothing is registered with the notify centre
  // but the update dialog, which leaves it in its destructor. The follower
  // connections' threads fire to the centre and must not run on into static
  // destruction: they end first.
  AccountNodifyRemoveAll();
  // A trade login's address look-up still running would post into the
  // message queue during static destruction.
  WaitForLookUps();
  delete indicators;
  delete tradeSession;
  delete quoteSession;
  updateDialog.reset();
  delete center;
  LogProgress(L"运行结束");
  return exitCode;
}

// With logging up: the installation settings, the REST service and the
// database, then the windows; the REST service stops after the windows are
// gone.
int RunLogged(ProgramKit &kit, CConfiguration *config) {
  // The installation's servers and keys go in before the REST worker
  // starts; the environment and trading addresses are read on every call.
  std::string settingsError;
  const std::wstring settingsPath = std::wstring(config->GetExeDir()) + kInstallSettingsFile;
  if (!ApplyInstallSettings(settingsPath, &settingsError)) {
    return StartFailed(std::wstring(L"安装设置文件 ") + kInstallSettingsFile + L" 无法使用：" +
                       Utf8ToWide(settingsError));
  }
  SetWebAddressSource([config] { return std::wstring(config->GetWebAddress()); });
  SetTradeUrlSource([config] { return config->GetTradeUrl(); });

  if (!StartHttpService()) return StartFailed(L"网络请求服务无法启动，程序不能运行");
  const int exitCode = DBOpen() ? RunWindows(kit, config) : StartFailed(DatabaseFailureText(DBOpenError()));
  // After the windows: a reply finished meanwhile finds its window gone
  // and is freed by the worker. A captcha it fetched after the login
  // dialog had closed goes with it.
  StopHttpService();
  RemoveCaptchaPicture();
  return exitCode;
}

}  // namespace

int wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  ProgramKit kit(instance);
  CConfiguration *config = CConfiguration::GetInstance();
  if (config->Load() == 0) return StartFailed(kConfigFailedText);
  config->ParseCommandLine(commandLine != nullptr ? commandLine : L"");

  // Logging comes next, before anything else can go wrong: what does (the
  // database found damaged and where it was kept, too) is in the log.
  const bool loggingOwned = SetUpLogging();
  LogProgress(L"运行开始");
  const int exitCode = RunLogged(kit, config);
  if (loggingOwned) google::ShutdownGoogleLogging();
  return exitCode;
}
