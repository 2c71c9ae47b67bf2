/*
 * Tries the time-sharing pane first, then the K-line area; the one found converts the price by its
 * own scale.
 */
#include "controls/PriceLineSupport.h"

#include "controls/FSView.h"
#include "controls/KlView.h"

namespace SOUI {

bool LinePlaceOnChart(const SWindow &line, double price, int &topLimit, int &y) {
  if (SFSView *pane = TimeSharingPaneOf(line)) {
    topLimit = pane->GetClientRect().top + kPriceLineTitleBand;
    y = pane->PriceToY(price);
    return true;
  }
  if (SKlView *view = KlinePriceAreaOf(line)) {
    topLimit = view->GetClientRect().top + kPriceLineTitleBand;
    y = view->PriceToY(price);
    return true;
  }
  // Neither output is written here, so callers must check the result.
  return false;
}

}  // namespace SOUI
