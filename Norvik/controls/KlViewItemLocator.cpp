/*
 * Measures the content and maps pixels back to bars, keeping no bar count of its own, so added
 * bars need no update here.
 */
#include "controls/KlViewItemLocator.h"

#include <algorithm>

namespace SOUI {

SKlViewItemLocator::SKlViewItemLocator(const SLayoutSize &itemHeight, const SLayoutSize &itemWidth,
                                       const SLayoutSize &divider)
    : m_itemHeight(itemHeight), m_itemWidth(itemWidth), m_divider(divider) {}

void SKlViewItemLocator::SetAdapter(ILvAdapter *pAdapter) { m_adapter = pAdapter; }

int SKlViewItemLocator::Count() const {
  ILvAdapter *adapter = m_adapter;
  return adapter != nullptr ? adapter->getCount() : 0;
}

int SKlViewItemLocator::GetTotalHeight() {
  const int count = Count();
  return count > 0 ? count * ItemPixels() - GetDividerSize() : 0;
}

int SKlViewItemLocator::GetTotalWidth() {
  const int count = Count();
  // No divider follows the last bar: 3 bars of 8 with divider 2 span 28.
  return count > 0 ? count * Pitch() - GetDividerSize() : 0;
}

int SKlViewItemLocator::Position2Item(int position) {
  if (!m_adapter) return -1;
  const int pitch = Pitch();
  if (pitch <= 0) return 0;
  // With pitch 10 and 3 bars, 29 gives bar 2, while 30 or more gives 3, one past the last bar.
  return std::clamp(position / pitch, 0, Count());
}

}  // namespace SOUI
