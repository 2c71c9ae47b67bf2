// CLineAttDlg ("自画线属性"): the modal editor of one drawing on a K-line
// chart: the time and price of each anchor (one block of controls per
// anchor, built at run time on the first page) and the colour, width and
// style (second page).
//
// The caller hands copies of the drawing's attributes and anchors and the
// chart's price format, runs DoModal and, after 1 ("确认"), reads the
// results back; 2 ("取消" or the close button) leaves the copies as they
// were. Times are seconds since 1970 UTC, shown and read as local time.
// "确认" takes nothing while an anchor's price is no number: the message
// names the anchor and the dialog stays open.
// UI thread only.
#pragma once

#include "DrawBox/DrawAnchor.h"
#include "Utils/DBRecords.h"
#include "Window/ConfirmDialog.h"
#include "soui/SString.h"

#include <vector>

class CLineAttDlg : public CConfirmDialog {
 public:
  CLineAttDlg(const CDrawLineAttRecord &attributes, const std::vector<CDrawAnchor> &anchors,
              const SOUI::SStringW &priceFormat);

  // After a result of 1: the colour (always opaque), size and style taken,
  // and the anchors with their times and prices as confirmed.
  const CDrawLineAttRecord &GetAttributes() const { return m_attributes; }
  const std::vector<CDrawAnchor> &GetAnchors() const { return m_anchors; }

  // The controls of anchor `index` (from 0) as layout text: the title
  // "端点<index + 1>坐标", the picker "time<index>" and the edit
  // "price<index>".
  static SOUI::SStringW BuildAnchorBlock(int index);

 protected:
  BOOL OnInitDialog(HWND, LPARAM) override;
  void OnBtnOk() override;
  void OnColor();

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"wd_color", OnColor)
    CHAIN_EVENT_MAP(CConfirmDialog)
  EVENT_MAP_END()

 private:
  void ShowColor();

  CDrawLineAttRecord m_attributes;
  std::vector<CDrawAnchor> m_anchors;
  SOUI::SStringW m_priceFormat;
  // The colour dialog's custom colours, shared by every use of this dialog
  // for the whole run.
  static COLORREF s_customColors[16];
};
