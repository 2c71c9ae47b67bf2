// SKDrawView ("kldrawview", instance "kld_view"): the crosshair and detail
// overlay of the K-line window, laid by that window over its whole client
// area less the label strip. It shows
//   - the crosshair: the lines "hr_hori" and "hr_vert" (the kit's "hr"),
//     the value label "txt_data" on the horizontal line and the time label
//     "txt_time" at the foot of the vertical one;
//   - the detail box "wd_detail" of the bar under the crosshair, under the
//     price pane's title row and as wide as its widest figure;
//   - the marks of the visible highest high and lowest low
//     ("img_khigh"/"txt_khigh", "img_klow"/"txt_klow");
//   - a short yellow tick at its right edge at the latest price.
// It takes no input ("msgTransparent" in the layout): the K-line window
// drives every change. A child the layout lacks is skipped by every
// operation; outside a K-line window the detail, the marks and the tick do
// nothing. Points and rectangles are host-window pixels. UI thread only.
#pragma once

#include <cstdint>

#include "soui/SWindow.h"

// The bar under the crosshair as the K-line window hands it over. Without
// a previous bar the references, change and changePercent are 0.
struct CKlDetailRecord {
  SOUI::SStringW timeText;  // "%Y-%m-%d %H:%M:%S"; empty when no bar is under the cursor
  double openRef = 0;       // each ...Ref: the same value of the previous bar
  double open = 0;
  double highRef = 0;
  double high = 0;
  double lowRef = 0;
  double low = 0;
  double closeRef = 0;
  double close = 0;
  double change = 0;         // close - previous close
  double changePercent = 0;  // change / previous close x 100
  int32_t volume = 0;
  int32_t openInterest = 0;
  double cursorValue = 0;  // the price, or a sub pane's value, at the cursor's height
};

namespace SOUI {

class SKlViewWnd;
class SLine;

class SKDrawView : public SWindow {
  SOUI_CLASS_NAME(SKDrawView, L"kldrawview")

 public:
  // Builds the children, then binds the crosshair lines, the detail box and
  // the two labels among the direct children by name.
  BOOL CreateChildren(pugi::xml_node xmlNode) override;

  // The tick is drawn at this price's height; the caller repaints.
  void SetLastPrice(double price) { m_lastPrice = price; }
  double GetLastPrice() const { return m_lastPrice; }
  // Places both marks at the bars' x (a price of 0 or less hides its mark).
  void SetHighLow(double high, int highX, double low, int lowX);
  // The live form: moves a mark only when the price goes beyond it, and
  // never shows or hides one.
  void UpdateHighLow(double high, int highX, double low, int lowX);
  double GetHighPrice() const { return m_highPrice; }
  double GetLowPrice() const { return m_lowPrice; }
  // Writes the bar's readouts into the detail box and the two labels.
  void SetDetail(const CKlDetailRecord &rec);

  // Places the crosshair at `pt`; a point outside the overlay (its right and
  // bottom edges included) switches the crosshair off.
  void TrackPoint(CPoint pt);
  void ShowCrosshair();
  void HideCrosshair();
  int IsCrosshairOn() const { return m_crosshairOn; }
  // Shows or hides the lines, the detail box and the labels.
  void SetCrosshairVisible(bool visible);
  // (right edge of the vertical line, bottom edge of the horizontal line),
  // 0 for a line the layout lacks.
  CPoint GetCrosshairPoint() const;
  // The time axis: the part of the K-line window's bottom strip (its last
  // pane) under the overlay; empty while that strip is hidden.
  CRect TimeAxisRect() const;

 protected:
  // The lines span the overlay from its top-left corner.
  void OnSize(UINT nType, CSize size) override;
  // The latest-price tick and the time axis.
  void OnPaint(IRenderTarget *pRT) override;

 private:
  SKlViewWnd *KlineWindow() const;
  // One mark: the price written into its text, the image at the bar's x
  // and the price's height, the text beside it, both on the side of the
  // bar away from the overlay's right edge when the bar is in the right
  // half.
  void PlaceMark(const SKlViewWnd &wnd, LPCWSTR imageName, LPCWSTR textName, double price, int x);
  void ShowMark(LPCWSTR imageName, LPCWSTR textName, bool show);
  // Widens the detail box to its widest figure (never narrower than the
  // layout makes it): counts of ten digits outgrow the layout's width.
  void FitDetailWidth();
  // Sets a text of the detail box by name.
  void SetDetailText(LPCWSTR name, const SStringW &text, LPCWSTR colour = nullptr);
  // The times of the bars in view along the time axis, in the period's
  // format (TimeAxisFormat), each centred on its bar under a short tick:
  // every n-th bar counted from the first bar held, n as small as keeps the
  // labels apart, so that a label stays with its bar as the bars scroll.
  void PaintTimeAxis(IRenderTarget *pRT, const SKlViewWnd &wnd);

  int m_crosshairOn = 0;
  double m_lastPrice = 0;
  SLine *m_pHorizontal = nullptr;  // children
  SLine *m_pVertical = nullptr;
  SWindow *m_pDetail = nullptr;
  int m_detailWidth = 0;  // the detail box's width as laid out, pixels; 0 before the first figures
  SWindow *m_pValueLabel = nullptr;
  SWindow *m_pTimeLabel = nullptr;
  double m_highPrice = 0;
  double m_lowPrice = 0;
};

}  // namespace SOUI
