// What the main window makes of one order push: the order-result tip, the
// row of the order lists, and whether the order can still be cancelled.
// Pure functions of the push.
#pragma once

#include "Utils/PushRecords.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/ContOperate/OrderTip.h"

// The tip: the state's text and final flag (1 for a full fill, a full
// cancel and an unknown state), the error text when ErrorCode is not 0 (cut
// to 47 characters and "..."), "hh:mm:ss" of CreateTime, side, effect and
// quantity ("买开5手"), commodity and contract number, and the price ("市价"
// for a market order, else the shortest "%g").
COrderTip OrderTipOf(const OrderPush &push);

// The order lists' row: the push's fields of the same meaning.
COrderRow OrderRowOf(const OrderPush &push);

// Whether an order in `state` belongs in the cancellable orders: accepted,
// partly filled, reported, waiting at the exchange or queued.
bool IsCancellableState(int state);
