// The rows a follower connection builds from its query answers (see
// Common/FollowEvents.h): texts from the system code page to wide text,
// codes as ints, and the facts of the instrument's product where the
// account's product list has them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/FollowEvents.h"
#include "ThostFtdcUserApiStruct.h"

// The product of `instrumentId`: the first instrument of that id gives the
// product id, the first product of that id is the answer; null when either
// list lacks it.
const CThostFtdcProductField *FindProductOf(const char *instrumentId,
                                            const std::vector<CThostFtdcInstrumentField> &instruments,
                                            const std::vector<CThostFtdcProductField> &products);

// `product` may be null: the price tick is then 0, and so is the average
// open price, which is also 0 when Position or VolumeMultiple is 0.
CMPositionRow MakePositionRow(const CThostFtdcInvestorPositionField &position, const CThostFtdcProductField *product);
CMOrderRow MakeOrderRow(const CThostFtdcOrderField &order, const CThostFtdcProductField *product);
CMTradeRow MakeTradeRow(const CThostFtdcTradeField &trade, const CThostFtdcProductField *product);

// Seconds since 1970 of the local time given by a date read as
// "%04d%02d%02d" and a time read as "%d:%d:%d"; 0 unless both read whole
// and form a valid time (year 1970 to 3000, month 1 to 12, a day of that
// month, hour 0 to 23, minute and second 0 to 59).
int64_t FollowLocalTime(const char *date, const char *time);
