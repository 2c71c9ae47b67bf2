#include "controls/KlineCtl.h"

namespace SOUI {

void SKlineCtl::SetBar(double open, double close, double high, double low) {
  m_open = open;
  m_close = close;
  m_high = high;
  m_low = low;
  Invalidate();
}

void SKlineCtl::SetMarks(double upMark, double downMark) {
  m_upMark = upMark;
  m_downMark = downMark;
  Invalidate();
}

void SKlineCtl::UpdateClose(double price) {
  m_close = price;
  if (price > m_high) m_high = price;
  if (price < m_low) m_low = price;
  Invalidate();
}

}  // namespace SOUI
