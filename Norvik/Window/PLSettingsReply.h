// Reading the stop-profit/stop-loss query reply into the dialog's rows.
#pragma once

#include "Window/Adapter/ProAndLossMcAdapter.h"

#include <rapidjson/fwd.h>

#include <vector>

// The rows of a successful query reply (an object whose "code" is 0) for a
// position of `quantity` lots of which `closable` can be closed now (the
// rest is held by resting close orders): every object in "data" (rules of
// every state), then, when they cover less than the position, a blank rule
// for the rest but for no more than the closable lots (record id 0, 'T',
// state 1), since a rule may not cover more; none when nothing is closable. A "data" that is no array adds no
// rule. Numbers are read from "Id", "RealQty", "StopWin", "StopLoss",
// "FloatLoss", "CloseType" and "State", the text from "CreateAt" (UTF-8); a
// missing value, one of another JSON type or a whole number beyond the
// field's range reads as 0 or empty. Every row gets `tickSize`.
std::vector<CPLRow> ReadPLSettingsRows(const rapidjson::Value &reply, int quantity, int closable, double tickSize);
