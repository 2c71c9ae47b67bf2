// CQXUpdateDlg: the update check at start-up and its dialog. CheckUpdate
// reads this installation's product key and version from ".\version.ini",
// asks the update service for the newest version and, when it names another
// one, shows the dialog: the user skips the version (unless it is forced) or
// updates. The installer downloads on a thread of its own while the
// progress ring follows it; it is started with "/silent /restart" only when
// it came over https and matches the service's MD5 digest, and then the
// program ends.
//
// UI thread only, but for OnDownloadProgress, which the download thread
// calls and which hands each report to the UI thread as an
// EventDownLoadUpdate.
#pragma once

#include <soui/EventMap.h>
#include <soui/SHostDialog.h>
#include <soui/SMsgMap.h>
#include <soui/TAutoEventMapReg.h>

#include <string>
#include <thread>

#include "Common/AppEvents.h"
#include "Utils/UpdateService.h"
#include "Utils/WininetHttp.h"

class CQXUpdateDlg : public SOUI::SHostDialog, public IHttpCallback, public SOUI::TAutoEventMapReg<CQXUpdateDlg> {
 public:
  // Builds the dialog from "LAYOUT:XML_UPDATE" and declares the download
  // event with the notify centre.
  CQXUpdateDlg();
  // Waits for a download still running, so that none of its reports
  // reaches a dialog that is gone.
  ~CQXUpdateDlg() override;

  // The whole check; true when the program must end now (an installer was
  // started, or the dialog offering an update could not be made).
  bool CheckUpdate();
  // Runs the dialog for `info`; true when the program must end.
  bool ShowUpdate(const UpdateInfo &info);
  // True when an update was to be offered but the dialog's window could not
  // be made on the display.
  bool DialogNotMade() const { return m_dialogNotMade; }

  // IHttpCallback, on the download thread.
  void OnDownloadProgress(void *userData, int state, double total, double received) override;
  bool IsCancelled() override { return false; }

 protected:
  BOOL OnInitDialog(HWND focus, LPARAM param);
  void OnSkip();
  void OnUpdate();
  void OnDownloadUpdate(SOUI::EventArgs *e);

  BEGIN_MSG_MAP_EX(CQXUpdateDlg)
    MSG_WM_INITDIALOG(OnInitDialog)
    CHAIN_MSG_MAP(SOUI::SHostDialog)
  END_MSG_MAP()

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_next_version", OnSkip)
    EVENT_NAME_COMMAND(L"btn_update", OnUpdate)
    EVENT_HANDLER(EventDownLoadUpdate::EventID, OnDownloadUpdate)
    CHAIN_EVENT_MAP(SOUI::SHostDialog)
  EVENT_MAP_END()

 private:
  void ShowPage(int page);
  // The download thread's work: fetches `url` into a new file under the
  // temporary folder.
  void Download(std::wstring url);

  UpdateInfo m_info;
  bool m_result = true;  // end the program; only skipping clears it
  bool m_dialogNotMade = false;
  std::thread m_download;
};
