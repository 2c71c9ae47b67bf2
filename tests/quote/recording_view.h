// A view that records what its contracts tell it.
#pragma once

#include <functional>
#include <vector>

#include "Common/QuoteNotify.h"

struct QuoteCall {
  double last;      // QLastPrice of the new quote
  double previous;  // QLastPrice of the previous one
  bool empty;       // the new quote holds no data
};

class RecordingView : public CQuoteNotify {
 public:
  void OnQuote(const quote::StkDataRq &q, const quote::StkDataRq &previous) override {
    quotes.push_back({q.qlastprice(), previous.qlastprice(), q.ByteSizeLong() == 0});
    if (onQuote) onQuote();
  }
  void OnKline(const KlinePush &bar) override { klines.push_back(bar); }
  void OnDetail(const quote::QuoteFilledData &fill) override { details.push_back(fill); }

  CContract *QuoteContract() const { return m_pQuoteContract; }
  CContract *KlineContract() const { return m_pKlineContract; }
  CContract *DetailContract() const { return m_pDetailContract; }

  std::vector<QuoteCall> quotes;
  std::vector<KlinePush> klines;
  std::vector<quote::QuoteFilledData> details;
  std::function<void()> onQuote;  // runs inside OnQuote
};

inline quote::StkDataRq Quote(double last) {
  quote::StkDataRq q;
  q.set_qlastprice(last);
  return q;
}
