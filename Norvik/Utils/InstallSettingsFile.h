// The installation settings file: what differs between one installation and
// the next (where the market-data, management and update services are, the
// REST envelope's application id and public key, the REST time limit and
// trusted authorities, the address-lookup host, the system code page and the
// follower accounts' CTP authentication code), one JSON file beside the
// program, "Installation.json":
//
//   {"EnvelopeAppId": "...", "EnvelopePublicKey": "-----BEGIN PUBLIC KEY-----...",
//    "MarketDataAddress": "http://127.0.0.1:60001",
//    "ManagementAddress": "http://127.0.0.1:20190/v1/software/get/update",
//    "UpdateServiceAddress": "http://127.0.0.1:8002",
//    "HttpTimeLimitMs": 30000, "HttpTrustFile": "/etc/ssl/certs/ca-certificates.crt",
//    "LookupHost": "localhost", "SystemCodePage": 936, "CtpAuthCode": "7A3F9C21D84B6E05"}
//
// Every key is optional; a key that is left out, like a missing file, keeps
// the setting's default. The file is UTF-8. Nothing of it is logged. Norvik
// applies every key (InstallSettings.h); Pellar, whose file has the same
// form, the code page and the authentication code.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

inline constexpr wchar_t kInstallSettingsFile[] = L"Installation.json";

// The keys a file held; empty for those it left out.
struct InstallSettings {
  std::optional<std::string> envelopeAppId;
  std::optional<std::string> envelopePublicKey;
  std::optional<std::wstring> marketDataAddress;
  std::optional<std::wstring> managementAddress;
  std::optional<std::wstring> updateServiceAddress;
  std::optional<long> httpTimeLimitMs;
  std::optional<std::string> httpTrustFile;
  std::optional<std::string> lookupHost;
  std::optional<UINT> systemCodePage;
  std::optional<std::string> ctpAuthCode;
};

// Reads the settings file at `path` into `settings` (left empty when the
// file does not exist). False, with `settings` untouched and `error` naming
// the fault in the programs' language, Chinese, as UTF-8 (never a value),
// when it cannot be read, is not a JSON object,
// names a key not listed above or gives a key a value of the wrong kind
// (texts are strings; the time limit and the code page positive integers;
// the authentication code 16 upper-case hexadecimal characters).
bool ReadInstallSettings(const std::wstring &path, InstallSettings *settings, std::string *error);
