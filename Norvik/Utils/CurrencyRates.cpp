/*
 * Keeps currency names with their rates in arrival order and serves them as conversion factors and
 * as radio buttons. A refill is one Clear and then an Add per currency. GetRate and RadioElements
 * walk that same list, and CreateRadios hands each XML element to the window in turn.
 */
#include "Utils/CurrencyRates.h"

#include "soui/SWindow.h"

#include "Utils/TextCompare.h"
#include "Utils/UserConfig.h"
#include "Utils/XmlText.h"

CCurrencyRates *CCurrencyRates::GetInstance() {
  static CCurrencyRates *rates = new CCurrencyRates();
  return rates;
}

void CCurrencyRates::Clear() {
  CSectionLock lock(&m_lock);
  m_rates.clear();
}

void CCurrencyRates::Add(const std::wstring &currency, double rate) {
  CSectionLock lock(&m_lock);
  // Duplicates are not filtered: a name added twice is stored twice, GetRate answers with the
  // earlier entry, and RadioElements emits a radio for both.
  m_rates.emplace_back(currency, rate);
}

double CCurrencyRates::GetRate(const wchar_t *currency) const {
  if (currency == nullptr || *currency == L'\0') return 1.0;
  for (const auto &[name, rate] : m_rates) {
    if (EqualsNoCase(name, currency)) return rate;
  }
  return 1.0;
}

std::vector<std::wstring> CCurrencyRates::RadioElements() const {
  std::wstring chosen = CUserConfig::GetInstance()->GetCurrency();
  std::vector<std::wstring> elements;
  for (const auto &[name, rate] : m_rates) {
    std::wstring escaped = XmlEscaped(name);
    std::wstring element = L"<radio name=\"" + escaped +
                           L"\" pos=\"10,[5\" skin=\"radio_blue\" focusSkin=\"radio_focus\" text=\"" + escaped + L"\"";
    if (EqualsNoCase(name, chosen)) element += L" checked=\"1\"";
    element += L"/>";
    elements.push_back(std::move(element));
  }
  return elements;
}

void CCurrencyRates::CreateRadios(SOUI::SWindow *window) const {
  if (window == nullptr) return;
  for (const std::wstring &element : RadioElements()) window->CreateChildren(element.c_str());
}
