// CTradeTCPApi: the program's trade push session. It owns one trade client of
// QXTradeApi, is that client's callback object, authenticates with the
// session token of CUserInfo on every connection, subscribes to the account's
// private pushes after a good authentication, and turns what the server says
// into application events fired through the notify centre, so that their
// handlers run on the UI thread.
//
// Lifetime: one instance, constructed and destroyed on the UI thread
// (SSingleton registers it); CreateApi must have run before Connect, Login,
// SubscribeAllPrivate or Logout. Client objects belong to QXTradeApi; the
// session only starts and releases them.
//
// Threads: the client's network thread runs the four callbacks and, from
// them, Login and SubscribeAllPrivate. The UI thread calls CreateApi,
// Connect, Disconnect, Logout and IsLoggedIn. The client pointer and the
// logged-in and leaving flags are atomics; every other field belongs to the
// network thread. No lock is
// taken: sends go through the client, which is safe from any thread, and
// events through FireEventAsync.
#pragma once

#include <google/protobuf/message_lite.h>
#include <soui/SSingleton.h>
#include <soui/SString.h>

#include <atomic>

#include "Common/TradePushDecoder.h"
#include "QXTradeApi.h"

class CTradeTCPApi : public SOUI::SSingleton<CTradeTCPApi>, public QX::CQXTradeSpi {
 public:
  // No client, empty token, not logged in.
  CTradeTCPApi();
  // Releases the client when one is held (waits, bounded, for its network
  // thread).
  ~CTradeTCPApi() override;
  CTradeTCPApi(const CTradeTCPApi &) = delete;
  CTradeTCPApi &operator=(const CTradeTCPApi &) = delete;

  // Asks QXTradeApi for a new trade client and calls back from it from now
  // on. A client held before is released and gets no further calls.
  void CreateApi();
  // Starts the client's link to "tcp://host:port", ending a link still
  // running first, so that every Connect authenticates anew (also after a
  // Logout); whether it comes up is reported later by OnFrontConnected
  // (EventFrontConnected).
  void Connect(const SOUI::SStringW &address);
  // Ends the link (waits, bounded, for the network thread) and clears the
  // logged-in flag; no event is fired. Nothing happens without a client.
  void Disconnect();
  // Sends the authentication (type 2) with `token`: 0 sent, -1 not connected
  // or a token too long for the request buffer.
  int Login(const SOUI::SStringW &token);
  // Sends the subscription to every private push (type 6): 0 sent, -1 not
  // connected.
  int SubscribeAllPrivate();
  // The trader leaves the account: clears the logged-in flag and sends the
  // logout (type 4): 0 sent, -1 not connected, which releases the client at
  // once. Until the next Connect the link passes no push or authentication
  // reply on, fires no link event and authenticates no more; the logout's
  // reply, whatever it says, or the link's end releases the client (the
  // reply's event still fires, so a refusal is shown).
  int Logout();
  // True between a good authentication reply and the next Logout, logout
  // reply or disconnection.
  bool IsLoggedIn() const { return m_loggedIn.load(); }

  // QX::CQXTradeSpi, on the client's network thread.
  void OnFrontConnected() override;
  void OnFrontDisconnected() override;
  int OnRecv(int type, int code, const char *data, int len, int requestId) override;
  void OnPing(int ms) override;

 private:
  // Serialises `message` into the request buffer and sends it as `type`;
  // -1 without sending when there is no client or the message does not fit.
  int Send(int type, const google::protobuf::MessageLite &message, bool logLead);
  // Hands the event to the notify centre and drops the session's reference.
  static void Fire(SOUI::EventArgs *e);
  // Ends the link from the network thread, inside a callback: no
  // reconnection follows until the next Connect.
  void ReleaseFromCallback();

  std::atomic<QX::CQXTradeApi *> m_client{nullptr};
  SOUI::SStringW m_token;  // the token of the last Login
  std::atomic<bool> m_loggedIn{false};
  std::atomic<bool> m_leaving{false};  // from Logout to the next Connect
  // From the front's connection to its end. The client may still take a
  // request for a link whose end it has already reported.
  std::atomic<bool> m_linkUp{false};
  CTradePushDecoder m_decoder;
};
