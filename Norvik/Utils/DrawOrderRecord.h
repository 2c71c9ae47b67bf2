// CDrawOrderRecord: one draw order, a price line on a chart that sends an
// order when the last price crosses it. Rows of DRAW_ORDER are read into and
// written from it (DBManager.h); the draw-order manager keeps the account's
// draw orders in memory as such records.
#pragma once

#include <cstdint>
#include <string>

class CDrawOrderRecord {
 public:
  // An empty draw order: id 0, empty key, hands, type, method and price 0,
  // direction 1 (fires at or above the price), not triggered.
  CDrawOrderRecord() = default;
  CDrawOrderRecord(const CDrawOrderRecord &) = default;
  // Takes the order's terms (key, hands, type, method, price, direction) from
  // `other`; this record keeps its own id and triggered flag, so an edited
  // copy can be assigned back onto the stored order.
  CDrawOrderRecord &operator=(const CDrawOrderRecord &other);
  ~CDrawOrderRecord() = default;

  int64_t m_id = 0;
  std::wstring m_contractKey;  // "%s.%c.%s.%s": exchange, type, commodity, contract
  int32_t m_hands = 0;
  int32_t m_type = 0;    // 1 buy to open, 2 sell to open, 3 buy to close, 4 sell to close
  int32_t m_method = 0;  // 1 line price, 2 counter price, 3 over price, 4 market
  double m_price = 0;
  int32_t m_direction = 1;  // 1 fires when last >= price, 0 when last <= price
  uint8_t m_triggered = 0;  // set in memory once the order has been sent; never stored
};

// The texts of an order type ("买开", "卖开", "买平", "卖平") and of a price
// method ("画线价", "对手价", "超价", "市价"); empty for a code outside 1 to 4.
const wchar_t *DrawOrderTypeText(int32_t type);
const wchar_t *DrawOrderMethodText(int32_t method);

// The one comparison of a draw order and its one text, so that what fires
// and what the user is shown agree: a last price has reached the line at or
// above it for direction 1, at or below it for direction 0, never for another
// direction; the text is ">=" for direction 1 and "<=" otherwise.
bool DrawOrderReached(const CDrawOrderRecord &record, double last);
const wchar_t *DrawOrderComparisonText(int32_t direction);
