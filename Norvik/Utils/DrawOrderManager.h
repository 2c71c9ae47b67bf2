// DrawOrderManager: the logged-in account's draw orders in memory, the
// trigger that turns a reached line into an order, and the chart overlays
// that show the lines.
//
// On every quote tick OnQuote tests the armed draw orders of the ticking
// contract. One that fires is marked triggered and sent to the trading
// back-end as request 13 (DrawOrderNew); the reply comes back to the window
// given to SetTarget with the draw-order id in its second text slot. The
// manager never writes the database: callers store, change or delete the
// DRAW_ORDER row first and then tell the manager.
//
// A record fires when its contract key is the tick's, it is not triggered,
// its type and method are 1 to 4, and the last price L has reached its line:
// direction 1 fires when L >= price, direction 0 when L <= price. A tick
// without a trade yet (L 0 or below) tests nothing. A counter-price or
// over-price draw order is skipped for a tick whose bid or ask side (the one
// it prices from) is empty, and stays armed. A record whose order the back
// end would refuse, its price between two ticks or its hands outside the
// palette's range (rows stored by older builds), is not sent: it is marked
// triggered and handed back to the caller, which removes it and tells the
// trader, as after a refused order.
//
// Threads: UI thread only, like the quote handler that calls OnQuote, the
// database and the overlays; nothing is locked. The entities are created
// here, on the UI thread, and belong to the REST service once posted.
#pragma once

#include "Common/quote.pb.h"
#include "Utils/DrawOrderRecord.h"

#include <windows.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

// A view that shows draw-order lines (the chart overlay); reloads them when
// told that draw orders changed.
class CDrawOrderNotify {
 public:
  virtual ~CDrawOrderNotify() = default;
  virtual void OnDrawOrdersChanged() = 0;
};

// A reached draw order that was not sent, and why, in the trader's words.
struct DrawOrderRefusal {
  int64_t id = 0;
  std::wstring message;
};

class DrawOrderManager {
 public:
  // The process-wide manager, created empty on first use and never destroyed.
  static DrawOrderManager *GetInstance();

  DrawOrderManager(const DrawOrderManager &) = delete;
  DrawOrderManager &operator=(const DrawOrderManager &) = delete;

  // The window that receives the replies of fired draw orders; without one
  // the orders are still sent and their replies discarded.
  void SetTarget(HWND target);
  HWND GetTarget() const { return m_target; }

  // Appends a copy of `record` (stored already, so with its row id).
  void AddOrder(const CDrawOrderRecord &record);
  // Assigns `record` to the first record of its id, which keeps its id and
  // triggered flag; nothing when no record has that id. A moved or edited
  // line that fired stays fired: its order may have reached the back-end
  // although no reply came, and arming it again could send it twice.
  void UpdateOrder(const CDrawOrderRecord &record);
  // Erases the first record of `id`; nothing when none has it.
  void RemoveOrder(int64_t id);
  // Erases every record of the contract key.
  void RemoveOrdersOfContract(const std::wstring &contractKey);
  // Empties the record list; the listeners stay.
  void Clear();
  // Replaces the record list with the logged-in account's DRAW_ORDER rows
  // (CUserInfo's full user id), in row order, all armed.
  void ReloadFromDb();
  // The records in the order they were added.
  const std::list<CDrawOrderRecord> &GetOrders() const { return m_orders; }

  // Registers `listener` under `key` (a contract key), first removing it
  // from wherever it was: a listener is registered once, under its last key.
  // The manager does not own it; a listener is removed with RemoveListener
  // before it is destroyed.
  void AddListener(const std::wstring &key, CDrawOrderNotify *listener);
  // Removes `listener` from every key; nothing when it is not registered.
  void RemoveListener(CDrawOrderNotify *listener);
  // Calls every listener once: keys in ascending text order, registration
  // order within a key. A listener may add or remove listeners, itself
  // included, inside its call: the walk goes over a copy and skips those
  // removed meanwhile; those added meanwhile are called next time.
  void NotifyAll();

  // The trigger, for every quote tick of any contract (see above); the
  // refused records, in list order.
  std::vector<DrawOrderRefusal> OnQuote(const quote::StkDataRq &quote);

 private:
  DrawOrderManager() = default;
  ~DrawOrderManager() = default;

  // The first record of `id`, or null.
  CDrawOrderRecord *Find(int64_t id);
  bool IsListening(const CDrawOrderNotify *listener) const;

  HWND m_target = nullptr;
  // A list, not a vector: assignment keeps a record's id, so records must
  // never be moved over one another.
  std::list<CDrawOrderRecord> m_orders;
  std::map<std::wstring, std::vector<CDrawOrderNotify *>> m_listeners;
  // Counts every removal of a listener, so that NotifyAll notices one made
  // during its walk.
  uint64_t m_removals = 0;
};
