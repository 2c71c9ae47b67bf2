/*
 * Holds the REST settings in one process-wide object behind one mutex. Setters pass through Store
 * and value getters through Load, which copy under the lock, so callers never hold a reference
 * into the shared object. The two addresses that come from callbacks go through Ask, which fetches
 * the callback with Load and then runs it.
 */
#include "Utils/HttpSettings.h"

#include <mutex>

namespace {

constexpr long kDefaultTimeLimitMs = 30000;

struct HttpSettings {
  std::mutex mutex;
  std::string appId;
  std::string publicKey;
  // The operator's hosts for the two built-in services; a deployment points
  // them at its own servers.
  std::wstring marketDataAddress = L"http://127.0.0.1:60001";
  std::wstring managementAddress = L"http://127.0.0.1:20190/v1/software/get/update";
  std::function<std::wstring()> webAddress;
  std::function<std::wstring()> tradeUrl;
  long timeLimitMs = kDefaultTimeLimitMs;
  std::string trustFile;
};

HttpSettings &Settings() {
  // Created on the first call, so it is ready even for a caller that runs during static
  // initialisation.
  static HttpSettings settings;
  return settings;
}

// Both arguments must deduce the same T, so a value has to have its member's exact type.
template <typename T>
void Store(T HttpSettings::*member, T value) {
  HttpSettings &s = Settings();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.*member = std::move(value);
}

template <typename T>
T Load(T HttpSettings::*member) {
  HttpSettings &s = Settings();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The result is copied while the lock is still held; the guard unlocks only afterwards.
  return s.*member;
}

std::wstring Ask(std::function<std::wstring()> HttpSettings::*member) {
  // The copy lets the source run with the mutex free, so it may call these getters or setters
  // itself without deadlock.
  std::function<std::wstring()> source = Load(member);
  return source ? source() : std::wstring();
}

}  // namespace

void SetEnvelopeAppId(const std::string &appId) { Store(&HttpSettings::appId, appId); }
std::string GetEnvelopeAppId() { return Load(&HttpSettings::appId); }
void SetEnvelopePublicKey(const std::string &pem) { Store(&HttpSettings::publicKey, pem); }
std::string GetEnvelopePublicKey() { return Load(&HttpSettings::publicKey); }
void SetMarketDataAddress(const std::wstring &address) { Store(&HttpSettings::marketDataAddress, address); }
std::wstring GetMarketDataAddress() { return Load(&HttpSettings::marketDataAddress); }
void SetManagementAddress(const std::wstring &address) { Store(&HttpSettings::managementAddress, address); }
std::wstring GetManagementAddress() { return Load(&HttpSettings::managementAddress); }
void SetWebAddressSource(std::function<std::wstring()> source) { Store(&HttpSettings::webAddress, std::move(source)); }
void SetTradeUrlSource(std::function<std::wstring()> source) { Store(&HttpSettings::tradeUrl, std::move(source)); }
std::wstring CurrentWebAddress() { return Ask(&HttpSettings::webAddress); }
std::wstring CurrentTradeUrl() { return Ask(&HttpSettings::tradeUrl); }
void SetHttpTimeLimit(long milliseconds) { Store(&HttpSettings::timeLimitMs, milliseconds); }
long GetHttpTimeLimit() { return Load(&HttpSettings::timeLimitMs); }
void SetHttpTrustFile(const std::string &path) { Store(&HttpSettings::trustFile, path); }
std::string GetHttpTrustFile() { return Load(&HttpSettings::trustFile); }
