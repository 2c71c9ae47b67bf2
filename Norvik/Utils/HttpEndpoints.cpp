// Builders of the environment service, the market-data service and the
// management service.
//
//   builder                  path                                   body keys in order: kind
//   RequestQuoteAddr         /v1/software/qry/quoteaddr             PlatAttr: int
//   RequestBrokerInfo        /v1/environmental/get/brokerinfo       BrokerId: string
//   RequestBrokerInfoV1      /v1/environmental/get/brokerinfo/v1    BrokerId: string, EnvironmentalType: int,
//                                                                   PlatAttr: int
//   RequestAllExchange       /v1/user/all/exchange                  (envelope of the empty text)
//   RequestExchangeContract  /v1/user/exchange/contract             ExchangeCode: string
//   RequestKlineTime         /v1/kline/time                         Key: string
//   RequestKlineData         /v1/kline/data                         Key: string, KType, UnixTime, Count: int
//   RequestKlineCustom       /v1/kline/custom                       Key: string, Period, UnixTime, Count,
//                                                                   Flag: int
//   RequestUpdateTime        /v1/user/updatetime                    (envelope of the empty text) + token
//   RequestSoftwareUpdate    (full management address)              Platform: int
#include "Utils/HttpEndpoints.h"

#include "Utils/HttpBody.h"
#include "Utils/HttpEnvelope.h"
#include "Utils/HttpSettings.h"
#include "Utils/HttpTransport.h"
#include "Utils/WideNumber.h"

namespace {

// Sends the body as bare JSON with an empty header argument, whereas PostToMarketData wraps it in
// an envelope first. Address and path are joined as they stand, so each path brings its own
// leading slash.
std::string PostToEnvironment(const char *path, const std::string &body) {
  return CurlPost(WideToUtf8(CurrentWebAddress()) + path, std::string(), body);
}

// Asks for the address at every call and keeps no copy here. Builders that need no token pass an
// empty header.
std::string PostToMarketData(const char *path, const std::string &header, const std::string &body) {
  return PostEnveloped(GetMarketDataAddress(), path, header, body);
}

}  // namespace

// Nothing is put between the colon and the token: L"abc" becomes "Authorization:abc". The caller
// passes the bare token, without the header name.
std::string AuthorizationLine(const std::wstring &token) { return WideToUtf8(L"Authorization:" + token); }

std::string PostEnveloped(const std::wstring &baseAddress, const char *path, const std::string &header,
                          const std::string &body) {
  // The envelope is built with the same path that is appended to the address below, so a builder
  // names its path once and the two cannot differ.
  const std::string envelope = WrapRequestEnvelope(body, path);
  return CurlPost(WideToUtf8(baseAddress) + path, header, envelope);
}

std::string RequestQuoteAddr(int platAttr) {
  // Each HttpBody call returns the same temporary, which lives until the end of the full
  // expression. Text() closes the outer object, so it must come last and be called once; a
  // platAttr of 2 gives {"PlatAttr":2}.
  return PostToEnvironment("/v1/software/qry/quoteaddr", HttpBody().Int("PlatAttr", platAttr).Text());
}

std::string RequestBrokerInfo(const std::wstring &brokerId) {
  // The id is written as a JSON string even when it consists of digits, so leading zeros survive:
  // L"0012" goes out as "0012".
  return PostToEnvironment("/v1/environmental/get/brokerinfo", HttpBody().String("BrokerId", brokerId).Text());
}

// The two codes arrive as int and are written unchanged, unlike the kline builders, which take
// their numbers as text.
std::string RequestBrokerInfoV1(const std::wstring &brokerId, int environmentalType, int platAttr) {
  return PostToEnvironment("/v1/environmental/get/brokerinfo/v1", HttpBody()
                                                                       .String("BrokerId", brokerId)
                                                                       .Int("EnvironmentalType", environmentalType)
                                                                       .Int("PlatAttr", platAttr)
                                                                       .Text());
}

// The first empty string is the header and the second the body. The body still passes through
// WrapRequestEnvelope, so what is wrapped is an empty text and not an empty JSON object.
std::string RequestAllExchange() { return PostToMarketData("/v1/user/all/exchange", std::string(), std::string()); }

std::string RequestExchangeContract(const std::wstring &exchangeCode) {
  return PostToMarketData("/v1/user/exchange/contract", std::string(),
                          HttpBody().String("ExchangeCode", exchangeCode).Text());
}

std::string RequestKlineTime(const std::wstring &key) {
  return PostToMarketData("/v1/kline/time", std::string(), HttpBody().String("Key", key).Text());
}

// The numeric arguments arrive as wide text and become JSON numbers through WideToInt, while the
// key stays a string. The time is written with Int, so it has to fit an int: seconds up to
// 2147483647 do, a present-day time in milliseconds would not.
std::string RequestKlineData(const std::wstring &key, const std::wstring &kType, const std::wstring &unixTime,
                             const std::wstring &count) {
  return PostToMarketData("/v1/kline/data", std::string(), HttpBody()
                                                               .String("Key", key)
                                                               .Int("KType", WideToInt(kType.c_str()))
                                                               .Int("UnixTime", WideToInt(unixTime.c_str()))
                                                               .Int("Count", WideToInt(count.c_str()))
                                                               .Text());
}

// Follows RequestKlineData with Period in place of KType and Flag added at the end; the same int
// range applies to its time. All four texts after the key are adjacent parameters of one type, so
// the compiler does not notice swapped arguments.
std::string RequestKlineCustom(const std::wstring &key, const std::wstring &period, const std::wstring &unixTime,
                               const std::wstring &count, const std::wstring &flag) {
  return PostToMarketData("/v1/kline/custom", std::string(), HttpBody()
                                                                 .String("Key", key)
                                                                 .Int("Period", WideToInt(period.c_str()))
                                                                 .Int("UnixTime", WideToInt(unixTime.c_str()))
                                                                 .Int("Count", WideToInt(count.c_str()))
                                                                 .Int("Flag", WideToInt(flag.c_str()))
                                                                 .Text());
}

// The one builder here that sends a token. The token travels in the header alone, and the
// enveloped body is the empty text.
std::string RequestUpdateTime(const std::wstring &token) {
  return PostToMarketData("/v1/user/updatetime", AuthorizationLine(token), std::string());
}

// Calls CurlPost directly because the management address is already complete: no path is appended
// and no envelope is made. The body is bare JSON, and the header argument states its content type.
std::string RequestSoftwareUpdate(const std::wstring &platform) {
  return CurlPost(WideToUtf8(GetManagementAddress()), "Content-Type:application/json;charset=UTF-8",
                  HttpBody().Int("Platform", WideToInt(platform.c_str())).Text());
}
