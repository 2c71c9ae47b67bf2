// What the follow benchmarks share: a follower's front that accepts the
// sign-in and counts, over all such fronts of the process, the orders that
// arrive; and the percentile of the measured times.
#pragma once

#include <algorithm>
#include <atomic>
#include <vector>

#include "ThostFtdcUserApiProto.pb.h"
#include "peers/CtpFrontPeer.h"

class CountingFront {
 public:
  using CtpFrontPeer = peers::CtpFrontPeer;

  CountingFront() {
    m_peer.SetPackageHandler([](CtpFrontPeer &peer, const CtpFrontPeer::Received &p) {
      if (p.header.command == kCtpReqAuthenticate) {
        peer.SendFromHandler(p, CtpFrontPeer::Encode(kCtpRspAuthenticate, 0,
                                                     echoStruct::CThostFtdcRspAuthenticateField()));
      } else if (p.header.command == kCtpReqUserLogin) {
        peer.SendFromHandler(p, CtpFrontPeer::Encode(kCtpRspUserLogin, 0, echoStruct::CThostFtdcRspUserLoginField()));
      } else if (p.header.command == kCtpReqOrderInsert) {
        g_arrived.fetch_add(1, std::memory_order_release);
      }
    });
  }
  uint16_t Port() const { return m_peer.Port(); }

  // Orders arrived at any front of the process.
  static inline std::atomic<long> g_arrived{0};

 private:
  CtpFrontPeer m_peer;
};

inline double Percentile(std::vector<double> values, size_t percent) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * percent / 100)];
}
