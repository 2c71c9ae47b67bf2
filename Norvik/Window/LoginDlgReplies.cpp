/*
 * Turns a start-up reply into checked records in two stages: ReadLoginReply judges the envelope
 * and hands on "data" as a document of its own, then one reader per request walks that value into
 * records through ObjectReader. A single bad field fails the whole read, yet records read before
 * it are already in the output vector, so a caller may use the vector only after a true result.
 * StoreCommodities then writes what was read to the database, and PickQuoteAddress makes the
 * address to connect to. Apart from the random generator, nothing is kept between calls.
 */
#include "Window/LoginDlgReplies.h"

#include "Utils/DBManager.h"
#include "Utils/Encoding.h"
#include "Utils/JsonDocument.h"
#include "Utils/JsonNumber.h"

#include <cstdint>
#include <limits>
#include <mutex>
#include <random>

using rapidjson::Value;

namespace {

// One object of a reply, read key by key. The first key of a wrong type
// marks the whole object unreadable; later reads change nothing then.
class ObjectReader {
 public:
  // A value that is no object starts out unreadable, so Find never looks for a member in it.
  explicit ObjectReader(const Value &object) : m_object(object), m_ok(object.IsObject()) {}

  // One check after the last read is enough, because a failure stays set.
  bool Ok() const { return m_ok; }

  // An absent or null key leaves `*out` alone, so the record keeps its default.
  void Text(const char *key, std::wstring *out) {
    const Value *value = Find(key);
    if (value == nullptr) return;
    if (!value->IsString()) {
      m_ok = false;
      return;
    }
    *out = Utf8ToWide(value->GetString());
  }

