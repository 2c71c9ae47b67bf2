// The stop-profit/stop-loss dialog's side of requests 35, 36 and 38: the
// price check a row must pass before it is sent, the entities built from a
// row and its position, and the information line logged for each.
#pragma once

#include "Utils/HttpEntity.h"
#include "Window/Adapter/PLPositionInfo.h"
#include "Window/Adapter/ProAndLossMcAdapter.h"

#include <cstdint>
#include <string>

// Why `row` may not be sent as it was typed, or empty when it may: a price
// text that was no number, or no whole number of the contract's `tick`s
// (TypedPriceRefusal, naming the column "止盈价格" or "止损价格").
std::wstring PLRowTypingError(const CPLRow &row, double tick);
// Why `row` of a position on `side` ('B' buy, else sell) may not be sent
// while the contract's last price is `lastPrice`, or null when it may. A
// price equal to the last price passes; a stop-loss price is checked only
// when the row has no floating loss, and a price of 0 means none.
const wchar_t *PLRowPriceError(const CPLRow &row, int side, double lastPrice);

// New entities carrying `token` and the position's key and side (the
// caller posts them, which hands them over). The change request sends the
// row's state inverted: State 0 for a rule switched on, 1 for one off.
CSPLHttpEntity *NewPLSetRequest(const CPLPositionInfo &position, const CPLRow &row, const wchar_t *token);
CUPLHttpEntity *NewPLChangeRequest(const CPLPositionInfo &position, const CPLRow &row, const wchar_t *token);
COPLHttpEntity *NewPLDeleteRequest(const CPLPositionInfo &position, int64_t recordId, const wchar_t *token);

// The line logged when the entity is posted: the operation, the account,
// the request's fields and its serial number. Never the token.
std::wstring DescribePLRequest(CSPLHttpEntity *e, const wchar_t *account);
std::wstring DescribePLRequest(CUPLHttpEntity *e, const wchar_t *account);
std::wstring DescribePLRequest(COPLHttpEntity *e, const wchar_t *account);
