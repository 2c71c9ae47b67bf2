#include "Window/LineAttDlg.h"

#include "Utils/TypedNumber.h"
#include "Window/ColorPick.h"
#include "Window/NMessageBox.h"
#include "controls/DateTimePicker2.h"
#include "controls/LineBox.h"

#include <ctime>

namespace {

// Local calendar time of `seconds` (since 1970 UTC), as the picker shows it.
SYSTEMTIME LocalTimeOf(int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  struct tm local {};
  localtime_r(&t, &local);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(local.tm_year + 1900);
  st.wMonth = static_cast<WORD>(local.tm_mon + 1);
  st.wDay = static_cast<WORD>(local.tm_mday);
  st.wHour = static_cast<WORD>(local.tm_hour);
  st.wMinute = static_cast<WORD>(local.tm_min);
  st.wSecond = static_cast<WORD>(local.tm_sec);
  return st;
}

// Seconds since 1970 UTC of the local calendar time `st`; the system
// decides whether daylight saving applies.
int64_t SecondsOf(const SYSTEMTIME &st) {
  struct tm local {};
  local.tm_year = st.wYear - 1900;
  local.tm_mon = st.wMonth - 1;
  local.tm_mday = st.wDay;
  local.tm_hour = st.wHour;
  local.tm_min = st.wMinute;
  local.tm_sec = st.wSecond;
  local.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&local));
}

SOUI::SStringW NumberedName(const wchar_t *stem, int index) {
  SOUI::SStringW name;
  name.Format(L"%s%d", stem, index);
  return name;
}

}  // namespace

COLORREF CLineAttDlg::s_customColors[16] = {};

CLineAttDlg::CLineAttDlg(const CDrawLineAttRecord &attributes, const std::vector<CDrawAnchor> &anchors,
                         const SOUI::SStringW &priceFormat)
    : CConfirmDialog(L"LAYOUT:XML_LINEATTWND"), m_attributes(attributes), m_anchors(anchors),
      m_priceFormat(priceFormat) {}

SOUI::SStringW CLineAttDlg::BuildAnchorBlock(int index) {
  SOUI::SStringW block, part;
  // 64 pixels high: under its title (a line of the default font) the row
  // leaves the picker room for its text and its two spins one above the
  // other (2 x 10 pixels and the gap of 5) inside its frame.
  block += L"<window pos=\"10,[10,-0,@64\">";
  part.Format(L"<text pos=\"0,5\" text=\"端点%d坐标\"/>", index + 1);
  block += part;
  block += L"<window pos=\"0,[5,-0,-0\">";
  block += L"<text pos=\"0,0\" height=\"full\" valign=\"middle\">时间:</text>";
  part.Format(L"<dateTimePicker2 name=\"%s\" pos=\"[10,0,@170,-0\" class=\"cls_border_blue\" btnSkin=\"sys_dropbtn\" "
              L"dropWidth=\"240\" data=\"%d\">",
              NumberedName(L"time", index).c_str(), index);
  block += part;
  block += L"<calstyle ncSkin=\"_skin.sys.border\" daySkin=\"_skin.sys.btn.normal\" margin=\"1\"/>";
  block += L"</dateTimePicker2>";
  block += L"<text pos=\"[10,0\" height=\"full\" valign=\"middle\" text=\"价格\"/>";
  // No digits-only filter: a price has decimals (3500.5). The dark blue of
  // the price is written on white, the picker's ground beside it.
  part.Format(L"<edit name=\"%s\" pos=\"[5,0,@100,-0\" class=\"cls_border_blue\" colorText=\"#25457C\" "
              L"colorBkgnd=\"#FFFFFF\" data=\"%d\"/>",
              NumberedName(L"price", index).c_str(), index);
  block += part;
  block += L"</window>";
  block += L"</window>";
  return block;
}

BOOL CLineAttDlg::OnInitDialog(HWND, LPARAM) {
  ShowColor();
  if (auto *size = FindChildByName2<SLineBox>(L"ld_size")) {
    size->SetLineSize(m_attributes.m_size);
    size->Invalidate();
  }
  if (auto *style = FindChildByName2<SLineBox>(L"ld_style")) {
    style->SetLineStyle(m_attributes.m_style);
    style->Invalidate();
  }
  SOUI::SWindow *points = FindChildByName(L"srv_point");
  if (points == nullptr) return TRUE;
  for (size_t i = 0; i < m_anchors.size(); ++i) {
    const int index = static_cast<int>(i);
    if (!points->CreateChildren(BuildAnchorBlock(index).c_str())) continue;
    SOUI::SWindow *block = points->GetWindow(SOUI::GSW_LASTCHILD);
    if (auto *time = block->FindChildByName2<SDateTimePicker2>(NumberedName(L"time", index).c_str()))
      time->SetTime(LocalTimeOf(m_anchors[i].m_point.m_time));
    if (SOUI::SWindow *price = block->FindChildByName(NumberedName(L"price", index).c_str())) {
      SOUI::SStringW text;
      text.Format(m_priceFormat.c_str(), m_anchors[i].m_point.m_price);
      price->SetWindowText(text);
    }
  }
  return TRUE;
}

void CLineAttDlg::ShowColor() { ShowSwatchColor(FindChildByName(L"wd_color"), m_attributes.m_color); }

void CLineAttDlg::OnColor() {
  m_attributes.m_color = PickOpaqueColor(GetHwnd(), m_attributes.m_color, s_customColors);
  ShowColor();
}

void CLineAttDlg::OnBtnOk() {
  // Every price is a number or nothing is taken: "abc" would move the
  // anchor to 0, "nan" or "inf" off the chart.
  std::vector<double> prices;
  for (size_t i = 0; i < m_anchors.size(); ++i) {
    const int index = static_cast<int>(i);
    double price = m_anchors[i].m_point.m_price;
    SOUI::SWindow *edit = FindChildByName(NumberedName(L"price", index).c_str());
    if (edit != nullptr && !ReadTypedNumber(edit->GetWindowText().c_str(), &price)) {
      SOUI::SStringW text;
      text.Format(L"端点%d的价格不正确", index + 1);
      ShowMessageBox(GetHwnd(), L"自画线属性", text, MB_ICONWARNING);
      return;
    }
    prices.push_back(price);
  }
  for (size_t i = 0; i < m_anchors.size(); ++i) {
    const int index = static_cast<int>(i);
    if (auto *time = FindChildByName2<SDateTimePicker2>(NumberedName(L"time", index).c_str())) {
      SYSTEMTIME st{};
      time->GetTime(st);
      m_anchors[i].m_point.m_time = SecondsOf(st);
    }
    m_anchors[i].m_point.m_price = prices[i];
  }
  if (auto *size = FindChildByName2<SLineBox>(L"ld_size")) m_attributes.m_size = size->GetLineSize();
  if (auto *style = FindChildByName2<SLineBox>(L"ld_style")) m_attributes.m_style = style->GetLineStyle();
  OnOK();
}
