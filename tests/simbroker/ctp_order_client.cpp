// A CTP program as an integrator writes one from the published interface,
// built on ZELTradeApi's public headers alone: it subscribes its private
// topic before Init, signs in, places one market order and waits until its
// order pushes report it all traded and its trade push has come.
//
//   ctp_order_client <front "tcp://host:port"> <account> <password> <instrument>
//
// Prints each push it hears; exits 0 once the order is all traded and its
// trade heard, 1 on a refused request, 2 on bad arguments and 3 when 20
// seconds pass first.
#include <ThostFtdcTraderApi.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

constexpr char kOrderRef[] = "1";

template <size_t N>
void SetText(char (&member)[N], const char *text) {
  std::snprintf(member, N, "%s", text);
}

class Client : public CThostFtdcTraderSpi {
 public:
  Client(CThostFtdcTraderApi *api, const char *account, const char *password, const char *instrument)
      : m_api(api), m_account(account), m_password(password), m_instrument(instrument) {}

  // 0, 1 or 3 as the program's exit status.
  int Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_done.wait_for(lock, std::chrono::seconds(20), [this] { return m_result >= 0; })) return 3;
    return m_result;
  }

  void OnFrontConnected() override {
    CThostFtdcReqAuthenticateField request{};
    SetText(request.BrokerID, "8888");
    SetText(request.UserID, m_account.c_str());
    SetText(request.UserProductInfo, "ctp_order_client");
    m_api->ReqAuthenticate(&request, 1);
  }
  void OnRspAuthenticate(CThostFtdcRspAuthenticateField *, CThostFtdcRspInfoField *info, int, bool) override {
    if (Refused("authentication", info)) return;
    CThostFtdcReqUserLoginField request{};
    SetText(request.BrokerID, "8888");
    SetText(request.UserID, m_account.c_str());
    SetText(request.Password, m_password.c_str());
    m_api->ReqUserLogin(&request, 2);
  }
  void OnRspUserLogin(CThostFtdcRspUserLoginField *, CThostFtdcRspInfoField *info, int, bool) override {
    if (Refused("login", info)) return;
    CThostFtdcInputOrderField order{};
    SetText(order.BrokerID, "8888");
    SetText(order.InvestorID, m_account.c_str());
    SetText(order.UserID, m_account.c_str());
    SetText(order.InstrumentID, m_instrument.c_str());
    SetText(order.OrderRef, kOrderRef);
    order.OrderPriceType = '1';  // any price: a market order
    order.Direction = '0';  // buy
    order.CombOffsetFlag[0] = '0';  // open
    order.CombHedgeFlag[0] = '1';  // speculation
    order.VolumeTotalOriginal = 1;
    order.TimeCondition = '1';  // immediate or cancel
    order.VolumeCondition = '1';  // any volume
    order.MinVolume = 1;
    order.ContingentCondition = '1';  // at once
    order.ForceCloseReason = '0';
    if (m_api->ReqOrderInsert(&order, 3) != 0) Finish(1);
  }
  void OnRspOrderInsert(CThostFtdcInputOrderField *, CThostFtdcRspInfoField *info, int, bool) override {
    Refused("order", info);
  }
  void OnRtnOrder(CThostFtdcOrderField *order) override {
    std::printf("order %s ref %s status %c traded %d\n", order->OrderSysID, order->OrderRef, order->OrderStatus,
                order->VolumeTraded);
    if (std::strcmp(order->OrderRef, kOrderRef) != 0) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_allTraded = m_allTraded || order->OrderStatus == '0';  // all traded
    Settle();
  }
  void OnRtnTrade(CThostFtdcTradeField *trade) override {
    std::printf("trade %s of %s ref %s volume %d price %g\n", trade->TradeID, trade->OrderSysID, trade->OrderRef,
                trade->Volume, trade->Price);
    if (std::strcmp(trade->OrderRef, kOrderRef) != 0) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_traded = true;
    Settle();
  }

 private:
  bool Refused(const char *what, const CThostFtdcRspInfoField *info) {
    if (info == nullptr || info->ErrorID == 0) return false;
    std::printf("%s refused: %d\n", what, info->ErrorID);
    Finish(1);
    return true;
  }
  void Finish(int result) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_result < 0) m_result = result;
    m_done.notify_all();
  }
  // m_mutex held.
  void Settle() {
    if (!m_allTraded || !m_traded || m_result >= 0) return;
    m_result = 0;
    m_done.notify_all();
  }

  CThostFtdcTraderApi *m_api;
  const std::string m_account, m_password, m_instrument;
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_allTraded = false;
  bool m_traded = false;
  int m_result = -1;
};

}  // namespace

int main(int argc, char **argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <front> <account> <password> <instrument>\n", argv[0]);
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  CThostFtdcTraderApi *api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  Client client(api, argv[2], argv[3], argv[4]);
  api->RegisterSpi(&client);
  api->SubscribePrivateTopic(THOST_TERT_QUICK);
  api->SubscribePublicTopic(THOST_TERT_QUICK);
  api->RegisterFront(argv[1]);
  api->Init();
  const int result = client.Wait();
  api->Release();
  return result;
}
