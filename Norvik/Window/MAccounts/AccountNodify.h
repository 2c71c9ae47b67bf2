// CAccountNodify: one follower account's connection. It owns the account's
// ZELTradeApi object and is its callback object: it signs the account in on
// every connection (authenticate, then log in, then learn the exchanges,
// products and instruments), answers the follower windows' queries with
// EventPosition, EventOrder and EventTrade, reports each sign-in state with
// EventAccountST (Common/FollowEvents.h), and places the follow manager's
// orders, reverses and cancels on the account.
//
// Threads: the operations are called on the UI thread; the callbacks run on
// the account's library event-loop thread, one at a time, and may send
// requests from there. One mutex guards what both sides touch: the status
// text, the session of the last login and the follow maps. The logged-in flag is atomic. The
// instrument, product and row lists are the callbacks' alone. m_record and
// m_api change only in Connect, Update and Disconnect, while no library
// thread of this object runs (Release waits for it), so the callbacks read
// them without the lock.
//
// Lifetime: created and connected by the follow manager; after Disconnect
// has returned no callback reaches the object and it may be destroyed.
//
// Logging: program-log lines in the system code page, as each operation
// says, and one follower-log line (FollowerLog.h) at every sign-in state.
// The front's texts in them (error messages, order fields) are escaped as
// every peer text in the logs is (Utils/PeerLogText.h). Neither the
// password nor the authentication code is ever written.
#pragma once

#include <port/mutex.h>
#include <soui/SString.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Common/FollowEvents.h"
#include "ThostFtdcTraderApi.h"
#include "Utils/DBRecords.h"
#include "Window/MAccounts/FollowOrderRecord.h"

// The next request number of a follow order, reverse or cancel, shared by
// every follower account of the process; 1 at start. Taken on the UI thread,
// and on a library thread by a reverse's opening.
extern std::atomic<int> g_nFollowRequestId;

class CAccountNodify final : public CThostFtdcTraderSpi {
 public:
  CAccountNodify() = default;
  // Releases the library object when Disconnect has not.
  ~CAccountNodify();
  CAccountNodify(const CAccountNodify &) = delete;
  CAccountNodify &operator=(const CAccountNodify &) = delete;

  // Keeps a copy of the account and starts its library object on
  // "tcp://address:port"; the library connects now and reconnects by itself
  // every 3 s. An address the library cannot connect to (not an IP address,
  // or "address:port" longer than 23 characters) gets one WARNING line; the
  // status then reports the failure.
  void Connect(const CAccountRecord &record);
  // For the same account id only: releases the current library object (its
  // thread ends, no callback of it follows), then connects with the new
  // values. The follow maps stay. Another id does nothing.
  void Update(const CAccountRecord &record);
  // Ends the connection for good (logs out first when logged in); returns 0.
  int Disconnect();

  // True from a good login answer until the next Connect or Update; a lost
  // link does not clear it.
  bool IsLoggedIn() const { return m_loggedIn.load(); }
  // The last sign-in state text, empty before the first.
  SOUI::SStringW GetStatus() const;
  int64_t GetAccountId() const { return m_record.m_id; }

  // Ask for every position, order or fill of the account (request id 0);
  // the answer arrives as one event. The library's result: 0 sent, -1 not
  // connected.
  int QueryPositions();
  int QueryOrders();
  int QueryTrades();

  // The follow actions. A record no follower can place is not sent and
  // takes no request number: an order type other than '1' or '2', a side
  // other than 'B' or 'S', an effect other than 'O' or 'C' (a reverse has
  // none), a quantity below 1 or a price that is not finite. Its WARNING
  // line names the account and the first such field. Nothing is sent while
  // the link is down either; that is warned about too.
  //
  // FollowOrder: one order of the same instrument, side, quantity, price
  // type, price and effect, good for the day. Its request number is its
  // OrderRef, so that its pushes tell it apart.
  void FollowOrder(const CFollowOrderRecord &record);
  // FollowReverse: a close of the other side for the quantity, then, once
  // that close is filled in full, an open of the other side at market.
  void FollowReverse(const CFollowOrderRecord &record);
  // FollowCancel: an order query; the first still working order of the
  // answer that matches the record, and that no earlier follow cancel of
  // this connection has chosen, is cancelled. An order stays chosen until
  // its cancel is refused or it is seen finished, so cancels sent back to
  // back, all answered before the first takes effect, each cancel an order
  // of their own. A cancel whose answer has no such order cancels nothing
  // and writes a WARNING line naming the account and the record.
  void FollowCancel(const CFollowOrderRecord &record);

