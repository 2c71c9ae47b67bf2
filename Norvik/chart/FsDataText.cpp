/*
 * Looks up one minute in a price series and turns its point, its predecessor and its average into
 * display texts plus the signs that choose colours.
 */
#include "chart/FsDataText.h"

#include <cmath>
#include <iterator>

#include "chart/FsFormat.h"

namespace {

int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

FsDataTexts FsDataAt(CTime t, const CFsPriceSeries &series, const std::wstring &priceFormat) {
  const CFsPointSet &points = series.Points();
  const CFsPoint none{0, 0, t};
  // Points compare by time alone, so a probe with zero price and volume finds the minute.
  const auto it = points.find(none);
  const CFsPoint cur = it == points.end() ? none : *it;
  // The first point serves as its own predecessor, so its volume change is 0.
  const CFsPoint prev = it == points.end() ? none : it == points.begin() ? cur : *std::prev(it);

  double diff = 0, pct = 0;
  if (cur.price != 0) {
    diff = cur.price - series.GetBasePrice();
    pct = series.PercentOfBase(cur.price);
  }
  FsDataTexts texts;
  texts.time = t.Format(L"%H:%M:%S");
  texts.price = FsFormat(priceFormat.c_str(), cur.price);
  const auto avg = series.AverageLine().find(t);
  texts.average = avg == series.AverageLine().end() ? L"0" : FsFormat(priceFormat.c_str(), static_cast<double>(avg->second));
  texts.change = FsFormat(priceFormat.c_str(), std::fabs(diff));
  texts.percent = FsFormat(L"%.2f%%", pct);
  texts.changeSign = Sign(pct);
  const int volume = static_cast<int>(cur.volume);
  // Subtracting truncated volumes keeps the shown numbers consistent: 10.9 after 9.2 shows 10 and
  // a change of 1.
  const int volumeChange = volume - static_cast<int>(prev.volume);
  texts.volume = FsFormat(L"%d", volume);
  texts.volumeChange = FsFormat(L"%d", volumeChange);
  texts.volumeChangeSign = Sign(volumeChange);
  return texts;
}
