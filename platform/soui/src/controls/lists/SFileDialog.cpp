// GetOpenFileNameW: the kit's file-open dialog (soui/controls/SCommonDialogs.h).
#include "soui/controls/SCommonDialogs.h"

#include "DialogParts.h"
#include "Utf8Text.h"
#include "render/Utf8.h"
#include "soui/SHostDialog.h"
#include "soui/controls/SButtonCtrls.h"
#include "soui/controls/SListBox.h"
#include "soui/controls/SRichEdit.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace SOUI {
namespace {

// One word per thread, shared by the common dialogs: it lasts until the next dialog call on the
// same thread sets it.
thread_local DWORD g_lastError = 0;

// Item data that marks a line as a folder, so the handlers need not judge by its text.
constexpr LPARAM kFolderEntry = 1;

// Paths are kept as UTF-8 bytes and the controls' text as wide characters; these two helpers are
// the crossing between them.
fs::path ToPath(const SStringW &text) { return fs::path(WideToUtf8(text)); }
SStringW FromPath(const fs::path &path) { return Utf8ToWide(path.string().c_str()); }

// The patterns of the `index`-th filter pair (1-based; 0 or out of range:
// the first), "*" without a filter.
std::vector<std::string> FilterPatterns(LPCWSTR filter, DWORD index) {
  std::vector<std::pair<SStringW, SStringW>> pairs;
  // The filter is a run of null-ended strings closed by an empty one. L"Text\0*.txt;*.md\0" gives
  // one pair, and its second half is later cut into "*.txt" and "*.md".
  for (LPCWSTR p = filter; p != nullptr && *p != 0;) {
    const SStringW description(p);
    p += description.GetLength() + 1;
    const SStringW patterns(p);
    p += patterns.GetLength() + 1;
    pairs.emplace_back(description, patterns);
  }
  if (pairs.empty()) return {"*"};
  const auto &chosen = index >= 1 && index <= pairs.size() ? pairs[index - 1] : pairs.front();
  std::vector<std::string> out;
  const std::string all = WideToUtf8(chosen.second);
  size_t start = 0;
  while (start <= all.size()) {
    // After the last ";" find returns npos, which min turns into the text's size, so start passes
    // it and the loop ends. Empty pieces, as in "*.txt;;*.md", are skipped.
    const size_t end = std::min(all.find(';', start), all.size());
    if (end > start) out.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// "*.*" is taken as every file, since fnmatch alone would demand a dot and miss a name like
// "Makefile". Case is ignored, so "*.TXT" finds "a.txt". An empty pattern list matches nothing.
bool Matches(const std::string &name, const std::vector<std::string> &patterns) {
  for (const std::string &p : patterns)
    if (p == "*.*" || fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
  return false;
}

// OpenFolder fills the list for m_folder, the list handlers copy a file's name into the edit or
// enter a folder, and OnChoose decides whether the name is accepted. m_chosen stays empty until
// that happens, so Chosen is of use only after IDOK.
class SFileDialog : public SHostDialog {
 public:
  explicit SFileDialog(OPENFILENAMEW *ofn) : m_ofn(ofn) {
    m_strLayoutXml = L"<SOUI size=\"480,360\" colorBkgnd=\"#2C323D\"/>";
    m_patterns = FilterPatterns(ofn->lpstrFilter, ofn->nFilterIndex);
  }
  const fs::path &Chosen() const { return m_chosen; }

  BEGIN_MSG_MAP_EX(SFileDialog)
    MSG_WM_INITDIALOG(OnInitDialog)
    CHAIN_MSG_MAP(SHostDialog)
  END_MSG_MAP()

  EVENT_MAP_BEGIN()
    EVENT_NAME_HANDLER(L"fd_list", EventLBSelChanged::EventID, OnListSelect)
    EVENT_NAME_HANDLER(L"fd_list", EventLBDbClick::EventID, OnListOpen)
    EVENT_NAME_COMMAND(L"fd_ok", OnChoose)
  EVENT_MAP_END()

 protected:
  BOOL OnInitDialog(HWND, LPARAM) {
    SetWindowText(m_ofn->lpstrTitle != nullptr ? SStringW(m_ofn->lpstrTitle) : DialogText(L"Open"));
    const SStringW light(L"#FFFFFF");
    m_folderText = AddPart<SWindow>(this, {{L"name", L"fd_folder"}, {L"pos", L"10,8,-10,@22"}, {L"colorText", light}});
    m_list = AddPart<SListBox>(this, {{L"name", L"fd_list"}, {L"pos", L"10,34,-10,-80"}, {L"itemHeight", L"20"},
                                      {L"colorBkgnd", L"#FFFFFF"}, {L"focusable", L"1"}});
    m_name = AddPart<SEdit>(this, {{L"name", L"fd_name"}, {L"pos", L"10,-72,-10,@24"}, {L"colorBkgnd", L"#FFFFFF"},
                                   {L"focusable", L"1"}});
    m_status = AddPart<SWindow>(this, {{L"name", L"fd_status"}, {L"pos", L"10,-40,-200,@28"}, {L"colorText", L"#FF6060"}});
    AddPart<SButton>(this, {{L"name", L"fd_ok"}, {L"id", L"1"}, {L"pos", L"-190,-40,@85,@28"}, {L"focusable", L"1"},
                            {L"text", SApplication::getSingleton().tr(L"ok", L"messagebox")}});
    AddPart<SButton>(this, {{L"name", L"fd_cancel"}, {L"id", L"2"}, {L"pos", L"-95,-40,@85,@28"}, {L"focusable", L"1"},
                            {L"text", SApplication::getSingleton().tr(L"cancel", L"messagebox")}});
    RequestRelayout();

    // Start where the caller says, else beside the file it names, else here.
    std::error_code ec;
    fs::path start = m_ofn->lpstrInitialDir != nullptr && *m_ofn->lpstrInitialDir != 0
                         ? ToPath(m_ofn->lpstrInitialDir)
                         : fs::path();
    // lpstrFile is not null here, as GetOpenFileNameW checks it before the dialog is made.
    const fs::path given = ToPath(m_ofn->lpstrFile);
    // With "/data/a/x.txt" and no initial folder, the list opens at "/data/a" and the name box
    // shows "x.txt".
    if (start.empty() && given.has_parent_path()) start = given.parent_path();
    if (start.empty() || !fs::is_directory(start, ec)) start = fs::current_path(ec);
    m_name->SetWindowText(FromPath(given.filename()));
    OpenFolder(start);
    return TRUE;
  }

  // The parts must exist already, as the folder line, list and status are all written. The calls
  // that take an error code report failure through it instead of throwing, so a folder that cannot
  // be read shows no files.
  void OpenFolder(const fs::path &folder) {
    std::error_code ec;
    m_folder = fs::weakly_canonical(folder, ec);
    m_folderText->SetWindowText(FromPath(m_folder));
    std::vector<std::string> folders, files;
    for (fs::directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (it->is_directory(ec)) folders.push_back(name);
      else if (Matches(name, m_patterns)) files.push_back(name);
    }
    // Folders and files are sorted apart, to keep folders on top. The order is by bytes, so "B"
    // comes before "a".
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    m_list->DeleteAll();
    // The root has no line leading up.
    if (m_folder.has_parent_path() && m_folder != m_folder.root_path()) m_list->AddString(L"..", -1, kFolderEntry);
    for (const std::string &f : folders) m_list->AddString(Utf8ToWide((f + "/").c_str()), -1, kFolderEntry);
    for (const std::string &f : files) m_list->AddString(Utf8ToWide(f.c_str()));
    m_status->SetWindowText(L"");
  }

  // The entry the list line names, as a name below the folder shown.
  fs::path EntryOf(int line) const {
    SStringW text = m_list->GetText(line);
    // Takes off the slash that OpenFolder put behind a folder's name: "docs/" becomes "docs",
    // while ".." stays as it is.
    if (text != L".." && text.Right(1) == L"/") text = text.Left(text.GetLength() - 1);
    return ToPath(text);
  }

  void OnListSelect(EventArgs *pEvt) {
    auto *e = sobj_cast<EventLBSelChanged>(pEvt);
    // Selecting a folder leaves the name box alone, so a name typed there survives.
    if (e->nNewSel >= 0 && m_list->GetItemData(e->nNewSel) != kFolderEntry)
      m_name->SetWindowText(FromPath(EntryOf(e->nNewSel)));
  }

  void OnListOpen(EventArgs *pEvt) {
    auto *e = sobj_cast<EventLBDbClick>(pEvt);
    if (e->nCurSel < 0) return;
    if (m_list->GetItemData(e->nCurSel) == kFolderEntry) {
      // For ".." the joined path is "/data/docs/..", which OpenFolder resolves to "/data".
      OpenFolder(m_folder / EntryOf(e->nCurSel));
    } else {
      m_name->SetWindowText(FromPath(EntryOf(e->nCurSel)));
      // A double click takes the same way as the OK button, so the caller's flags are checked for
      // it too.
      OnChoose();
    }
  }

  void OnChoose() {
    const SStringW name = m_name->GetWindowText();
    // An empty name would join to the folder itself and only open it again.
    if (name.IsEmpty()) return;
    const fs::path path = m_folder / ToPath(name);  // an absolute name replaces the folder
    std::error_code ec;
    // Comes before the flag checks: naming a folder enters it and never ends the dialog.
    if (fs::is_directory(path, ec)) {
      m_name->SetWindowText(L"");
      OpenFolder(path);
      return;
    }
    // OFN_FILEMUSTEXIST asks for the folder as well, so a wrong folder is named as the cause
    // before the file is looked for. A refusal leaves the dialog open for another try.
    if ((m_ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !fs::is_directory(path.parent_path(), ec)) {
      m_status->SetWindowText(DialogText(L"The folder does not exist."));
      return;
    }
    if ((m_ofn->Flags & OFN_FILEMUSTEXIST) && !fs::is_regular_file(path, ec)) {
      m_status->SetWindowText(DialogText(L"The file does not exist."));
      return;
    }
    // Set before EndDialog, as the caller reads it once DoModal returns. Without OFN_FILEMUSTEXIST
    // the file may be missing, and weakly_canonical accepts that.
    m_chosen = fs::weakly_canonical(path, ec);
    EndDialog(IDOK);
  }

 private:
  OPENFILENAMEW *m_ofn;
  std::vector<std::string> m_patterns;
  fs::path m_folder;
  fs::path m_chosen;
  SWindow *m_folderText = nullptr;
  SListBox *m_list = nullptr;
  SEdit *m_name = nullptr;
  SWindow *m_status = nullptr;
};

// Copies `text` with its null into `buffer` of `size` characters; false
// when it does not fit.
bool CopyOut(const SStringW &text, LPWSTR buffer, DWORD size) {
  // The null counts: a path of 10 characters needs a size of 11. When it does not fit, nothing is
  // written.
  if (static_cast<DWORD>(text.GetLength()) + 1 > size) return false;
  std::copy(text.c_str(), text.c_str() + text.GetLength() + 1, buffer);
  return true;
}

}  // namespace

void SetCommonDialogError(DWORD code) { g_lastError = code; }

}  // namespace SOUI

// Reading the word does not clear it.
DWORD CommDlgExtendedError() { return SOUI::g_lastError; }

BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn) {
  using namespace SOUI;
  // The buffer must exist and have room for at least one character, since the too-small case below
  // writes into its first one.
  if (!StartCommonDialog(lpofn, lpofn != nullptr && lpofn->lpstrFile != nullptr && lpofn->nMaxFile > 0))
    return FALSE;
  SFileDialog dlg(lpofn);
  if (dlg.DoModal(lpofn->hwndOwner) != IDOK) return FALSE;
  const SStringW path = FromPath(dlg.Chosen());
  if (!CopyOut(path, lpofn->lpstrFile, lpofn->nMaxFile)) {
    // The length needed, where a caller looks for it.
    lpofn->lpstrFile[0] = static_cast<wchar_t>(std::min<int>(path.GetLength() + 1, 0xFFFF));
    // Replaces the 0 set at the start, so the caller can tell this FALSE from a cancel.
    SetCommonDialogError(FNERR_BUFFERTOOSMALL);
    return FALSE;
  }
  const int slash = path.ReverseFind(L'/');
  const int dot = path.ReverseFind(L'.');
  // For "/data/a.b/notes.txt" the offset is 10 and the extension 16. For "/data/a.b/notes" the
  // last dot lies before the last slash and belongs to the folder, so the extension is 0.
  lpofn->nFileOffset = static_cast<WORD>(slash + 1);
  lpofn->nFileExtension = static_cast<WORD>(dot > slash ? dot + 1 : 0);
  // The title is optional: one that does not fit leaves its buffer unwritten, and the call still
  // succeeds.
  if (lpofn->lpstrFileTitle != nullptr && lpofn->nMaxFileTitle > 0)
    CopyOut(path.Mid(slash + 1), lpofn->lpstrFileTitle, lpofn->nMaxFileTitle);
  return TRUE;
}
