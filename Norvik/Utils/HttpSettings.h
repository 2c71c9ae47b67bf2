// Settings of the REST services: where requests go, the envelope's
// application id and public key, the time limits and the trusted
// certificates.
//
// Set them at start-up, before the REST worker starts; tests point them at
// their local peers. Every getter returns a copy and may be called from any
// thread (one mutex guards the lot). The application id, the key and the
// addresses are never written to the log.
#pragma once

#include <functional>
#include <string>

// The application id that every envelope carries. Empty until set.
void SetEnvelopeAppId(const std::string &appId);
std::string GetEnvelopeAppId();

// The service's RSA public key: PEM text of a SubjectPublicKeyInfo block.
// Empty until set; envelopes made without a usable key carry an empty
// "EncryptedKey".
void SetEnvelopePublicKey(const std::string &pem);
std::string GetEnvelopePublicKey();

// Base address of the market-data service, for example
// "http://127.0.0.1:60001"; the builders append their paths to it.
void SetMarketDataAddress(const std::wstring &address);
std::wstring GetMarketDataAddress();

// The full address of the management service's update query, path included.
void SetManagementAddress(const std::wstring &address);
std::wstring GetManagementAddress();

// Where the trading back-end and the environment service are: the start-up
// configuration's "web.address", and the broker-information reply's
// "TradeUrl" and "TradePort" joined by ":" as the trade login stores them.
// The builders ask these sources on every call. Until a source is set the
// address is empty.
void SetWebAddressSource(std::function<std::wstring()> source);
void SetTradeUrlSource(std::function<std::wstring()> source);
std::wstring CurrentWebAddress();
std::wstring CurrentTradeUrl();

// Whole-call limit of a POST and of the captcha download, in milliseconds
// (30000 by default).
void SetHttpTimeLimit(long milliseconds);
long GetHttpTimeLimit();

// A PEM file of the certificate authorities that HTTPS peers are checked
// against. Empty (the default): libcurl's system store.
void SetHttpTrustFile(const std::string &path);
std::string GetHttpTrustFile();
