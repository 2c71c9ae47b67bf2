// CTradePushDecoder: turns what the trade push server sends (a frame's type,
// code and body) into the trade session's application events.
//
// Bodies: a frame whose code is 0 carries one message of package
// QX_TRADE_SDK (see proto.proto); a non-zero code means the body is the
// server's error text in UTF-8. Texts taken from messages become wide text;
// error texts are written to the log in the system code page.
//
// Ownership: every Decode* returns a new event holding one reference, which
// the caller owns (it hands the event on and calls Release), or null when the
// frame gives no event.
//
// Threads: a decoder belongs to one thread, the trade client's network
// thread: it reuses one message object per push type. The fund push writes
// CUserInfo's figures, each one atomically, before its event is returned.
#pragma once

#include <memory>

#include "Common/AppEvents.h"

namespace QX_TRADE_SDK {
class CZELRspOnAccountFund;
class CZELRspOrderDetail;
class CZELRspFillDetail;
class CZELRspPositionDetail;
class CZELRspOnAccountPositionFloat;
}  // namespace QX_TRADE_SDK

class CTradePushDecoder {
 public:
  CTradePushDecoder();
  ~CTradePushDecoder();
  CTradePushDecoder(const CTradePushDecoder &) = delete;
  CTradePushDecoder &operator=(const CTradePushDecoder &) = delete;

  // Type 3, the authentication reply. Always an event: successful with an
  // empty text when the code is 0 and the body parses, otherwise
  // unsuccessful with the server's text (non-zero code) or an empty text
  // (a body that does not parse). Nothing is logged.
  EventLogin *DecodeAuthReply(int code, const char *data, int len);

  // Type 5, the logout reply or notice. Always an event: the logout type and
  // message when the code is 0 and the body parses with one of the three
  // kinds (`loggedOut` true); else a failed event of type 0 (`loggedOut`
  // false) carrying the server's error text (non-zero code) or an empty
  // text (a body it cannot read). Every failure writes its error line.
  EventLogout *DecodeLogoutReply(int code, const char *data, int len, bool &loggedOut);

  // Types 103 to 107, the account pushes: the push's event, or null for an
  // error push (one error line), a body that does not parse (silently) or any
  // other type (silently). A fund push without its figures zeroes them; an
  // order push without an order id gives nothing.
  SOUI::EventArgs *DecodePush(int type, int code, const char *data, int len);

 private:
  EventFundUpdate *DecodeFund(const char *data, int len);
  EventOrderUpdate *DecodeOrder(const char *data, int len);
  EventTradeUpdate *DecodeFill(const char *data, int len);
  EventPositionUpdate *DecodePosition(const char *data, int len);
  EventPositionFloat *DecodePositionFloat(const char *data, int len);

  // One message object per push type, made on first use and reused.
  std::unique_ptr<QX_TRADE_SDK::CZELRspOnAccountFund> m_fund;
  std::unique_ptr<QX_TRADE_SDK::CZELRspOrderDetail> m_order;
  std::unique_ptr<QX_TRADE_SDK::CZELRspFillDetail> m_fill;
  std::unique_ptr<QX_TRADE_SDK::CZELRspPositionDetail> m_position;
  std::unique_ptr<QX_TRADE_SDK::CZELRspOnAccountPositionFloat> m_positionFloat;
};
