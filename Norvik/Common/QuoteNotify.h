// CQuoteNotify: the mix-in through which a view follows one contract's live
// data. A view tells it which contract to follow (and, for K-lines, which
// period) and overrides the notifications it wants; the base registers the
// view in the contract's observer list and asks the quote session to
// subscribe, and undoes both when the view changes contract, stops following
// or is destroyed. Quotes, K-lines and fills are three independent
// registrations, each following at most one contract.
//
// Threads: UI thread only. The contracts belong to the market tree, which
// outlives every view. The quote session (CQuoteTCPApi) must exist while a
// view registers or unregisters.
//
// An observer's notification may change its own registrations or another
// view's, also on the contract that is notifying it: the contract walks a
// copy of its list and skips views that have left meanwhile.
#pragma once

#include <cstdint>

#include "Common/quote.pb.h"
#include "Utils/MarketInfo.h"

class CContract;

class CQuoteNotify {
 public:
  CQuoteNotify() = default;
  CQuoteNotify(const CQuoteNotify &) = delete;
  CQuoteNotify &operator=(const CQuoteNotify &) = delete;

  // Follows the contract's quotes: leaves the current one (unregister, then
  // unsubscribe), registers (which calls OnQuote at once with the contract's
  // snapshot as both arguments) and subscribes. With null or the current
  // contract nothing changes; the current snapshot is shown again through
  // OnQuote when it holds data.
  virtual void SetQuoteContract(CContract *contract);
  virtual void ClearQuoteContract();
  // Follows the contract's K-lines of one period. Null or the current
  // contract changes nothing, whatever the period: to change period, clear
  // first.
  virtual void SetKlineContract(CContract *contract, int32_t period);
  virtual void ClearKlineContract();
  // Follows the contract's tick-by-tick fills. Null or the current contract
  // changes nothing.
  virtual void SetDetailContract(CContract *contract);
  virtual void ClearDetailContract();

  // Notifications from the contract, on the UI thread; they do nothing here.
  // `quote` is the new snapshot, `previous` the one before it.
  virtual void OnQuote(const quote::StkDataRq &quote, const quote::StkDataRq &previous);
  virtual void OnKline(const KlinePush &kline);
  virtual void OnDetail(const quote::QuoteFilledData &detail);

 protected:
  // Clears the three registrations (with the base's own operations, the
  // derived view being gone). Never destroyed through a base pointer.
  ~CQuoteNotify();

  CContract *m_pQuoteContract = nullptr;
  CContract *m_pKlineContract = nullptr;
  int32_t m_nKlinePeriod = 0;  // meaningful only while m_pKlineContract is set
  CContract *m_pDetailContract = nullptr;
};
