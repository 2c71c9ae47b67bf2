// The follow manager: the process's follower connections (at most one per
// account id) and the follow switch. While the switch is on, every order,
// reverse and cancel of the main account, handed over as one
// CFollowOrderRecord, goes to each follower that is logged in at that
// moment; followers not logged in are passed over without a trace.
//
// UI thread only: the connections and the switch are used there and nowhere
// else (the connections' callbacks never touch them). The manager owns the
// connections; a pointer from AccountNodifyFind stays valid until that
// account is removed.
#pragma once

#include <cstdint>

#include "Utils/DBRecords.h"
#include "Window/MAccounts/AccountNodify.h"
#include "Window/MAccounts/FollowOrderRecord.h"

// The follow switch: off at start, not stored.
bool AccountNodifyGetFollow();
void AccountNodifySetFollow(bool on);

// Creates and connects the account's connection; nothing when one with the
// record's id exists.
void AccountNodifyAdd(CAccountRecord record);
// The connection of account `id`, or null.
CAccountNodify *AccountNodifyFind(int64_t id);
// Disconnects the account's connection and destroys it (no callback reaches
// it any more); nothing for an unknown id.
void AccountNodifyRemove(int64_t id);
// For a program that ends, before AccountNodifyRemoveAll: waits at most
// `timeoutMs` for the follow work every connection has put on its link to
// settle (CAccountNodify::WaitFollowWorkSettled), so that a cancel or a
// reverse begun is finished rather than cut off, then logs by account what
// is left as abandoned.
void AccountNodifyFinishFollowWork(int timeoutMs);
// Disconnects and destroys every connection. A program calls it before it
// ends, before the notify centre goes: once it returns no library thread of
// a connection runs, whereas a connection left to static destruction keeps
// its thread converting and dispatching packages while the statics that
// work uses are already being destroyed.
void AccountNodifyRemoveAll();

// The account's QueryPositions, QueryOrders or QueryTrades result; 0 for an
// unknown id.
int AccountNodifyQueryPositions(int64_t id);
int AccountNodifyQueryOrders(int64_t id);
int AccountNodifyQueryTrades(int64_t id);

// Copies an action of the main account to every logged-in follower while the
// switch is on. The cancel first writes the INFO line "收到撤单请求".
void AccountNodifyBroadcastOrder(CFollowOrderRecord record);
void AccountNodifyBroadcastReverse(CFollowOrderRecord record);
void AccountNodifyBroadcastCancel(const CFollowOrderRecord *record);
