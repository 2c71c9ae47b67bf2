#include "Window/QXUpdateDlg.h"

#include <sys/stat.h>

#include <soui/SNotifyCenter.h>
#include <soui/controls/SProgress.h>
#include <soui/controls/STabCtrl.h>

#include "Common/AppEvents.h"
#include "Utils/Encoding.h"
#include "port/thread.h"
#include "win32/debug_output.h"
#include "win32/guid.h"
#include "win32/module_path.h"
#include "win32/process.h"
#include "win32/profile.h"

namespace {

const wchar_t kVersionFile[] = L".\\version.ini";
constexpr DWORD kProfileTextSize = 512;

std::wstring ReadVersionFile(const wchar_t *key) {
  wchar_t text[kProfileTextSize] = {};
  GetPrivateProfileStringW(L"EXE", key, L"", text, kProfileTextSize, kVersionFile);
  return text;
}

// "<temporary folder>//{GUID}.exe", as the installer's file is named.
std::wstring NewInstallerPath() {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  GUID guid;
  CoCreateGuid(&guid);
  wchar_t name[64] = {};
  StringFromGUID2(guid, name, 64);
  std::wstring path = std::wstring(folder) + L"//" + name + L".exe";
  if (path.size() >= MAX_PATH) path.resize(MAX_PATH - 1);
  return path;
}

}  // namespace

CQXUpdateDlg::CQXUpdateDlg() : SHostDialog(L"LAYOUT:XML_UPDATE") {
  SOUI::SNotifyCenter::getSingleton().addEvent(EventDownLoadUpdate::EventID, EventDownLoadUpdate::GetClassName());
}

CQXUpdateDlg::~CQXUpdateDlg() {
  if (m_download.joinable()) m_download.join();
}

bool CQXUpdateDlg::CheckUpdate() {
  const std::wstring key = ReadVersionFile(L"Key");
  const std::wstring installed = ReadVersionFile(L"Version");
  const UpdateInfo latest = QueryLatestVersion(key);
  // A version that could not be stored as one line of version.ini is no
  // answer at all: the check failed.
  if (latest.version.find_first_of(L"\r\n") != std::wstring::npos) return false;
  // Any other version is offered, an older one too: the service decides.
  if (!latest.version.empty() && latest.version != installed) return ShowUpdate(latest);
  return false;
}

bool CQXUpdateDlg::ShowUpdate(const UpdateInfo &info) {
  m_info = info;
  // Made here rather than by DoModal, whose -1 would not tell a window that
  // could not be made from a dialog that ended with -1.
  m_dialogNotMade = Create(nullptr) == nullptr;
  if (m_dialogNotMade) return true;
  SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(GetHwnd()), 0);
  DoModal(nullptr);
  return m_result;
}

BOOL CQXUpdateDlg::OnInitDialog(HWND, LPARAM) {
  if (SOUI::SWindow *version = FindChildByName(L"txt_version")) version->SetWindowText(m_info.version.c_str());
  if (SOUI::SWindow *remark = FindChildByName(L"txt_update_info")) remark->SetWindowText(m_info.remark.c_str());
  if (SOUI::SWindow *skip = FindChildByName(L"btn_next_version"); skip && m_info.isForce) skip->SetVisible(FALSE);
  return TRUE;
}

void CQXUpdateDlg::OnSkip() {
  WritePrivateProfileStringW(L"EXE", L"Version", m_info.version.c_str(), kVersionFile);
  m_result = false;
  EndDialog(IDCANCEL);
}

void CQXUpdateDlg::OnUpdate() {
  // One download at a time: a finished one is joined before the next.
  if (m_download.joinable()) m_download.join();
  ShowPage(1);
  m_download = port::StartThread(&CQXUpdateDlg::Download, this, m_info.url);
}

void CQXUpdateDlg::Download(std::wstring url) {
  const std::wstring path = NewInstallerPath();
  CWininetHttp http;
  http.SetProgressCallback(this, const_cast<wchar_t *>(path.c_str()));
  const bool done = http.DownloadToFile(url.c_str(), path.c_str());
  OutputDebugStringW(done ? L"接口调用成功" : L"接口调用失败");
}

void CQXUpdateDlg::OnDownloadProgress(void *userData, int state, double total, double received) {
  auto *e = new EventDownLoadUpdate(nullptr);
  e->m_path = static_cast<const wchar_t *>(userData);
  e->m_state = state;
  e->m_total = total;
  e->m_received = received;
  SOUI::SNotifyCenter::getSingleton().FireEventAsync(e);
  e->Release();
}

void CQXUpdateDlg::OnDownloadUpdate(SOUI::EventArgs *args) {
  auto *e = SOUI::sobj_cast<EventDownLoadUpdate>(args);
  if (e == nullptr) return;
  if (e->m_total > 0) {
    if (auto *ring = FindChildByName2<SOUI::SProgress>(L"prog_ring"))
      ring->SetValue(static_cast<int>(e->m_received / e->m_total * 100));
  }
  if (e->m_state == 1) {
    ShowPage(0);
  } else if (e->m_state == 2) {
    const std::wstring path = e->m_path.c_str();
    // Only an installer that came over https and matches its digest runs;
    // the downloaded file is then made executable for its owner alone.
    if (MayStartInstaller(m_info.url, path, m_info.md5) && chmod(WideToUtf8(path).c_str(), 0700) == 0 &&
        reinterpret_cast<intptr_t>(
            ShellExecuteW(nullptr, nullptr, path.c_str(), L"/silent /restart", nullptr, SW_SHOWNORMAL)) > 32) {
      m_result = true;
      EndDialog(IDOK);
    } else {
      ShowPage(0);
    }
  }
}

void CQXUpdateDlg::ShowPage(int page) {
  if (auto *tab = FindChildByName2<SOUI::STabCtrl>(L"tab_update")) tab->SetCurSel(page);
}
