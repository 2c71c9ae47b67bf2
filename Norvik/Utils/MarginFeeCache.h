// The initial margin and fee of each commodity as the trading back-end last
// reported them, kept so that the order boards can show them for the selected
// contract without asking again.
//
// UI thread only: the margin reply handler fills it, the order boards read it.
// The cache takes no lock.
#pragma once

#include <string>
#include <vector>

// One commodity's entry. A new entry has empty texts, type 0 and both amounts 0.
struct CMarginFeeItem {
  std::wstring key;   // exchange code
  int type = 0;       // commodity type (a character code)
  std::wstring code;  // commodity code
  double margin = 0;  // initial margin, as the back-end reports it
  double fee = 0;     // fee, as the back-end reports it
};

class CMarginFeeCache {
 public:
  // The process-wide cache, created empty on first use and never destroyed.
  static CMarginFeeCache *GetInstance();

  // A copy of the first entry whose exchange and commodity codes equal `key`
  // and `code` ignoring letter case and whose type equals `type`; a new
  // (empty) entry when none matches.
  CMarginFeeItem Find(const std::wstring &key, int type, const std::wstring &code) const;

  // Stores the back-end's figures for one commodity. An entry of the same
  // exchange (letter case ignored), type and commodity code (letter case
  // counts) takes the new margin and fee; otherwise `item` is appended. Equal
  // commodity codes of two exchanges are two entries.
  void Upsert(CMarginFeeItem item);

 private:
  CMarginFeeCache() = default;

  std::vector<CMarginFeeItem> m_items;  // in insertion order
};
