// One candle of the K-line price area ("klinectl", the window "klctl" of each
// bar item): the bar's open, close, high and low and the two arrow marks
// that the K-line window's refresh sets. The bar adapter gives it its bar
// each time the price area fills the item; UI thread only.
#pragma once

#include <soui/SWindow.h>

namespace SOUI {

class SKlView;

class SKlineCtl : public SWindow {
  SOUI_CLASS_NAME(SKlineCtl, L"klinectl")

 public:
  // The bar the candle shows; repaints it.
  void SetBar(double open, double close, double high, double low);
  // The arrows under (up) and over (down) the candle: nonzero shows one.
  void SetMarks(double upMark, double downMark);
  // A new last price: the close moves there and the high and low widen
  // to include it.
  void UpdateClose(double price);

  double GetOpen() const { return m_open; }
  double GetClose() const { return m_close; }
  double GetHigh() const { return m_high; }
  double GetLow() const { return m_low; }
  double GetUpMark() const { return m_upMark; }
  double GetDownMark() const { return m_downMark; }

  // Creates the children and keeps the arrow images "img_up" and
  // "img_down" among them.
  BOOL CreateChildren(pugi::xml_node xmlNode) override;

 protected:
  void OnPaint(IRenderTarget *pRT) override;

 private:
  // The price area whose bar item holds the candle, or null.
  SKlView *PriceArea() const;
  // Hides `image` for a zero mark; otherwise shows it with its top
  // (topAtEdge) or its bottom at y = edge, keeping its x and size.
  static void PlaceMark(SWindow *image, double mark, int edge, bool topAtEdge);

  double m_open = 0;
  double m_close = 0;
  double m_high = 0;
  double m_low = 0;
  double m_upMark = 0;
  double m_downMark = 0;
  SWindow *m_pUpMark = nullptr;    // "img_up", a child, or null
  SWindow *m_pDownMark = nullptr;  // "img_down", a child, or null
};

}  // namespace SOUI
