#include "controls/ChartPriceLines.h"

#include "chart/FsFormat.h"
#include "controls/FloatLine.h"
#include "controls/PositionLine.h"

namespace SOUI {

void ShowStopLine(SFloatLine *line, const PriceLineAxis &axis, double price, int size, int tick) {
  if (line == nullptr) return;
  line->SetAttribute(L"size", FsFormat(L"%d", size).c_str());
  line->SetAttribute(L"price", FsFormat(L"%.10f", price).c_str());
  line->SetAttribute(L"tick", FsFormat(L"%d", tick).c_str());
  if (!axis.priceToY || price > axis.top || price < axis.bottom) {
    line->SetVisible(FALSE, TRUE);
    return;
  }
  line->UpdateLabel();
  line->PlaceAtY(axis.stopLabelTop, axis.priceToY(price));
  line->SetVisible(TRUE, TRUE);
}

void ShowPositionLine(SPositionLine *line, const PriceLineAxis &axis, CContract *contract, double posPrice, int size,
                      int tick, int mul, double lastPrice) {
  if (line == nullptr) return;
  line->SetAttribute(L"size", FsFormat(L"%d", size).c_str());
  line->SetAttribute(L"posprice", FsFormat(L"%.10f", posPrice).c_str());
  line->SetAttribute(L"lastprice", FsFormat(L"%.10f", lastPrice).c_str());
  line->SetAttribute(L"tick", FsFormat(L"%d", tick).c_str());
  line->SetAttribute(L"mul", FsFormat(L"%d", mul).c_str());
  if (axis.priceToY && posPrice < axis.top && posPrice > axis.bottom) {
    line->UpdateLabel();
    line->PlaceAtY(axis.positionLabelTop, axis.priceToY(posPrice));
    line->SetVisible(TRUE, TRUE);
    // A contract the market tree lacks has no quotes to follow; the one
    // followed before is another contract's.
    if (contract != nullptr) {
      line->SetQuoteContract(contract);
    } else {
      line->ClearQuoteContract();
    }
    return;
  }
  line->SetVisible(FALSE, TRUE);
  line->ClearQuoteContract();
}

void HidePriceLine(SWindow *line) {
  if (line != nullptr) line->SetVisible(FALSE, TRUE);
}

void DropPriceLines(SWindow &chart) {
  for (const wchar_t *name : {L"pl_buy", L"pl_sell", L"fl_buy_profit", L"fl_buy_loss", L"fl_sell_profit",
                              L"fl_sell_loss"}) {
    SWindow *line = chart.FindChildByName(name);
    HidePriceLine(line);
    if (auto *position = sobj_cast<SPositionLine>(line)) position->ClearQuoteContract();
  }
}

}  // namespace SOUI