  // For a program that ends: waits until the follow work this connection
  // has put on its link is settled, or `deadline` passes. Work is settled
  // when every order and cancel sent is answered, every follow cancel's
  // query is answered, and every follow reverse's close is refused,
  // cancelled, or filled in full (its opening then being an order sent).
  // An order is answered by its answer or by its first push, whichever
  // comes first (some fronts answer only refusals); a cancel by its answer
  // or by a push of its order finished.
  // True when nothing is left. Blocks the calling thread; the answers come
  // on the library's thread.
  bool WaitFollowWorkSettled(std::chrono::steady_clock::time_point deadline);
  // Writes a WARNING line naming the account for each kind of follow work
  // still unsettled: abandoned, as the program ends without it.
  void LogUnsettledFollowWork() const;

  // CThostFtdcTraderSpi, on the library's event-loop thread.
  void OnFrontConnected() override;
  void OnFrontDisconnected(int nReason) override;
  void OnRspAuthenticate(CThostFtdcRspAuthenticateField *pRspAuthenticate, CThostFtdcRspInfoField *pRspInfo,
                         int nRequestID, bool bIsLast) override;
  void OnRspUserLogin(CThostFtdcRspUserLoginField *pRspUserLogin, CThostFtdcRspInfoField *pRspInfo, int nRequestID,
                      bool bIsLast) override;
  void OnRspOrderInsert(CThostFtdcInputOrderField *pInputOrder, CThostFtdcRspInfoField *pRspInfo, int nRequestID,
                        bool bIsLast) override;
  void OnRspOrderAction(CThostFtdcInputOrderActionField *pInputOrderAction, CThostFtdcRspInfoField *pRspInfo,
                        int nRequestID, bool bIsLast) override;
  void OnRspQryOrder(CThostFtdcOrderField *pOrder, CThostFtdcRspInfoField *pRspInfo, int nRequestID,
                     bool bIsLast) override;
  void OnRspQryTrade(CThostFtdcTradeField *pTrade, CThostFtdcRspInfoField *pRspInfo, int nRequestID,
                     bool bIsLast) override;
  void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField *pInvestorPosition, CThostFtdcRspInfoField *pRspInfo,
                                int nRequestID, bool bIsLast) override;
  void OnRspQryTradingAccount(CThostFtdcTradingAccountField *, CThostFtdcRspInfoField *, int, bool) override {}
  void OnRspQryInstrumentMarginRate(CThostFtdcInstrumentMarginRateField *, CThostFtdcRspInfoField *, int,
                                    bool) override {}
  void OnRspQryInstrumentCommissionRate(CThostFtdcInstrumentCommissionRateField *, CThostFtdcRspInfoField *, int,
                                        bool) override {}
  void OnRspQryExchange(CThostFtdcExchangeField *pExchange, CThostFtdcRspInfoField *pRspInfo, int nRequestID,
                        bool bIsLast) override;
  void OnRspQryProduct(CThostFtdcProductField *pProduct, CThostFtdcRspInfoField *pRspInfo, int nRequestID,
                       bool bIsLast) override;
  void OnRspQryInstrument(CThostFtdcInstrumentField *pInstrument, CThostFtdcRspInfoField *pRspInfo, int nRequestID,
                          bool bIsLast) override;
  void OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField *, CThostFtdcRspInfoField *, int, bool) override {}
  void OnRspQryInvestorPositionDetail(CThostFtdcInvestorPositionDetailField *, CThostFtdcRspInfoField *, int,
                                      bool) override {}
  void OnRtnOrder(CThostFtdcOrderField *pOrder) override;
  void OnRtnTrade(CThostFtdcTradeField *) override {}

 private:
  // Sets the status, writes the account followed by " " and the status to
  // the follower log (with ":" and the answer's escaped error text after a
  // refused authentication or login), then fires EventAccountST with the
  // status.
  void SetStatus(const wchar_t *status, const std::string &error = std::string());
  // The account as log text (system code page).
  std::string AccountText() const;
  // Writes the WARNING line of a follow request the library refused.
  void WarnNotSent(const wchar_t *action, int result) const;
  // False, with the WARNING line naming the field at fault, for a record no
  // follower can place; `withEffect` false for a reverse, which has none.
  bool CheckPlaceable(const wchar_t *action, const CFollowOrderRecord &record, bool withEffect) const;
  // Sends `order` with request number and OrderRef `n`, counted as
  // unanswered from before the send; the library's result.
  int SendOrder(CThostFtdcInputOrderField *order, int n);
  // Sends the order cancel of a follow cancel whose query found `order`.
  void CancelMatchedOrder(int requestId, const CFollowOrderRecord &record, const CThostFtdcOrderField &order);
  // Whether `order` is the close of follow reverse `k` this connection placed.
  bool IsOwnCloseLocked(int k, const CThostFtdcOrderField &order) const REQUIRES(m_mutex);
  // Whether an earlier follow cancel has chosen the order and not seen its
  // cancel refused.
  bool IsChosenLocked(const std::string &orderSysId) const REQUIRES(m_mutex);
  // A finished order can be cancelled no more: its choices go, settled.
  void ForgetChoicesLocked(const std::string &orderSysId) REQUIRES(m_mutex);
  // Follow cancels sent and not answered.
  int UnansweredCancelsLocked() const REQUIRES(m_mutex);
  bool FollowWorkSettledLocked() const REQUIRES(m_mutex);
  // Wakes WaitFollowWorkSettled when nothing is left.
  void NotifyIfSettledLocked() REQUIRES(m_mutex);

  CAccountRecord m_record;
  std::atomic<CThostFtdcTraderApi *> m_api{nullptr};

  mutable port::Mutex m_mutex;  // guards the status text, the login's session and the follow maps
  SOUI::SStringW m_status GUARDED_BY(m_mutex);
  std::atomic<bool> m_loggedIn{false};

  // Event-loop thread only.
  std::vector<CThostFtdcInstrumentField> m_instruments;
  std::vector<CThostFtdcProductField> m_products;
  // A session as the front names it in its login answer and in the pushes
  // of the orders the session placed.
  struct SessionIds {
    int frontId = 0;
    int sessionId = 0;
  };
  // The session of the last good login: a follow reverse's close goes out
  // on it.
  SessionIds m_session GUARDED_BY(m_mutex);

  // A reverse's close is known by the FrontID and SessionID of the session
  // that placed it and its OrderRef together: OrderRef alone repeats across
  // sessions (request numbers start at 1 in every run), and the front
  // resumes the day's pushes at every login, so the close's fill may come
  // in a later session of this connection, and earlier sessions' orders
  // come back too.
  std::map<int, CFollowOrderRecord> m_reverseOrders GUARDED_BY(m_mutex);
  std::map<int, int> m_reverseVolumes GUARDED_BY(m_mutex);
  std::map<int, SessionIds> m_reverseSessions GUARDED_BY(m_mutex);
  std::map<int, CFollowOrderRecord> m_cancelOrders GUARDED_BY(m_mutex);

  // The order each follow cancel chose (OrderSysID), by request number,
  // and whether the front has answered the cancel; kept until the cancel
  // is refused or the order is seen finished.
  struct CancelChoice {
    std::string orderSysId;
    bool answered = false;
  };
  std::map<int, CancelChoice> m_cancelChoices GUARDED_BY(m_mutex);

  // Follow work on the link, not settled yet (WaitFollowWorkSettled): orders
  // sent and not answered (with the session they went out on), cancels not
  // answered (m_cancelChoices), follow cancels whose query is not answered
  // in full, and follow reverses whose close has neither been refused, nor
  // cancelled, nor filled in full (by request number).
  std::map<int, SessionIds> m_unansweredOrders GUARDED_BY(m_mutex);
  std::set<int> m_openCancelQueries GUARDED_BY(m_mutex);
  std::set<int> m_unfilledReverses GUARDED_BY(m_mutex);
  port::CondVar m_settled;

  // Event-loop thread only: the rows of the query under way.
  std::vector<CMPositionRow> m_positionRows;
  std::vector<CMOrderRow> m_orderRows;
  std::vector<CMTradeRow> m_tradeRows;
};
