// The exchange rates of the trade login reply, by currency name, in the order
// the reply gave them.
//
// Threads: Clear and Add take the lock; GetRate, RadioElements and
// CreateRadios read without it and must run on the thread that calls Clear
// and Add (the UI thread).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Utils/CriticalSectionEx.h"

namespace SOUI {
class SWindow;
}

class CCurrencyRates {
 public:
  // The process-wide list, created empty on first use and never destroyed.
  static CCurrencyRates *GetInstance();

  void Clear();
  void Add(const std::wstring &currency, double rate);

  // The rate of the first currency whose name equals `currency` ignoring
  // letter case; 1.0 for a null or empty name and for an unknown one, so
  // amounts are shown unconverted.
  double GetRate(const wchar_t *currency) const;

  // The XML element of the currency dialog's radio button for each currency,
  // in order; the one of the per-user display currency (letter case ignored)
  // is checked. Names are escaped for the attribute values.
  std::vector<std::wstring> RadioElements() const;

  // Builds the currency dialog's radio buttons: one child of `window` per
  // currency, in order, from RadioElements(), each placed 5 pixels below the
  // one before. The window owns them. Nothing is created without rates or
  // without a window. The kit must know the "radio" element.
  void CreateRadios(SOUI::SWindow *window) const;

 private:
  CCurrencyRates() : m_lock(2000) {}

  std::vector<std::pair<std::wstring, double>> m_rates;
  CCriticalSectionEx m_lock;
};
