#include "Window/IdxDlg.h"

#include "Utils/TypedNumber.h"
#include "Window/NMessageBox.h"
#include "chart/IdxConfig.h"
#include "soui/controls/STabCtrl.h"

#include <array>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// One page: its title, its "确认" button and how its rows are read from and
// written to the configuration, in row order. VOL and OBV have no rows.
struct IdxPage {
  const wchar_t *title;
  const wchar_t *okButton;
  std::vector<CIdxParam> (*get)(const CIdxConfig &);
  void (*set)(CIdxConfig &, const std::vector<CIdxParam> &);
};

template <std::size_t N>
std::vector<CIdxParam> Rows(const std::array<CIdxParam, N> &block) {
  return std::vector<CIdxParam>(block.begin(), block.end());
}

// In the order of the tab control's pages.
const IdxPage kPages[] = {
    {L"ma", L"btn_ma_ok", [](const CIdxConfig &c) { return Rows(c.GetMa()); },
     [](CIdxConfig &c, const std::vector<CIdxParam> &p) { c.SetMa(p[0], p[1], p[2], p[3], p[4]); }},
    {L"boll", L"btn_boll_ok", [](const CIdxConfig &c) { return Rows(c.GetBoll()); },
     [](CIdxConfig &c, const std::vector<CIdxParam> &p) { c.SetBoll(p[0], p[1], p[2]); }},
    {L"pubu", L"btn_pubu_ok", [](const CIdxConfig &c) { return Rows(c.GetPubu()); },
     [](CIdxConfig &c, const std::vector<CIdxParam> &p) { c.SetPubu(p[0], p[1], p[2], p[3], p[4], p[5]); }},
    {L"vol", L"btn_vol_ok", nullptr, nullptr},
    {L"vr", L"btn_vr_ok", [](const CIdxConfig &c) { return Rows(c.GetVr()); },
     [](CIdxConfig &c, const std::vector<CIdxParam> &p) { c.SetVr(p[0]); }},
    {L"macd", L"btn_macd_ok", [](const CIdxConfig &c) { return Rows(c.GetMacd()); },
     [](CIdxConfig &c, const std::vector<CIdxParam> &p) { c.SetMacd(p[0], p[1], p[2]); }},
    {L"kdj", L"btn_kdj_ok", [](const CIdxConfig &c) { return Rows(c.GetKdj()); },
     [](CIdxConfig &c, const std::vector<CIdxParam> &p) { c.SetKdj(p[0], p[1], p[2]); }},
    {L"rsi", L"btn_rsi_ok", [](const CIdxConfig &c) { return Rows(c.GetRsi()); },
     [](CIdxConfig &c, const std::vector<CIdxParam> &p) { c.SetRsi(p[0], p[1]); }},
    {L"cci", L"btn_cci_ok", [](const CIdxConfig &c) { return Rows(c.GetCci()); },
     [](CIdxConfig &c, const std::vector<CIdxParam> &p) { c.SetCci(p[0]); }},
    {L"bias", L"btn_bias_ok", [](const CIdxConfig &c) { return Rows(c.GetBias()); },
     [](CIdxConfig &c, const std::vector<CIdxParam> &p) { c.SetBias(p[0], p[1], p[2]); }},
    {L"obv", L"btn_obv_ok", nullptr, nullptr},
    {L"wr", L"btn_wr_ok", [](const CIdxConfig &c) { return Rows(c.GetWr()); },
     [](CIdxConfig &c, const std::vector<CIdxParam> &p) { c.SetWr(p[0]); }},
    {L"dma", L"btn_dma_ok", [](const CIdxConfig &c) { return Rows(c.GetDma()); },
     [](CIdxConfig &c, const std::vector<CIdxParam> &p) { c.SetDma(p[0], p[1], p[2]); }},
    {L"psy", L"btn_psy_ok", [](const CIdxConfig &c) { return Rows(c.GetPsy()); },
     [](CIdxConfig &c, const std::vector<CIdxParam> &p) { c.SetPsy(p[0], p[1]); }},
};

const IdxPage *PageByTitle(const wchar_t *title) {
  for (const IdxPage &page : kPages)
    if (std::wcscmp(page.title, title) == 0) return &page;
  return nullptr;
}

const IdxPage *PageByOkButton(const wchar_t *name) {
  if (name == nullptr) return nullptr;
  for (const IdxPage &page : kPages)
    if (std::wcscmp(page.okButton, name) == 0) return &page;
  return nullptr;
}

