// The set-up every test of the REST layer against HTTP peers shares: curl
// initialised once per suite, one RSA key pair per process for the request
// envelope, and the HTTP settings pointed at the peers (cleared again after
// each test).
#pragma once

#include "Utils/Encoding.h"
#include "Utils/HttpSettings.h"

#include "peers/http/HttpPeer.h"
#include "peers/http/TestPki.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

// Base URLs ("http://127.0.0.1:<port>") of the services a test talks to.
struct ServiceUrls {
  std::string environment;
  std::string trade;
  std::string marketData;
  std::string management;
};

class HttpPeerTest : public testing::Test {
 public:
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_ALL); }
  static void TearDownTestSuite() { curl_global_cleanup(); }

  // Made on first use: a 2048-bit key takes a while.
  static const peers::RsaKeyPair &Keys() {
    static const peers::RsaKeyPair keys = peers::MakeRsaKeyPair();
    return keys;
  }

  // Options of a peer that opens envelopes sealed for `appId` with Keys().
  static peers::PeerOptions EnvelopeOptions(const std::string &appId) {
    peers::PeerOptions options;
    options.envelopePrivateKeyPem = Keys().privatePem;
    options.appId = appId;
    return options;
  }

  // Envelopes sealed for `appId` with `publicPem` (Keys() by default);
  // requests to the services at `urls` (the update query at the management
  // service's own path).
  static void UseServices(const ServiceUrls &urls, const std::string &appId,
                          const std::string &publicPem = Keys().publicPem) {
    SetEnvelopeAppId(appId);
    SetEnvelopePublicKey(publicPem);
    const std::wstring web = Utf8ToWide(urls.environment);
    const std::wstring trade = Utf8ToWide(urls.trade);
    SetWebAddressSource([web] { return web; });
    SetTradeUrlSource([trade] { return trade; });
    SetMarketDataAddress(Utf8ToWide(urls.marketData));
    SetManagementAddress(Utf8ToWide(urls.management + "/v1/software/get/update"));
    SetHttpTimeLimit(30000);
  }

 protected:
  void TearDown() override {
    SetWebAddressSource(nullptr);
    SetTradeUrlSource(nullptr);
  }
};
