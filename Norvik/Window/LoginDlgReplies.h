// The start-up screen's reading of its four REST replies (update time,
// exchange list, commodities and contracts of one exchange, quote servers)
// into texts and database records, apart from the window so that tests, the
// fuzz target and the benchmark reach it without one.
//
// Conventions shared by the readers below:
// - Reply texts are UTF-8 and come out as wide text, whole: nothing is cut.
// - A key that is absent or null reads as 0 or the empty text; a key of
//   another type than its column's (a text where a number belongs, an
//   integer outside its column's range, an element that is not an object)
//   makes the whole reply unreadable, and the reader returns false. The
//   screen shows the request's time-out text then.
// - Integers accept any JSON number; a fraction is cut toward zero.
#pragma once

#include "Utils/DBRecords.h"

#include <rapidjson/document.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// How a reply body reads before its own step runs.
enum class LoginReplyKind {
  kTimeOut,  // empty, not a JSON object, no "code", or "code" / "msg" unreadable
  kRefused,  // "code" not 0: show `message`
  kAccepted  // "code" 0: `data` holds the reply's "data" (null when absent)
};

// Moves, never copies: `data` is the parsed body's document, its root the
// reply's "data".
struct LoginReply {
  LoginReplyKind kind = LoginReplyKind::kTimeOut;
  std::wstring message;
  rapidjson::Document data;
};

// Reads the envelope every reply shares: {"code": int, "msg": text, "data": ...}.
// A null or empty body is a failed call.
LoginReply ReadLoginReply(const char *body);

// The "data" of a reply to 47, the server's code-table time. False when it is
// not a text (null reads as the empty text).
bool ReadUpdateTime(const rapidjson::Value &data, std::wstring *time);

// The "data" arrays of the replies to 7, 8 and 0: null (no "data") is an empty
// array. Records are appended in reply order.
bool ReadExchanges(const rapidjson::Value &data, std::vector<CExchangeRecord> *exchanges);

// One commodity of a reply to 8 with its contracts ("Contracts", absent means
// none).
struct CCommodityReply {
  CCategoryRecord commodity;
  std::vector<CContractRecord> contracts;
};
bool ReadCommodities(const rapidjson::Value &data, std::vector<CCommodityReply> *commodities);

// Inserts the commodities and their contracts in reply order inside one
// transaction (DBBegin ... DBCommit), stopping at the first failed insert;
// the transaction is committed either way, so what was inserted before the
// failure stays. False when an insert failed. Needs the database open.
bool StoreCommodities(const std::vector<CCommodityReply> &commodities);

// One entry of the quote-server list; Id and Name are read and not used.
struct CQuoteServerRecord {
  int Id = 0;
  std::wstring Name;
  std::wstring host;  // "QuoteHost"
  std::wstring port;  // "QuotePort", an integer, in decimal
};
bool ReadQuoteServers(const rapidjson::Value &data, std::vector<CQuoteServerRecord> *servers);

// Picks an index in [0, count) for a list of `count` > 0 entries.
using QuoteServerChooser = std::function<size_t(size_t count)>;
// Each index equally likely, from a generator seeded once per process from
// the system's random source.
size_t ChooseUniformly(size_t count);

// "tcp://host:port" of the entry `choose` picks, or the empty text for an
// empty list. Host and port always come from the same entry.
std::wstring PickQuoteAddress(const std::vector<CQuoteServerRecord> &servers,
                              const QuoteServerChooser &choose = ChooseUniformly);
