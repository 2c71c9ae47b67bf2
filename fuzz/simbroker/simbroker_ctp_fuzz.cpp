// The broker's CTP-protocol front with any bytes on a connection: the first
// byte's low bit says whether the connection authenticates and logs in
// (sim001) first, so that orders and queries are reached too; the rest is
// what the connection sends. The front must not crash, whatever the
// packages' headers and protobuf bodies hold.
#include <cstdint>
#include <string>

#include "CtpFront.h"
#include "ThostFtdcUserApiProto.pb.h"
#include "peers/CtpFrontPeer.h"

namespace {

struct Front {
  Front() : market(7, clock.Now()), backEnd(market, clock), ctp(0, backEnd, market, "888") {}
  simbroker::SimClock clock{600, simbroker::ClockStart(7)};
  simbroker::Market market;
  simbroker::TradingBackEnd backEnd;
  simbroker::CtpFront ctp;
};

std::string LoginPackages() {
  echoStruct::CThostFtdcReqAuthenticateField authenticate;
  authenticate.set_brokerid("888");
  echoStruct::CThostFtdcReqUserLoginField login;
  login.set_brokerid("888");
  login.set_userid("sim001");
  login.set_password("123456");
  return peers::CtpFrontPeer::Encode(kCtpReqAuthenticate, 1, authenticate) +
         peers::CtpFrontPeer::Encode(kCtpReqUserLogin, 2, login);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Front *front = new Front();
  static const std::string kLogin = LoginPackages();
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);
  front->ctp.Inject((data[0] % 2 == 1 ? kLogin : std::string()) + bytes);
  return 0;
}
