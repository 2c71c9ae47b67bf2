/*
 * Carries each value the settings file holds from a local InstallSettings object to that value's
 * setter. The file is read as a whole first, so a failed read returns before any setter has run,
 * and a key the file leaves out causes no call at all.
 */
#include "InstallSettings.h"

#include "Utils/HttpSettings.h"
#include "Utils/SysUtils.h"
#include "Utils/UpdateService.h"
#include "Window/MAccounts/CtpAuthCode.h"

#include <wininet.h>

bool ApplyInstallSettings(const std::wstring &path, std::string *error) {
  InstallSettings settings;
  if (!ReadInstallSettings(path, &settings, error)) return false;
  if (settings.envelopeAppId) SetEnvelopeAppId(*settings.envelopeAppId);
  if (settings.envelopePublicKey) SetEnvelopePublicKey(*settings.envelopePublicKey);
  if (settings.marketDataAddress) SetMarketDataAddress(*settings.marketDataAddress);
  if (settings.managementAddress) SetManagementAddress(*settings.managementAddress);
  if (settings.updateServiceAddress) SetUpdateServiceAddress(*settings.updateServiceAddress);
  if (settings.httpTimeLimitMs) SetHttpTimeLimit(*settings.httpTimeLimitMs);
  // The REST client's, and the update check's and download's.
  if (settings.httpTrustFile) {
    SetHttpTrustFile(*settings.httpTrustFile);
    // The REST client and the wininet layer are given the trust file separately, so one key feeds
    // both.
    wininet::SetTrustFile(*settings.httpTrustFile);
  }
  if (settings.lookupHost) SetLookupHost(*settings.lookupHost);
  if (settings.systemCodePage) SetSystemCodePage(*settings.systemCodePage);
  if (settings.ctpAuthCode) SetCtpAuthCode(*settings.ctpAuthCode);
  return true;
}
