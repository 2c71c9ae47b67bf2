/*
 * Copies the terms of one draw order onto another, turns type and method codes into Chinese texts,
 * and holds the price test beside the sign shown for it, so a new direction code must be added to
 * both.
 */
#include "Utils/DrawOrderRecord.h"

CDrawOrderRecord &CDrawOrderRecord::operator=(const CDrawOrderRecord &other) {
  if (this == &other) return *this;
  m_contractKey = other.m_contractKey;
  m_hands = other.m_hands;
  m_type = other.m_type;
  m_method = other.m_method;
  m_price = other.m_price;
  m_direction = other.m_direction;
  return *this;
}

const wchar_t *DrawOrderTypeText(int32_t type) {
  switch (type) {
    case 1: return L"买开";
    case 2: return L"卖开";
    case 3: return L"买平";
    case 4: return L"卖平";
    default: return L"";
  }
}

const wchar_t *DrawOrderMethodText(int32_t method) {
  switch (method) {
    case 1: return L"画线价";
    case 2: return L"对手价";
    case 3: return L"超价";
    case 4: return L"市价";
    default: return L"";
  }
}

bool DrawOrderReached(const CDrawOrderRecord &record, double last) {
  // Equality counts as reached: at m_price 3500 a last of 3500 fires for direction 1 and for
  // direction 0.
  if (record.m_direction == 1) return last >= record.m_price;
  if (record.m_direction == 0) return last <= record.m_price;
  return false;
}

const wchar_t *DrawOrderComparisonText(int32_t direction) { return direction == 1 ? L">=" : L"<="; }
