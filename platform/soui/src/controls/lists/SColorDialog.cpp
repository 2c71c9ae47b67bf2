// ChooseColorW: the kit's colour picker (soui/controls/SCommonDialogs.h).
#include "soui/controls/SCommonDialogs.h"

#include "DialogParts.h"
#include "soui/SHostDialog.h"
#include "soui/controls/BasicEvents.h"
#include "soui/controls/SButtonCtrls.h"
#include "soui/controls/SRichEdit.h"

#include <cwchar>
#include <string>

namespace SOUI {
namespace {

// The basic colours: the 16 of the classic palette.
constexpr COLORREF kBasicColors[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
constexpr int kCustomCount = 16;
constexpr int kSwatch = 24;  // a swatch's side, with 4 pixels between

// Red comes first in the text although COLORREF keeps it in the low byte: RGB(128, 0, 0) gives
// "#800000". The buffer holds exactly the "#", six digits and the null.
SStringW ColorText(COLORREF c) {
  wchar_t text[8];
  std::swprintf(text, 8, L"#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// Column 3 at top 10 gives "94,10,@24,@24", as 10 + 3 * 28 is 94.
SStringW SwatchPos(int column, int top) {
  return SStringW(std::to_wstring(10 + column * (kSwatch + 4)) + L"," + std::to_wstring(top) + L",@" +
                  std::to_wstring(kSwatch) + L",@" + std::to_wstring(kSwatch));
}

// The number `prefix` is followed by in `name` ("cc_basic12" -> 12), or -1.
int IndexAfter(LPCWSTR name, const wchar_t *prefix) {
  const size_t n = std::wcslen(prefix);
  // A bare prefix must be refused here: wcstol would read the empty rest as 0 and pass it off as
  // the first swatch.
  if (name == nullptr || std::wcsncmp(name, prefix, n) != 0 || name[n] == 0) return -1;
  wchar_t *end = nullptr;
  const long i = std::wcstol(name + n, &end, 10);
  // Trailing characters ("cc_basic1x") and numbers past 15 are refused, so the result can index
  // either 16-entry table directly.
  return *end == 0 && i >= 0 && i < 16 ? static_cast<int>(i) : -1;
}

// The picker's state is m_color: swatches set it through Select, typed components through
// OnComponentEdited, and ChooseColorW reads it after IDOK. Custom colours go straight into the
// caller's table when added, so they stay there even if the dialog is then cancelled.
class SColorDialog : public SHostDialog {
 public:
  explicit SColorDialog(CHOOSECOLORW *cc) : m_cc(cc) {
    m_strLayoutXml = L"<SOUI size=\"470,230\" colorBkgnd=\"#2C323D\"/>";
    // Without CC_RGBINIT the caller's rgbResult is not read and the picker starts at black. The
    // mask drops the top byte, which is no part of the colour.
    m_color = (cc->Flags & CC_RGBINIT) ? (cc->rgbResult & 0x00FFFFFF) : RGB(0, 0, 0);
  }
  COLORREF Color() const { return m_color; }

  BEGIN_MSG_MAP_EX(SColorDialog)
    MSG_WM_INITDIALOG(OnInitDialog)
    CHAIN_MSG_MAP(SHostDialog)
  END_MSG_MAP()

  EVENT_MAP_BEGIN()
    EVENT_HANDLER(EVT_CMD, OnCommand)
    EVENT_HANDLER(EventRENotify::EventID, OnComponentEdited)
  EVENT_MAP_END()

 protected:
  // The parts must all exist before ShowFullPart and Select run at the end, since both use the
  // stored pointers without a null check. The swatches stand in rows of eight: basic colour 9 is
  // column 1 of row 1, at "38,38".
  BOOL OnInitDialog(HWND, LPARAM) {
    SetWindowText(DialogText(L"Colour"));
    for (int i = 0; i < 16; ++i)
      AddPart<SWindow>(this, {{L"name", SStringW(L"cc_basic" + std::to_wstring(i))},
                              {L"pos", SwatchPos(i % 8, 10 + (i / 8) * (kSwatch + 4))},
                              {L"colorBkgnd", ColorText(kBasicColors[i])}});
    // These two rows start at 80 and 108 and end at 132, just above the define button at 142.
    for (int i = 0; i < kCustomCount; ++i)
      m_custom[i] = AddPart<SWindow>(this, {{L"name", SStringW(L"cc_custom" + std::to_wstring(i))},
                                            {L"pos", SwatchPos(i % 8, 80 + (i / 8) * (kSwatch + 4))},
                                            {L"colorBkgnd", ColorText(m_cc->lpCustColors[i])}});
    m_preview = AddPart<SWindow>(this, {{L"name", L"cc_preview"}, {L"pos", L"250,10,@60,@52"}});
    m_define = AddPart<SButton>(this, {{L"name", L"cc_define"}, {L"pos", L"10,142,@220,@26"}, {L"focusable", L"1"},
                                       {L"text", DialogText(L"Define custom colours >>")}});
    const wchar_t *names[3] = {L"cc_red", L"cc_green", L"cc_blue"};
    for (int i = 0; i < 3; ++i)
      m_component[i] = AddPart<SEdit>(this, {{L"name", names[i]}, {L"pos", SStringW(L"330," + std::to_wstring(10 + i * 30) + L",@60,@24")},
                                             {L"number", L"1"}, {L"notifyChange", L"1"}, {L"colorBkgnd", L"#FFFFFF"},
                                             {L"focusable", L"1"}});
    m_add = AddPart<SButton>(this, {{L"name", L"cc_add"}, {L"pos", L"250,100,@200,@26"}, {L"focusable", L"1"},
                                    {L"text", DialogText(L"Add to custom colours")}});
    // The ids 1 and 2 are IDOK and IDCANCEL; OnCommand does not know these names and lets the
    // clicks bubble to the dialog's own handling.
    AddPart<SButton>(this, {{L"name", L"cc_ok"}, {L"id", L"1"}, {L"pos", L"-190,-40,@85,@28"}, {L"focusable", L"1"},
                            {L"text", SApplication::getSingleton().tr(L"ok", L"messagebox")}});
    AddPart<SButton>(this, {{L"name", L"cc_cancel"}, {L"id", L"2"}, {L"pos", L"-95,-40,@85,@28"}, {L"focusable", L"1"},
                            {L"text", SApplication::getSingleton().tr(L"cancel", L"messagebox")}});
    // CC_PREVENTFULLOPEN wins over CC_FULLOPEN; it also disables the button that would show the
    // part later.
    ShowFullPart((m_cc->Flags & CC_FULLOPEN) != 0 && (m_cc->Flags & CC_PREVENTFULLOPEN) == 0);
    if (m_cc->Flags & CC_PREVENTFULLOPEN) m_define->EnableWindow(FALSE);
    Select(m_color);
    RequestRelayout();
    return TRUE;
  }

  // The part that defines a colour by its components.
  void ShowFullPart(bool show) {
    for (SEdit *e : m_component) e->SetVisible(show, TRUE);
    m_add->SetVisible(show, TRUE);
  }

  void Select(COLORREF color) {
    m_color = color & 0x00FFFFFF;
    m_preview->SetAttribute(L"colorBkgnd", ColorText(m_color));
    const int parts[3] = {GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)};
    // Changing the edits one by one would otherwise let OnComponentEdited read a half-written set:
    // from black to white it would first see 255, 0, 0.
    m_syncing = true;
    for (int i = 0; i < 3; ++i) m_component[i]->SetWindowText(SStringW(std::to_wstring(parts[i])));
    m_syncing = false;
  }

  // The sender is told by its name, and a sender without one falls through to the last branch.
  void OnCommand(EventArgs *e) {
    int i;
    if ((i = IndexAfter(e->nameFrom, L"cc_basic")) >= 0) {
      Select(kBasicColors[i]);
    } else if ((i = IndexAfter(e->nameFrom, L"cc_custom")) >= 0) {
      Select(m_cc->lpCustColors[i]);
    } else if (e->nameFrom != nullptr && std::wcscmp(e->nameFrom, L"cc_define") == 0) {
      ShowFullPart(true);
    } else if (e->nameFrom != nullptr && std::wcscmp(e->nameFrom, L"cc_add") == 0) {
      // Into the next slot, round the table, as the classic picker does.
      m_cc->lpCustColors[m_nextCustom] = m_color;
      m_custom[m_nextCustom]->SetAttribute(L"colorBkgnd", ColorText(m_color));
      // After slot 15 the next colour goes into slot 0 again.
      m_nextCustom = (m_nextCustom + 1) % kCustomCount;
    } else {
      e->bubbleUp = true;  // IDOK / IDCANCEL: the dialog's own handling
    }
  }

  // The edits are not written back, so typing is not disturbed: "300" stays in its box while the
  // colour uses 255. An empty box counts as 0.
  void OnComponentEdited(EventArgs *) {
    if (m_syncing) return;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
      const int v = std::wcstol(m_component[i]->GetWindowText().c_str(), nullptr, 10);
      parts[i] = v < 0 ? 0 : (v > 255 ? 255 : v);
    }
    m_color = RGB(parts[0], parts[1], parts[2]);
    m_preview->SetAttribute(L"colorBkgnd", ColorText(m_color));
  }

 private:
  // The caller's structure, not owned; it must outlive the dialog, as it does during the modal
  // call.
  CHOOSECOLORW *m_cc;
  COLORREF m_color;
  SWindow *m_custom[kCustomCount] = {};
  SWindow *m_preview = nullptr;
  SButton *m_define = nullptr;
  SButton *m_add = nullptr;
  SEdit *m_component[3] = {};
  // Starts at 0 for each dialog, so the first colour added replaces the caller's first entry.
  int m_nextCustom = 0;
  bool m_syncing = false;
};

}  // namespace
}  // namespace SOUI

BOOL ChooseColorW(LPCHOOSECOLORW lpcc) {
  using namespace SOUI;
  // The null test is needed in the argument too, since that is evaluated before StartCommonDialog
  // looks at the pointer. A null structure reports CDERR_STRUCTSIZE, a missing custom table
  // CDERR_INITIALIZATION.
  if (!StartCommonDialog(lpcc, lpcc != nullptr && lpcc->lpCustColors != nullptr)) return FALSE;
  SColorDialog dlg(lpcc);
  // On cancel rgbResult keeps its value, and nothing here changes the fault word, which
  // StartCommonDialog set to 0.
  if (dlg.DoModal(lpcc->hwndOwner) != IDOK) return FALSE;
  lpcc->rgbResult = dlg.Color();
  return TRUE;
}