// The edit of a row's field ("edt_value", "edt_min", "edt_max") on a page.
SOUI::SWindow *RowEdit(SOUI::SWindow *page, const wchar_t *field, std::size_t row) {
  return page->FindChildByName((field + std::to_wstring(row + 1)).c_str());
}

void WriteRows(SOUI::SWindow *page, const std::vector<CIdxParam> &rows) {
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::pair<const wchar_t *, int32_t> fields[] = {
        {L"edt_value", rows[k].m_value}, {L"edt_min", rows[k].m_min}, {L"edt_max", rows[k].m_max}};
    for (const auto &[field, number] : fields)
      if (SOUI::SWindow *edit = RowEdit(page, field, k)) edit->SetWindowText(std::to_wstring(number).c_str());
  }
}

// The label the page shows before a row's edits ("N", "SHORT", ...).
std::wstring RowLabel(SOUI::SWindow *page, std::size_t row) {
  SOUI::SWindow *min = RowEdit(page, L"edt_min", row);
  SOUI::SWindow *label = min != nullptr ? min->GetWindow(SOUI::GSW_PREVSIBLING) : nullptr;
  return label != nullptr ? label->GetWindowText().c_str() : L"";
}

// Reads the page's rows as typed into `rows`. Returns the message refusing
// the first row whose minimum, maximum or value is no whole number, or
// whose value lies outside its minimum and maximum, naming the row and the
// columns as the page heads them; empty when every row is taken.
std::wstring ReadRows(SOUI::SWindow *page, std::size_t count, std::vector<CIdxParam> *rows) {
  rows->assign(count, CIdxParam());
  for (std::size_t k = 0; k < count; ++k) {
    CIdxParam &row = (*rows)[k];
    const struct {
      const wchar_t *edit;
      const wchar_t *column;
      int32_t *number;
    } fields[] = {{L"edt_min", L"最小值", &row.m_min}, {L"edt_max", L"最大值", &row.m_max},
                  {L"edt_value", L"当前值", &row.m_value}};
    for (const auto &field : fields) {
      SOUI::SWindow *edit = RowEdit(page, field.edit, k);
      int read = 0;
      if (edit == nullptr ||
          ReadTypedInt(edit->GetWindowText().c_str(), INT32_MIN, INT32_MAX, &read) != TypedInt::kInside)
        return RowLabel(page, k) + L"的" + field.column + L"须为整数";
      *field.number = read;
    }
    if (row.m_value < row.m_min || row.m_value > row.m_max) {
      SOUI::SStringW range;
      range.Format(L"的当前值须在最小值%d与最大值%d之间", row.m_min, row.m_max);
      return RowLabel(page, k) + range.c_str();
    }
  }
  return {};
}

}  // namespace

CIdxDlg::CIdxDlg(const wchar_t *title)
    : SHostDialog(L"LAYOUT:XML_IDXMWND"), m_title(title != nullptr ? title : L"") {}

BOOL CIdxDlg::OnInitDialog(HWND, LPARAM) {
  auto *tab = FindChildByName2<SOUI::STabCtrl>(L"tab_index");
  if (tab == nullptr) return TRUE;
  if (!tab->SetCurSel(m_title.c_str())) tab->SetCurSel(0);
  SOUI::STabPage *shown = tab->GetPage(tab->GetCurSel());
  const IdxPage *page = shown != nullptr ? PageByTitle(shown->GetTitle()) : nullptr;
  if (page != nullptr && page->get != nullptr) WriteRows(shown, page->get(CIdxConfig::getSingleton()));
  return TRUE;
}

BOOL CIdxDlg::_HandleEvent(SOUI::EventArgs *pEvt) {
  const IdxPage *page = pEvt->GetID() == SOUI::EVT_CMD ? PageByOkButton(pEvt->nameFrom) : nullptr;
  if (page == nullptr) return SHostDialog::_HandleEvent(pEvt);
  if (page->set != nullptr) {
    // The button's own page holds the rows it stores; a value the dialog
    // says it does not take is refused with its message, nothing stored.
    auto *button = SOUI::sobj_cast<SOUI::SWindow>(pEvt->sender);
    const std::size_t count = page->get(CIdxConfig::getSingleton()).size();
    if (button != nullptr) {
      std::vector<CIdxParam> rows;
      const std::wstring refusal = ReadRows(button->GetParent(), count, &rows);
      if (!refusal.empty()) {
        ShowMessageBox(GetHwnd(), L"指标参数修改", refusal.c_str(), MB_ICONWARNING);
        return TRUE;
      }
      page->set(CIdxConfig::getSingleton(), rows);
    }
  }
  EndDialog(IDOK);
  return TRUE;
}
