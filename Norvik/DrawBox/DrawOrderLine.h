// CDrawOrderLine ("画线下单线"): a stored draw order shown on its chart as a
// dashed line across the overlay at the order's price, labelled with the
// order's type, lots and price. It is built from a draw order's row, never
// stored in the drawing tables: its one anchor holds the draw order's id
// and price, and moving it reports the new price to the main window
// (EventDrawOrderUpdate), which stores it and has the overlay reloaded.
#pragma once

#include <cstdint>

#include "DrawBox/DrawLine.h"

class CDrawOrderLine : public CDrawLine {
 public:
  // A line without anchors in the draw-order colours (white, dashed, 2 px,
  // selected in 0xff901eff) and shown; add its anchor with AddAnchor.
  CDrawOrderLine(CDrawPointChange *host, CQXLine *owner, int32_t hands, int32_t orderType);

  // [(0, A.y), (R, A.y)], labelled at the overlay's left edge.
  void BuildPath(SOUI::IPath *path) override;

  int32_t GetHands() const { return m_hands; }
  void SetHands(int32_t hands) { m_hands = hands; }
  // 1 buy open, 2 sell open, 3 buy close, 4 sell close (5 reverse).
  int32_t GetOrderType() const { return m_orderType; }
  void SetOrderType(int32_t orderType) { m_orderType = orderType; }

 protected:
  // Ten pixels inside the plot area, whatever the bars.
  bool AnchorX(const CDrawAnchor &anchor, int &x) override;
  // Fires EventDrawOrderUpdate on the overlay and answers false: the main
  // window's handler reloads the overlay, which deletes this line.
  bool CommitMove() override;
  void DrawLabels(SOUI::IRenderTarget *pRT, COLORREF color) override;

 private:
  int32_t m_hands;
  int32_t m_orderType;
};
