// Reading the stop-profit/stop-loss query reply into the dialog's rows.
#pragma once

#include "Window/Adapter/ProAndLossMcAdapter.h"

#include <rapidjson/fwd.h>

#include <vector>

// The rows of a successful query reply (an object whose "code" is 0) for a
// position of `quantity` lots: every object in "data" (rules of every
// state), then, when they cover less than the position, a blank rule for
// the rest (record id 0, 'T', state 1). A "data" that is no array adds no
// rule. Numbers are read from "Id", "RealQty", "StopWin", "StopLoss",
// "FloatLoss", "CloseType" and "State", the text from "CreateAt" (UTF-8); a
// missing value, one of another JSON type or a whole number beyond the
// field's range reads as 0 or empty. Every row gets `tickSize`.
std::vector<CPLRow> ReadPLSettingsRows(const rapidjson::Value &reply, int quantity, double tickSize);
