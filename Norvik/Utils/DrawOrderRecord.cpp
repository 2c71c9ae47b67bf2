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