  // The limits passed on are those of the target field: for a 32-bit field 2147483648 is refused
  // instead of wrapping to a negative number, and the cast below loses nothing.
  template <typename T>
  void Integer(const char *key, T *out) {
    const Value *value = Find(key);
    if (value == nullptr) return;
    const auto number =
        JsonInteger(*value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (!number) {
      m_ok = false;
      return;
    }
    *out = static_cast<T>(*number);
  }

  // Whole numbers count too: 10 reads as 10.0.
  void Real(const char *key, double *out) {
    const Value *value = Find(key);
    if (value == nullptr) return;
    if (!value->IsNumber()) {
      m_ok = false;
      return;
    }
    *out = value->GetDouble();
  }

  // The array under `key`: null for absent or null, else the value when it
  // is an array (anything else marks the object unreadable).
  const Value *Array(const char *key) {
    // Null comes back both for a missing array and for a value of another type; only Ok() tells
    // the two apart.
    const Value *value = Find(key);
    if (value != nullptr && !value->IsArray()) {
      m_ok = false;
      return nullptr;
    }
    return value;
  }

 private:
  // The value under `key`, or null when absent, null, or the object is
  // already unreadable.
  const Value *Find(const char *key) const {
    // This makes a failure stick: once a key was unreadable, each later lookup looks like an
    // absent key and writes nothing.
    if (!m_ok) return nullptr;
    const Value *value = JsonMember(m_object, key);
    return value != nullptr && !value->IsNull() ? value : nullptr;
  }

  // Only a reference, so the parsed document must outlive the reader.
  const Value &m_object;
  bool m_ok;
};

// Calls `read` on each element of a "data" array; null is an empty array.
template <typename Read>
bool ForEachElement(const Value &data, Read read) {
  if (data.IsNull()) return true;
  if (!data.IsArray()) return false;
  for (const Value &element : data.GetArray()) {
    // Stops at the first refused element; the ones before it have already been handed over.
    if (!read(element)) return false;
  }
  return true;
}

// On false the record may be half filled, so the caller drops it.
bool ReadContract(const Value &element, CContractRecord *c) {
  ObjectReader r(element);
  r.Integer("Id", &c->m_id);
  r.Integer("Commodity", &c->m_commodity);
  r.Text("ContractCode", &c->m_contractCode);
  r.Text("ContractExpDate", &c->m_expiryDate);
  r.Text("ContractName", &c->m_contractName);
  std::wstring shortName;
  r.Text("ShortName", &shortName);
  // Must come after ContractName was read: a short name replaces it, while an empty or absent one
  // leaves the full name in place.
  if (!shortName.empty()) c->m_contractName = shortName;
  r.Text("ContractNo", &c->m_contractNo);
  r.Integer("ContractType", &c->m_contractType);
  r.Text("FirstNoticeDate", &c->m_firstNoticeDate);
  r.Text("LastTradeDate", &c->m_lastTradeDate);
  r.Integer("PreClose", &c->m_preClose);  // an integer column, as the table has always held it
  r.Integer("TrCount", &c->m_trCount);
  r.Integer("UpdataStatus", &c->m_updateStatus);
  r.Text("UpdateTime", &c->m_updateTime);
  return r.Ok();
}

bool ReadCommodity(const Value &element, CCommodityReply *out) {
  CCategoryRecord &c = out->commodity;
  ObjectReader r(element);
  r.Integer("ID", &c.m_id);  // upper case in this reply only
  r.Integer("CommodityId", &c.m_commodityId);
  r.Text("ExchangeNo", &c.m_exchangeNo);
  r.Integer("CommodityType", &c.m_commodityType);
  r.Text("CommodityNo", &c.m_commodityNo);
  r.Text("ShortName", &c.m_commodityName);
  r.Text("CommodityEngName", &c.m_commodityEngName);
  r.Text("TradeCurrency", &c.m_tradeCurrency);
  r.Real("ContractSize", &c.m_contractSize);
  r.Integer("OpenCloseMode", &c.m_openCloseMode);
  r.Real("StrikePriceTimes", &c.m_strikePriceTimes);
  r.Real("CommodityTickSize", &c.m_tickSize);
  r.Text("TradeTime", &c.m_tradeTime);
  r.Integer("MfContract", &c.m_mainContractId);
  r.Text("UpdateTime", &c.m_updateTime);
  r.Integer("UpdataStatus", &c.m_updateStatus);
  r.Integer("OrderNum", &c.m_orderNum);
  const Value *contracts = r.Array("Contracts");
  // Tested before the null check below; otherwise a "Contracts" of the wrong type would pass as a
  // commodity without contracts.
  if (!r.Ok()) return false;
  if (contracts == nullptr) return true;
  return ForEachElement(*contracts, [out](const Value &e) {
    // A fresh record per element, so that a key missing here does not take over the previous
    // contract's value.
    CContractRecord contract;
    if (!ReadContract(e, &contract)) return false;
    out->contracts.push_back(std::move(contract));
    return true;
  });
}

}  // namespace

// The reply starts as kTimeOut, so each early return below reports a failed call.
LoginReply ReadLoginReply(const char *body) {
  LoginReply reply;
  if (body == nullptr || *body == '\0') return reply;
  rapidjson::Document document;
  if (!ParseJson(body, document) || !document.IsObject()) return reply;
  const Value *codeValue = JsonMember(document, "code");
  // Tested apart from the reader, which skips absent keys: {"msg":"x"} would leave `code` at 0 and
  // pass as accepted.
  if (codeValue == nullptr || codeValue->IsNull()) return reply;
  int code = 0;
  std::wstring message;
  ObjectReader r(document);
  r.Integer("code", &code);
  // Read before the code is judged, so a "msg" that is not a text makes even a reply with code 0
  // unreadable.
  r.Text("msg", &message);
  if (!r.Ok()) return reply;
  if (code != 0) {
    reply.kind = LoginReplyKind::kRefused;
    reply.message = std::move(message);
    return reply;
  }
  reply.kind = LoginReplyKind::kAccepted;
  // "data" becomes the document's root; its values stay where the
  // document's allocator put them.
  Value data;
  // Taken out before the root is replaced. The cast is sound because the document is a local,
  // non-const object; without a "data" member the value stays null.
  if (const Value *member = JsonMember(document, "data")) data.Swap(*const_cast<Value *>(member));
  // The cast selects Value's Swap, which exchanges the root alone and leaves the allocator with
  // the document.
  static_cast<Value &>(document).Swap(data);
  // The allocator moves along, so the values stay valid for as long as `reply.data` lives.
  reply.data = std::move(document);
  return reply;
}

bool ReadUpdateTime(const Value &data, std::wstring *time) {
  if (data.IsNull()) {
    time->clear();
    return true;
  }
  // On false `*time` keeps its earlier text.
  if (!data.IsString()) return false;
  *time = Utf8ToWide(data.GetString());
  return true;
}

bool ReadExchanges(const Value &data, std::vector<CExchangeRecord> *exchanges) {
  return ForEachElement(data, [exchanges](const Value &element) {
    CExchangeRecord e;
    ObjectReader r(element);
    r.Integer("Id", &e.m_id);
    r.Text("ExchangeNo", &e.m_exchangeNo);
    r.Text("ExchangeName", &e.m_exchangeName);
    r.Text("UpdateTime", &e.m_updateTime);
    r.Integer("UpdataStatus", &e.m_updateStatus);
    r.Integer("OrderNum", &e.m_orderNum);
    // Checked before the append, so a record with a bad field never enters the list.
    if (!r.Ok()) return false;
    exchanges->push_back(std::move(e));
    return true;
  });
}

bool ReadCommodities(const Value &data, std::vector<CCommodityReply> *commodities) {
  return ForEachElement(data, [commodities](const Value &element) {
    CCommodityReply commodity;
    if (!ReadCommodity(element, &commodity)) return false;
    commodities->push_back(std::move(commodity));
    return true;
  });
}

// If the second contract of the first commodity fails, that commodity and its first contract stay
// stored and the later commodities are not tried. An empty list counts as stored.
bool StoreCommodities(const std::vector<CCommodityReply> &commodities) {
  bool stored = true;
  DBBegin();
  for (const CCommodityReply &commodity : commodities) {
    stored = DBInsertCategory(commodity.commodity);
    for (size_t i = 0; stored && i < commodity.contracts.size(); ++i) stored = DBInsertContract(commodity.contracts[i]);
    if (!stored) break;
  }
  // Reached after a break as well, so each DBBegin gets its DBCommit.
  DBCommit();
  return stored;
}

bool ReadQuoteServers(const Value &data, std::vector<CQuoteServerRecord> *servers) {
  return ForEachElement(data, [servers](const Value &element) {
    CQuoteServerRecord s;
    int64_t port = 0;
    ObjectReader r(element);
    r.Integer("Id", &s.Id);
    r.Text("Name", &s.Name);
    r.Text("QuoteHost", &s.host);
    // Must be a JSON number: 17001 becomes the text "17001", and an absent port becomes "0".
    r.Integer("QuotePort", &port);
    if (!r.Ok()) return false;
    s.port = std::to_wstring(port);
    servers->push_back(std::move(s));
    return true;
  });
}

size_t ChooseUniformly(size_t count) {
  // Drawing a number changes the generator's state, so calls from several threads take turns.
  static std::mutex lock;
  static std::mt19937 generator{std::random_device{}()};
  std::lock_guard<std::mutex> hold(lock);
  // Both bounds are inclusive, hence `count - 1`; a count of 0 would wrap to the largest size_t,
  // which is why the list must not be empty.
  return std::uniform_int_distribution<size_t>(0, count - 1)(generator);
}

std::wstring PickQuoteAddress(const std::vector<CQuoteServerRecord> &servers, const QuoteServerChooser &choose) {
  if (servers.empty()) return std::wstring();
  // The remainder keeps any chooser within the list: with 3 servers, an answer of 5 picks index 2.
  // The empty list has to be gone by now, as it would divide by zero.
  const CQuoteServerRecord &server = servers[choose(servers.size()) % servers.size()];
  return L"tcp://" + server.host + L":" + server.port;
}
