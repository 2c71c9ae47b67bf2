// The broker's environment and market-data services in process, on
// ephemeral ports, through Norvik's own REST request builders.
#include "Broker.h"
#include "CaptchaPicture.h"
#include "MarketDataService.h"
#include "Replies.h"
#include "Snapshot.h"

#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestDispatch.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpTransport.h"

#include "broker_fixture.h"
#include "support/scratch_folder.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstring>
#include <memory>
#include <set>

namespace {

using nlohmann::json;


// Adds nothing to the shared fixture; the name groups these tests in a suite of their own, so that
// they can be filtered together.
class SimBrokerRestTest : public simbroker_test::BrokerTest {};

TEST_F(SimBrokerRestTest, EnvironmentPointsAtTheLocalServers) {
  // The default -1 makes a reply without a "code" fail the comparison with 0 instead of passing as
  // a success.
  const json info = Call(BrokerInfoV1, {L"8888", L"1", L"65"});
  ASSERT_EQ(info.value("code", -1), 0) << info;
  const json &data = info["data"];
  EXPECT_EQ(data["TradeUrl"], "http://127.0.0.1");
  // Both ports are text in this reply, while the QuoteAddr reply below has to give its QuotePort
  // as an integer. The two formats must not be made alike.
  for (const char *key : {"BrokerId", "TradeUrl", "TradePort", "QuoteUrl", "QuotePort", "RiskUrl"}) {
    EXPECT_TRUE(data[key].is_string()) << key;
  }
  const json quotes = Call(QuoteAddr, {L"65"});
  ASSERT_EQ(quotes.value("code", -1), 0) << quotes;
  ASSERT_EQ(quotes["data"].size(), 1u);
  EXPECT_EQ(quotes["data"][0]["QuoteHost"], "127.0.0.1");
  EXPECT_TRUE(quotes["data"][0]["QuotePort"].is_number_integer());
}

TEST_F(SimBrokerRestTest, TheMarketLoadsAsTheStartUpScreenReadsIt) {
  const json updated = Call(UpdateTime);
  ASSERT_EQ(updated.value("code", -1), 0) << updated;
  EXPECT_EQ(updated["data"], simbroker::kCatalogueTime);

  const json exchanges = Call(AllExchange);
  ASSERT_EQ(exchanges.value("code", -1), 0) << exchanges;
  ASSERT_GE(exchanges["data"].size(), 3u);
  size_t contracts = 0;
  for (const json &exchange : exchanges["data"]) {
    // These three have to be JSON integers; a number sent as text would fail here.
    for (const char *key : {"Id", "UpdataStatus", "OrderNum"}) EXPECT_TRUE(exchange[key].is_number_integer()) << key;
    const std::string no = exchange["ExchangeNo"];
    EXPECT_FALSE(exchange["ExchangeName"].get<std::string>().empty());
    // The widening copies char by char, which holds for plain ASCII exchange numbers such as
    // "SHFE".
    const json list = Call(ExchangeContract, {std::wstring(no.begin(), no.end())});
    ASSERT_EQ(list.value("code", -1), 0) << list;
    ASSERT_FALSE(list["data"].empty()) << no;
    for (const json &commodity : list["data"]) {
      EXPECT_EQ(commodity["ExchangeNo"], no);
      // A char turns into its number in JSON, so the reply has to carry 70, not the text "F".
      // Requests further down send the same type as L"70".
      EXPECT_EQ(commodity["CommodityType"], 'F');
      EXPECT_TRUE(commodity["CommodityTickSize"].is_number());
      // TradeTime is a JSON document inside a JSON string, so it takes a second parse. Malformed
      // text throws here and fails the test.
      const json sessions = json::parse(commodity["TradeTime"].get<std::string>());
      ASSERT_TRUE(sessions.is_array());
      EXPECT_TRUE(sessions[0]["Start"].is_string());
      std::set<int> ids;
      for (const json &contract : commodity["Contracts"]) {
        ids.insert(contract["Id"].get<int>());
        EXPECT_TRUE(contract["PreClose"].is_number_integer());
        // The code is the commodity followed by the contract number: "m" and "9999" would give
        // "m9999". The margin and watch-list requests below rely on that form.
        EXPECT_EQ(contract["ContractCode"], commodity["CommodityNo"].get<std::string>() + contract["ContractNo"].get<std::string>());
        ++contracts;
      }
      // MfContract holds the Id of a contract, not its number. The set is filled by the loop
      // above, so this check has to come after it.
      EXPECT_EQ(ids.count(commodity["MfContract"].get<int>()), 1u) << "the main contract is one of its contracts";
    }
  }
  // Counted over all the exchanges together, so a single one may list fewer.
  EXPECT_GE(contracts, 10u);
}

// Runs a table of requests through the same row checks: at least one row and at most 500, strictly
// falling times, and prices sent as text with low not above high.
TEST_F(SimBrokerRestTest, KLinesOfEveryPeriodComeNewestFirst) {
  struct Case {
    int id;
    std::vector<std::wstring> params;
  };
  const Case cases[] = {
      {KlineData, {L"SHFE,F,cu,0000", L"0", L"0", L"500"}},      {KlineData, {L"SHFE,F,cu,0000", L"1", L"0", L"500"}},
      {KlineData, {L"DCE,F,m,0000", L"5", L"0", L"500"}},        {KlineData, {L"CZCE,F,SR,0000", L"6", L"0", L"500"}},
      {KlineData, {L"CFFEX,F,IF,0000", L"7", L"0", L"500"}},     {KlineCustom, {L"SHFE,F,au,0000", L"2", L"0", L"500", L"2"}},
      {KlineCustom, {L"SHFE,F,rb,0000", L"3", L"0", L"100", L"3"}}, {KlineCustom, {L"SHFE,F,rb,0000", L"1", L"0", L"20", L"5"}},
  };
  for (const Case &c : cases) {
    // Names the contract and the request id in the failure message, since the assertions in the
    // loop don't show which case they ran for.
    SCOPED_TRACE(std::string(c.params[0].begin(), c.params[0].end()) + " " + std::to_string(c.id));
    const json reply = Call(c.id, c.params);
    ASSERT_EQ(reply.value("code", -1), 0) << reply;
    const json &rows = reply["data"];
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.size(), 500u);
    // Sorts after any date of a four-digit year below 9999, so the first row passes the comparison
    // below.
    std::string previous = "9999";
    for (const json &row : rows) {
      int y, mo, d, h, mi, s;
      // All three numbers have to be read; a date in another layout yields fewer and stops the
      // test before the text is compared.
      ASSERT_EQ(sscanf(row["date"].get<std::string>().c_str(), "%d-%d-%d", &y, &mo, &d), 3);
      ASSERT_EQ(sscanf(row["time"].get<std::string>().c_str(), "%d:%d:%d", &h, &mi, &s), 3);
      const std::string when = row["date"].get<std::string>() + " " + row["time"].get<std::string>();
      // Comparing text gives the order in time because the largest unit comes first and the fields
      // are zero-padded: "2026-03-02 13:30:00" is less than "2026-03-02 13:31:00". The comparison
      // is strict, so two rows of the same moment fail as well.
      EXPECT_LT(when, previous);
      previous = when;
      // ASSERT rather than EXPECT, because the std::stod calls below need text.
      for (const char *key : {"open", "high", "low", "close", "volume", "amount"}) {
        ASSERT_TRUE(row[key].is_string()) << key;
      }
      EXPECT_LE(std::stod(row["low"].get<std::string>()), std::stod(row["high"].get<std::string>()));
    }
  }
  const json minutes = Call(KlineTime, {L"SHFE,F,cu,0000", L"0"});
  ASSERT_EQ(minutes.value("code", -1), 0) << minutes;
  EXPECT_TRUE(minutes["data"].is_array());
}

TEST_F(SimBrokerRestTest, BadRequestsGetErrorReplies) {
  // The contract is looked up within a known commodity here, while the next request has no usable
  // path at all; both get the same code. A known contract with an unknown second parameter gets
  // kBadRequest instead.
  EXPECT_EQ(Call(KlineData, {L"SHFE,F,cu,9999", L"0", L"0", L"500"}).value("code", -1), simbroker::kUnknownContract);
  EXPECT_EQ(Call(KlineTime, {L"nonsense", L"0"}).value("code", -1), simbroker::kUnknownContract);
  EXPECT_EQ(Call(KlineData, {L"SHFE,F,cu,0000", L"99", L"0", L"500"}).value("code", -1), simbroker::kBadRequest);
  EXPECT_EQ(Call(ExchangeContract, {L"NOPE"}).value("code", -1), simbroker::kUnknownContract);
  // An envelope sealed for another application, or a body sealed with
  // another key, does not verify.
  SetEnvelopeAppId("someone-else");
  EXPECT_EQ(Call(AllExchange).value("code", -1), simbroker::kBadEnvelope);
  // Passes the broker's own application id again, so that the refusal below doesn't come from the
  // foreign id set before.
  UseServices({s_broker->EnvironmentUrl(), "", s_broker->MarketDataUrl(), ""}, s_broker->Keys().appId);
  EXPECT_EQ(Call(KlineTime, {L"SHFE,F,cu,0000", L"0"}).value("code", -1), simbroker::kBadEnvelope);
  // Bodies that are no envelope at all, and paths it does not serve.
  EXPECT_EQ(json::parse(CurlPost(s_broker->MarketDataUrl() + "/v1/user/all/exchange", "", "{]"), nullptr, false)
                .value("code", -1),
            simbroker::kBadEnvelope);
  // The environment service answers a malformed body with kBadRequest, where the market-data
  // service above answers with kBadEnvelope.
  EXPECT_EQ(json::parse(CurlPost(s_broker->EnvironmentUrl() + "/v1/software/qry/quoteaddr", "", "[1"), nullptr,
                        false)
                .value("code", -1),
            simbroker::kBadRequest);
  // An unknown path gets an empty reply, not a JSON error, even though the body sent is valid
  // JSON.
  EXPECT_EQ(CurlPost(s_broker->MarketDataUrl() + "/v1/no/such/path", "", "{}"), "");
}

// The pixels of a PNG, decoded by Cairo; an empty surface (0x0) when the
// bytes are no PNG.
struct Picture {
  // Both stay 0 when decoding fails, which is what the check for a missing picture tests.
  int width = 0, height = 0;
  // Holds width * height entries of the form 0xRRGGBB, without the padding of the surface's rows.
  std::vector<uint32_t> pixels;  // RGB, row by row
};
// Takes over the surface and destroys it on both paths, so callers can pass a freshly created one
// straight in. Cairo returns a surface with an error status rather than null on failure, and that
// one ends up as the empty picture.
Picture Decode(cairo_surface_t *surface) {
  Picture picture;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    // Painting onto an RGB24 surface brings every source format to one layout of 32 bits a pixel,
    // so two pictures can be compared pixel by pixel.
    cairo_surface_t *rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(surface),
                                                      cairo_image_surface_get_height(surface));
    cairo_t *cr = cairo_create(rgb);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo requires the flush before the pixel memory is read directly; pending drawing might
    // otherwise be missing from it.
    cairo_surface_flush(rgb);
    picture.width = cairo_image_surface_get_width(rgb);
    picture.height = cairo_image_surface_get_height(rgb);
    const unsigned char *data = cairo_image_surface_get_data(rgb);
    // Rows are addressed by the stride, which Cairo may make longer than the pixels of a row need.
    const int stride = cairo_image_surface_get_stride(rgb);
    for (int y = 0; y < picture.height; ++y) {
      const auto *row = reinterpret_cast<const uint32_t *>(data + y * stride);
      // The upper 8 bits of an RGB24 pixel are unused and have no defined value; left in, they
      // could make equal colours differ.
      for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(row[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(rgb);
  }
  cairo_surface_destroy(surface);
  return picture;
}
// A file that is missing or no PNG gives an error surface, and so a 0x0 picture.
Picture DecodeFile(const std::string &path) { return Decode(cairo_image_surface_create_from_png(path.c_str())); }
Picture DecodeBytes(const std::string &png) {
  struct Reader {
    // A reference is enough, because Cairo reads the whole stream before the create call returns
    // and png lives until then.
    const std::string &bytes;
    size_t at = 0;
  } reader{png};
  return Decode(cairo_image_surface_create_from_png_stream(
      [](void *closure, unsigned char *data, unsigned int length) {
        // The lambda captures nothing, as it has to convert to Cairo's plain C callback; its state
        // comes in through the closure pointer.
        auto *r = static_cast<Reader *>(closure);
        // Cairo wants exactly the length it asks for, so a short rest is an error and not a
        // partial read. The subtraction can't wrap, as at grows only by lengths that passed this
        // check.
        if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, r->bytes.data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader));
}

// Follows one captcha from its issue to its use: new id, picture download, comparison with the
// broker's drawing, login, and the refusal of a second login with the same id.
TEST_F(SimBrokerRestTest, TheCaptchaPictureShowsTheCodeTheLoginTakes) {
  const std::string id = Call(VerifyCodeNew).value("data", "");
  ASSERT_FALSE(id.empty());
  // Asks the broker object directly for the code, which works because it runs in the same process;
  // the REST replies give the id and the picture.
  const std::string code = s_broker->CaptchaCode(id);
  ASSERT_EQ(code.size(), 4u);
  EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;

  // The program fetches the picture into a file, as the trade login does,
  // in the user's folder of the temporary folder (here one of the test's).
  ScratchTempFolder temporary("norvik-captcha-test");
  CTemplateHttpEntity entity;
  entity.SetParam1(Utf8ToWide(id).c_str());
  // The caller owns the returned result, so the unique_ptr frees it at the end of the test.
  std::unique_ptr<HttpResult> result(CallRequest(VerifyCodeGet, &entity));
  ASSERT_NE(result, nullptr);
  // Body is the path of the downloaded file, not the picture's bytes. It is checked for null and
  // for empty before the file is opened.
  ASSERT_NE(result->Body, nullptr);
  ASSERT_STRNE(result->Body, "") << "the picture was not downloaded";
  const Picture shown = DecodeFile(result->Body);
  EXPECT_GE(shown.width, 60);
  EXPECT_GE(shown.height, 20);
  // It is the broker's own drawing of this code, and no other code looks so.
  const Picture drawn = DecodeBytes(simbroker::CaptchaPng(code));
  ASSERT_EQ(drawn.width, shown.width);
  EXPECT_TRUE(shown.pixels == drawn.pixels) << "the picture is not the code's";
  std::string other = code;
  // Changes the first digit alone, wrapping at the end: "4711" becomes "5711" and "9042" becomes
  // "0042". A single different digit has to change the picture.
  other[0] = other[0] == '9' ? '0' : static_cast<char>(other[0] + 1);
  EXPECT_FALSE(DecodeBytes(simbroker::CaptchaPng(other)).pixels == shown.pixels);
  // Ink: the digits stand out of the ground.
  std::set<uint32_t> colours(shown.pixels.begin(), shown.pixels.end());
  EXPECT_GT(colours.size(), 10u);

  // Another id shows a code of its own; an id never issued has no picture.
  CTemplateHttpEntity unknown;
  unknown.SetParam1(L"c999999");
  std::unique_ptr<HttpResult> none(CallRequest(VerifyCodeGet, &unknown));
  ASSERT_NE(none, nullptr);
  // Both outcomes count as no picture: no body, or a path whose file doesn't decode. The null test
  // comes first because DecodeFile builds a string from the pointer.
  EXPECT_TRUE(none->Body == nullptr || DecodeFile(none->Body).width == 0);

  // The code read off the picture logs in, once.
  const json reply = Call(UserLogin, {L"sim001", L"123456", Utf8ToWide(id), Utf8ToWide(code), L"", L""});
  EXPECT_EQ(reply.value("code", -1), 0) << reply;
  // The same request again fails on the captcha although the password is right, because the first
  // login used up the id.
  EXPECT_EQ(Call(UserLogin, {L"sim001", L"123456", Utf8ToWide(id), Utf8ToWide(code), L"", L""}).value("code", -1),
            simbroker::kWrongCaptcha);
  // A spent id has no code left, which the broker reports as an empty string.
  EXPECT_EQ(s_broker->CaptchaCode(id), "");
}

TEST_F(SimBrokerRestTest, LoginNeedsTheCaptchaAndTheAccountsPassword) {
  int code = 0;
  EXPECT_EQ(Login(L"sim001", L"wrong", &code), L"");
  EXPECT_EQ(code, simbroker::kWrongPassword);
  // An unknown user gets the same code as a wrong password, so the reply doesn't tell which of the
  // two was wrong.
  EXPECT_EQ(Login(L"nobody", L"123456", &code), L"");
  EXPECT_EQ(code, simbroker::kWrongPassword);
  // The account and password are right here, so the refusal comes from the captcha alone.
  EXPECT_EQ(Login(L"sim001", L"123456", &code, L"x"), L"");
  EXPECT_EQ(code, simbroker::kWrongCaptcha);
  EXPECT_NE(Login(L"sim001", L"123456", &code), L"");
  EXPECT_EQ(code, 0);
  // A wrong answer spends the id as well.
  const std::string id = Call(VerifyCodeNew).value("data", "");
  // Read before the wrong attempt, because that attempt spends the id and the code could not be
  // looked up afterwards.
  const std::wstring right = Utf8ToWide(s_broker->CaptchaCode(id));
  // Picks an answer that is sure to be wrong: "0000", or "1111" when "0000" happens to be the
  // code.
  EXPECT_EQ(Call(UserLogin, {L"sim001", L"123456", Utf8ToWide(id), right == L"0000" ? L"1111" : L"0000", L"", L""})
                .value("code", -1),
            simbroker::kWrongCaptcha);
  // The right answer comes too late: the failed attempt has already used up the id.
  EXPECT_EQ(Call(UserLogin, {L"sim001", L"123456", Utf8ToWide(id), right, L"", L""}).value("code", -1),
            simbroker::kWrongCaptcha);
}

// The moment of a "2026-03-02 13:30:05" text, local time.
time_t TimeOf(const json &text) {
  tm local{};
  // Fewer than six numbers means another layout; the function then returns 0, the start of the
  // epoch.
  if (sscanf(text.get<std::string>().c_str(), "%d-%d-%d %d:%d:%d", &local.tm_year, &local.tm_mon, &local.tm_mday,
             &local.tm_hour, &local.tm_min, &local.tm_sec) != 6) {
    return 0;
  }
  // tm counts years from 1900 and months from 0, so 2026-03 is stored as 126 and 2.
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  // A negative value lets mktime find out itself whether daylight saving time applies; the 0 of
  // the initialiser would claim that it doesn't.
  local.tm_isdst = -1;
  return mktime(&local);
}

// Buys 5 lots and waits until they are filled, then checks that orders, fills, positions and funds
// all tell the same story about them.
TEST_F(SimBrokerRestTest, AMarketableLimitOrderFillsInPartsAndTheQueriesAgree) {
  int code = 0;
  const std::wstring token = Login(L"sim002", L"123456", &code);
  ASSERT_EQ(code, 0);
  const std::wstring contract = MainContract("SHFE,F,cu,0000");
  // Far above the market: it crosses at once, two lots a minute.
  const json placed = Order(token, L"cu", L"SHFE", contract.c_str(), 'B', '2', 150000, 5);
  ASSERT_EQ(placed.value("code", -1), 0) << placed;
  const std::string orderId = placed["data"]["OrderId"];
  // Declared outside the loop because the loop's condition and the checks after it read the last
  // reply.
  json orders;
  // A steady clock limits the wait in real time, apart from the broker's own clock. If it runs
  // out, the checks after the loop fail instead of the test hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    orders = Query(TodayOrder, token);
    ASSERT_EQ(orders.value("code", -1), 0) << orders;
    ASSERT_EQ(orders["data"].size(), 1u);
  } while (orders["data"][0]["OrderState"] != simbroker::kFilled && std::chrono::steady_clock::now() < deadline);
  // Refers into orders, so orders must not be assigned again while this is in use.
  const json &order = orders["data"][0];
  EXPECT_EQ(order["OrderId"], orderId);
  EXPECT_EQ(order["MatchQty"], 5);
  EXPECT_EQ(order["OrderState"], simbroker::kFilled);

  // Each part at the book's ask of its moment: the limit is only a bound.
  const simbroker::Market &market = s_broker->GetMarket();
  const simbroker::Contract &cu = *market.Find("SHFE,F,cu,0000");
  const json fills = Query(TodayFill, token);
  ASSERT_EQ(fills.value("code", -1), 0);
  int filled = 0;
  double cost = 0;
  for (const json &f : fills["data"]) {
    EXPECT_EQ(f["OrderId"], orderId);
    // With the total of 5 and the count of 3 checked below, a limit of 2 per fill leaves 2, 2 and
    // 1 lots as the only split.
    EXPECT_LE(f["MatchQty"].get<int>(), 2) << "filled in parts";
    filled += f["MatchQty"].get<int>();
    const double price = f["MatchPrice"];
    // Works the ask out again for the moment of this fill. That needs TouchOf to give the same
    // answer for the same time however often it is asked.
    EXPECT_EQ(price, simbroker::TouchOf(market, cu, TimeOf(f["MatchTime"])).ask) << f;
    // Price times lots, without the contract's size; the margin check below multiplies that in.
    cost += price * f["MatchQty"].get<int>();
  }
  EXPECT_EQ(filled, 5);
  EXPECT_EQ(fills["data"].size(), 3u);

  // A position per opening fill held, at the fill's price and time: the
  // lists group them into the 5 lots at their average.
  const json positions = Query(UserPosition, token);
  // Asserted before the loop, which walks both lists by the same index and so also expects them in
  // the same order.
  ASSERT_EQ(positions["data"].size(), fills["data"].size()) << positions;
  int held = 0;
  double value = 0;
  for (size_t i = 0; i < fills["data"].size(); ++i) {
    const json &p = positions["data"][i], &f = fills["data"][i];
    // The position takes its number from the fill that opened it, which ties the two lists
    // together.
    EXPECT_EQ(p["PositionNo"], f["MatchNo"]);
    EXPECT_EQ(p["MatchSide"], 'B');
    EXPECT_EQ(p["PositionQty"], f["MatchQty"]);
    EXPECT_EQ(p["PositionPrice"], f["MatchPrice"]);
    EXPECT_EQ(p["TradeTime"], f["MatchTime"]);
    held += p["PositionQty"].get<int>();
    value += p["PositionPrice"].get<double>() * p["PositionQty"].get<int>();
  }
  EXPECT_EQ(held, 5);
  EXPECT_NEAR(value, cost, 1e-6);

  const json funds = Query(FundQuery, token);
  ASSERT_EQ(funds.value("code", -1), 0);
  // 10 for 5 lots comes to 2 a lot.
  EXPECT_EQ(funds["data"]["Fee"], 10.0);
  // Average price (cost / 5) times 5 lots, 5 units a lot and 10 % margin. At an average of 70000
  // that is 70000 * 5 * 5 * 0.1 = 175000.
  EXPECT_NEAR(funds["data"]["OccupyDeposit"].get<double>(), cost / 5 * 5 * 5 * 0.1, 1e-3);
  EXPECT_DOUBLE_EQ(funds["data"]["Available"].get<double>(),
                   funds["data"]["Equity"].get<double>() - funds["data"]["OccupyDeposit"].get<double>());
  // An order that is completely filled has nothing left to cancel, so it leaves this list.
  EXPECT_TRUE(Query(TodayCancel, token)["data"].empty());
}

// A close sent far below the market takes the bid, as an exchange fills
// it, not its limit; a buy limit the market comes down to fills no worse
// than its limit.
TEST_F(SimBrokerRestTest, OrdersFillAtThePricesTheMarketGives) {
  int code = 0;
  const std::wstring token = Login(L"sim001", L"123456", &code);
  ASSERT_EQ(code, 0);
  const simbroker::Market &market = s_broker->GetMarket();
  const simbroker::Contract &rebar = *market.Find("SHFE,F,rb,0000");
  const std::wstring contract = Utf8ToWide(rebar.no);
  // Asks for the fills afresh on each call and keeps those of one order, because the account
  // collects fills of several orders in this test. The result is an empty array until the order
  // has a fill.
  auto fillsOf = [&](const json &placed) {
    const std::string id = placed["data"].value("OrderId", "");
    json mine = json::array();
    const json fills = Query(TodayFill, token);
    for (const json &f : fills["data"]) {
      if (f["OrderId"] == id) mine.push_back(f);
    }
    return mine;
  };
  // A market order: price type '1' with 0 as the price. It is a single lot and has its fill by the
  // first query, without a wait.
  const json bought = Order(token, L"rb", L"SHFE", contract.c_str(), 'B', '1', 0, 1);
  ASSERT_EQ(bought.value("code", -1), 0) << bought;
  const json boughtFills = fillsOf(bought);
  ASSERT_EQ(boughtFills.size(), 1u);
  EXPECT_EQ(boughtFills[0]["MatchPrice"], simbroker::TouchOf(market, rebar, TimeOf(boughtFills[0]["MatchTime"])).ask);

  // Closes the lot bought above, so it depends on that order being filled. The limit of 1 is low
  // enough to cross the market at once.
  const json sold = Order(token, L"rb", L"SHFE", contract.c_str(), 'S', '2', 1, 1, 'C');
  ASSERT_EQ(sold.value("code", -1), 0) << sold;
  const json soldFills = fillsOf(sold);
  ASSERT_EQ(soldFills.size(), 1u);
  const double bid = simbroker::TouchOf(market, rebar, TimeOf(soldFills[0]["MatchTime"])).bid;
  EXPECT_EQ(soldFills[0]["MatchPrice"], bid);
  // Shows that the fill is nowhere near the limit of 1.
  EXPECT_GT(bid, 1000);

  // The lowest the path comes to in the next minutes, below today's ask.
  const time_t now = s_broker->Now();
  double low = market.PriceAt(rebar, now + 60);
  // Looks ahead at whole minutes, from now + 60 to now + 420 seconds. This is possible because
  // PriceAt can be asked for a time that the broker's clock has not reached.
  for (time_t t = now + 60; t < now + 8 * 60; t += 60) low = std::min(low, market.PriceAt(rebar, t));
  // With a low at or above the ask, the order would cross at once and not test a resting one, so
  // the test is skipped rather than failed.
  if (low >= simbroker::TouchOf(market, rebar, now).ask) GTEST_SKIP() << "the market does not come down here";
  const json resting = Order(token, L"rb", L"SHFE", contract.c_str(), 'B', '2', low, 1);
  ASSERT_EQ(resting.value("code", -1), 0) << resting;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Filled again by the loop below until a fill shows up or the 20 seconds are over.
  json restingFills = fillsOf(resting);
  while (restingFills.empty() && std::chrono::steady_clock::now() < deadline) restingFills = fillsOf(resting);
  ASSERT_EQ(restingFills.size(), 1u);
  // At most the limit, not equal to it, as the market may already be lower when the order is
  // filled.
  EXPECT_LE(restingFills[0]["MatchPrice"].get<double>(), low);
}

TEST_F(SimBrokerRestTest, ARestingOrderIsCancellableOnce) {
  int code = 0;
  const std::wstring token = Login(L"sim001", L"123456", &code);
  ASSERT_EQ(code, 0);
  const std::wstring contract = MainContract("DCE,F,m,0000");
  // A limit of 1 can't be reached, so the order stays open for the whole test and the cancel has
  // something to work on.
  const json placed = Order(token, L"m", L"DCE", contract.c_str(), 'B', '2', 1, 1);  // far below the market
  ASSERT_EQ(placed.value("code", -1), 0) << placed;
  const std::string id = placed["data"]["OrderId"];
  const json cancellable = Query(TodayCancel, token);
  ASSERT_EQ(cancellable["data"].size(), 1u);
  EXPECT_EQ(cancellable["data"][0]["OrderId"], id);
  // An open order holds back its margin as frozen deposit; cancelling has to release all of it, as
  // the last check of this test shows.
  EXPECT_GT(Query(FundQuery, token)["data"]["FrozenDeposit"].get<double>(), 0);

  const std::wstring wideId(id.begin(), id.end());
  EXPECT_EQ(Query(OrderCancel, token, {wideId}).value("code", -1), 0);
  EXPECT_TRUE(Query(TodayCancel, token)["data"].empty());
  // The second cancel fails because a cancelled order is no longer an open one.
  EXPECT_EQ(Query(OrderCancel, token, {wideId}).value("code", -1), simbroker::kUnknownOrder);
  EXPECT_EQ(Query(FundQuery, token)["data"]["FrozenDeposit"], 0.0);
}

TEST_F(SimBrokerRestTest, OrdersItCannotTakeGetErrorReplies) {
  int code = 0;
  const std::wstring token = Login(L"sim001", L"123456", &code);
  ASSERT_EQ(code, 0);
  const std::wstring contract = MainContract("CFFEX,F,IF,0000");
  // 1000 lots need more margin than the account has. The request is valid otherwise, so the funds
  // are the reason for the refusal.
  EXPECT_EQ(Order(token, L"IF", L"CFFEX", contract.c_str(), 'B', '1', 0, 1000).value("code", -1),
            simbroker::kInsufficientFunds);
  EXPECT_EQ(Order(token, L"IF", L"CFFEX", L"9912", 'B', '2', 3900, 1).value("code", -1), simbroker::kUnknownContract);
  // 'X' is neither 'B' nor 'S'.
  EXPECT_EQ(Order(token, L"IF", L"CFFEX", contract.c_str(), 'X', '2', 3900, 1).value("code", -1), simbroker::kBadOrder);
  EXPECT_EQ(Order(token, L"IF", L"CFFEX", contract.c_str(), 'B', '2', 3900.1, 1).value("code", -1),
            simbroker::kBadOrder);  // off the tick grid
  EXPECT_EQ(Order(token, L"IF", L"CFFEX", contract.c_str(), 'S', '2', 3900, 1, 'C').value("code", -1),
            simbroker::kBadOrder);  // nothing to close
  EXPECT_EQ(Order(L"stale-token", L"IF", L"CFFEX", contract.c_str(), 'B', '2', 3900, 1).value("code", -1),
            simbroker::kNotLoggedIn);
  EXPECT_EQ(Query(TodayOrder, L"").value("code", -1), simbroker::kNotLoggedIn);
}


// Sum of the account's position lots in `commodity` on `side` in a
// positions reply.
int Lots(const json &positions, const char *commodity, char side) {
  int lots = 0;
  for (const json &p : positions["data"]) {
    // Both sides of a commodity can be held at once, so the side has to match too. It is compared
    // as a number, the char's code.
    if (p["CommodityNo"] == commodity && p["MatchSide"] == side) lots += p["PositionQty"].get<int>();
  }
  return lots;
}

// Takes one position through its stages: 2 lots long after the price update, 2 short after the
// reverse, and 2 on each side after the lock. Each step needs the position the step before it
// left.
TEST_F(SimBrokerRestTest, APriceUpdateFillsAndReverseAndLockTurnThePosition) {
  int code = 0;
  const std::wstring token = Login(L"sim002", L"123456", &code);
  ASSERT_EQ(code, 0);
  const std::wstring contract = MainContract("DCE,F,i,0000");
  const json placed = Order(token, L"i", L"DCE", contract.c_str(), 'B', '2', 1, 2);  // far below the market
  ASSERT_EQ(placed.value("code", -1), 0) << placed;
  const std::wstring id = Utf8ToWide(placed["data"]["OrderId"].get<std::string>());
  EXPECT_EQ(Query(OrderUpdate, token, {id, L"1.3"}).value("code", -1), simbroker::kBadOrder);  // off the grid
  // Here the price is fine and the order id is the one that doesn't exist, so the code differs
  // from the line above.
  EXPECT_EQ(Query(OrderUpdate, token, {L"S999999", L"2000"}).value("code", -1), simbroker::kUnknownOrder);
  ASSERT_EQ(Query(OrderUpdate, token, {id, L"2000"}).value("code", -1), 0);  // now above the market
  json positions = QueryUntil(UserPosition, token, [](const json &r) { return Lots(r, "i", 'B') == 2; });
  // Checks the awaited condition once more, so a wait that ran out fails here with the positions
  // printed.
  ASSERT_EQ(Lots(positions, "i", 'B'), 2) << positions;
  EXPECT_EQ(Query(OrderUpdate, token, {id, L"1000"}).value("code", -1), simbroker::kUnknownOrder);  // filled
  // A lot's margin and fee, as the position list and the margin query give them.
  const json margin = Query(ContractMargin, token, {L"DCE", L"70", L"i", L"i" + contract});
  ASSERT_EQ(margin.value("code", -1), 0) << margin;
  EXPECT_EQ(margin["data"]["Margin"]["CommodityNo"], "i");
  EXPECT_EQ(margin["data"]["Margin"]["CommodityType"], 'F');
  EXPECT_GT(margin["data"]["Margin"]["MarginValue"].get<double>(), 0);
  json ore;
  for (const json &p : positions["data"]) {
    // Keeps the last matching row; price, margin and fee below are those of this row.
    if (p["CommodityNo"] == "i") ore = p;
  }
  EXPECT_EQ(margin["data"]["Fee"]["FeeValue"], ore["FeeValue"]);
  // Raised above the market, it filled at the market, not at 2000.
  const double price = ore["PositionPrice"];
  EXPECT_LT(price, 2000);
  // One lot's margin: price times 100 units times 10 %. At a price of 780 that is 7800.
  EXPECT_DOUBLE_EQ(ore["MarginValue"].get<double>(), price * 100 * 0.1);
  EXPECT_EQ(Query(ContractMargin, token, {L"DCE", L"70", L"i", L"i9999"}).value("code", -1),
            simbroker::kUnknownContract);

  // Reverse: the long lots are closed and as many opened short.
  EXPECT_EQ(Order(token, L"i", L"DCE", contract.c_str(), 'B', '2', 1000, 2, 'O', OrderReverse).value("code", -1),
            simbroker::kBadOrder);  // no short position to turn
  // The side is that of the new position: 'S' sells the 2 long lots and opens 2 short. The limit
  // of 500 is meant to lie below the market, so that both parts fill.
  ASSERT_EQ(Order(token, L"i", L"DCE", contract.c_str(), 'S', '2', 500, 2, 'O', OrderReverse).value("code", -1), 0);
  // Waits for both halves, as a reply in between could show the long lots gone and the short ones
  // not yet there.
  positions = QueryUntil(UserPosition, token,
                         [](const json &r) { return Lots(r, "i", 'B') == 0 && Lots(r, "i", 'S') == 2; });
  EXPECT_EQ(Lots(positions, "i", 'B'), 0) << positions;
  EXPECT_EQ(Lots(positions, "i", 'S'), 2) << positions;
  // Lock: as many lots opened long against the short ones, which stay.
  ASSERT_EQ(Order(token, L"i", L"DCE", contract.c_str(), 'B', '2', 2000, 2, 'O', OrderLock).value("code", -1), 0);
  positions = QueryUntil(UserPosition, token, [](const json &r) { return Lots(r, "i", 'B') == 2; });
  // Buying with OrderLock must not close the short lots, as a plain netting of the two sides
  // would; both counts are 2 afterwards.
  EXPECT_EQ(Lots(positions, "i", 'B'), 2) << positions;
  EXPECT_EQ(Lots(positions, "i", 'S'), 2) << positions;
}

TEST_F(SimBrokerRestTest, PasswordChangeAndWatchList) {
  int code = 0;
  const std::wstring token = Login(L"sim001", L"123456", &code);
  ASSERT_EQ(code, 0);
  struct Case {
    std::vector<std::wstring> params;
    int code;
  };
  // The parameters are account, old password, new password and its repetition. In the second case
  // the password is right for sim002, but the token belongs to sim001, so another account can't be
  // changed with it.
  const Case refused[] = {{{L"sim001", L"wrong", L"654321", L"654321"}, simbroker::kWrongPassword},
                          {{L"sim002", L"123456", L"654321", L"654321"}, simbroker::kWrongPassword},
                          {{L"sim001", L"123456", L"654321", L"654322"}, simbroker::kBadRequest},
                          {{L"sim001", L"123456", L"65", L"65"}, simbroker::kBadRequest}};
  // All of these have to be refused without effect, since the accepted change below still gives
  // the first password as the old one.
  for (const Case &c : refused) EXPECT_EQ(Query(UserPassUpdate, token, c.params).value("code", -1), c.code);
  ASSERT_EQ(Query(UserPassUpdate, token, {L"sim001", L"123456", L"654321", L"654321"}).value("code", -1), 0);
  EXPECT_EQ(Login(L"sim001", L"123456", &code), L"");
  EXPECT_EQ(code, simbroker::kWrongPassword);
  EXPECT_NE(Login(L"sim001", L"654321", &code), L"");
  // Puts the first password back, using the token issued before the change; so a password change
  // must not end a running session.
  ASSERT_EQ(Query(UserPassUpdate, token, {L"sim001", L"654321", L"123456", L"123456"}).value("code", -1), 0);

  const std::wstring soy = MainContract("DCE,F,m,0000");
  // The last two parameters go together: contract "0000" with flag 1 asks for the main contract,
  // whichever it is at the time.
  ASSERT_EQ(Query(OptionAdd, token, {L"SHFE", L"cu", L"70", L"0000", L"1"}).value("code", -1), 0);
  ASSERT_EQ(Query(OptionAdd, token, {L"DCE", L"m", L"70", soy, L"0"}).value("code", -1), 0);
  ASSERT_EQ(Query(OptionAdd, token, {L"DCE", L"m", L"70", soy, L"0"}).value("code", -1), 0);  // already there
  // The program names the contract by its code, as its market tree has it.
  ASSERT_EQ(Query(OptionAdd, token, {L"DCE", L"m", L"70", L"m" + soy, L"0"}).value("code", -1), 0);
  // The code belongs to commodity m, so it is refused under cu even though the contract exists.
  EXPECT_EQ(Query(OptionAdd, token, {L"SHFE", L"cu", L"70", L"m" + soy, L"0"}).value("code", -1),
            simbroker::kUnknownContract);
  EXPECT_EQ(Query(OptionAdd, token, {L"DCE", L"m", L"70", L"9999", L"0"}).value("code", -1),
            simbroker::kUnknownContract);
  json list = Query(OptionQuery, token);
  // Four accepted adds give two rows, as the repeated one and the one by full code name a contract
  // that is already listed.
  ASSERT_EQ(list["data"].size(), 2u) << list;
  EXPECT_EQ(list["data"][0]["CommodityNo"], "cu");
  EXPECT_EQ(list["data"][0]["IsMain"], true);
  // The row stored as "0000" comes back with the number of the current main contract.
  EXPECT_EQ(Utf8ToWide(list["data"][0]["Contracts"]["ContractNo"].get<std::string>()),
            MainContract("SHFE,F,cu,0000"));
  EXPECT_EQ(list["data"][1]["Contracts"]["ContractCode"], "m" + WideToUtf8(soy));
  // Deleted in the same form as it was added, "0000" with flag 1, not by the number the list
  // shows.
  ASSERT_EQ(Query(OptionDel, token, {L"SHFE", L"cu", L"70", L"0000", L"1"}).value("code", -1), 0);
  list = Query(OptionQuery, token);
  ASSERT_EQ(list["data"].size(), 1u) << list;
  EXPECT_EQ(list["data"][0]["CommodityNo"], "m");
}


std::wstring DayText(time_t t) {
  // "2026-03-02" takes 10 characters and the terminating zero, so 16 is enough.
  char text[16];
  tm local{};
  localtime_r(&t, &local);
  strftime(text, sizeof text, "%Y-%m-%d", &local);
  return Utf8ToWide(text);
}

// Checks the history lists against each other and then against the fund statement, so the expected
// values are worked out from the replies themselves instead of being fixed.
TEST_F(SimBrokerRestTest, HistoryAndSettlementQueriesAgreeWithEachOther) {
  int code = 0;
  const std::wstring token = Login(L"sim002", L"123456", &code);
  ASSERT_EQ(code, 0);
  const time_t now = s_broker->Now();
  // From 30 days ago up to yesterday; today is left out because it has not been settled yet.
  const std::vector<std::wstring> month = {DayText(now - 30 * 86400), DayText(now - 86400)};
  const json fills = Query(HistoryFill, token, month);
  const json closes = Query(HistoryClose, token, month);
  const json positions = Query(HistoryPosition, token, month);
  ASSERT_EQ(closes.value("code", -1), 0) << closes;
  // Every trading day closes yesterday's lots and opens new ones; the last
  // day (yesterday) closes those too, at its settlement.
  const size_t days = positions["data"].size() + 1;
  EXPECT_GE(days, 15u);
  EXPECT_EQ(closes["data"].size(), days + 1);
  ASSERT_EQ(fills["data"].size(), 2 * days + 1);
  double fees = 0, closeProfit = 0;
  for (const json &f : fills["data"]) fees += f["FeeValue"].get<double>();
  for (const json &c : closes["data"]) closeProfit += c["CloseProfit"].get<double>();
  // The period starts in the middle of the trading, so its first fill closes a lot opened the day
  // before; the second opens that day's lot, which is the first position row.
  EXPECT_EQ(fills["data"][0]["PositionEffect"], 'C');
  EXPECT_EQ(fills["data"][1]["PositionEffect"], 'O');
  EXPECT_EQ(fills["data"][1]["MatchPrice"], positions["data"][0]["PositionPrice"]);

  const json statement = Query(FundStatement, token, month);
  ASSERT_EQ(statement.value("code", -1), 0) << statement;
  const json &s = statement["data"];
  EXPECT_DOUBLE_EQ(s["Fee"].get<double>(), fees);
  EXPECT_NEAR(s["CloseProfit"].get<double>(), closeProfit, 1e-6);
  EXPECT_EQ(s["Equity"], s["TermEnd"]);
  EXPECT_DOUBLE_EQ(s["Available"].get<double>(), s["Equity"].get<double>() - s["OccupyDeposit"].get<double>());
  // Nothing is held after the last settlement, so there is neither floating profit nor margin in
  // use.
  EXPECT_EQ(s["FloatProfit"], 0.0);
  EXPECT_EQ(s["OccupyDeposit"], 0.0);
  // The deposit was made before this period; the query over the whole history below finds it.
  EXPECT_EQ(s["CashInValue"], 0.0);
  // The last settlement's equity is the account's opening equity today.
  const json funds = Query(FundQuery, token)["data"];
  EXPECT_DOUBLE_EQ(funds["TermInitial"].get<double>(), s["Equity"].get<double>());

  // Over the whole history: funded once, and the equity is what the trading made of it.
  const std::vector<std::wstring> always = {L"2000-01-01", DayText(now)};
  const json cash = Query(CashQuery, token, always);
  ASSERT_EQ(cash["data"]["Params"].size(), 1u) << cash;
  EXPECT_EQ(cash["data"]["Params"][0]["CashInValue"], 1000000.0);
  const json whole = Query(FundStatement, token, always)["data"];
  // The period begins before the account was funded, so it starts from 0.
  EXPECT_EQ(whole["TermInitial"], 0.0);
  // For example, a close profit of 5000, fees of 300 and no floating profit give 1000000 + 5000 -
  // 300 = 1004700.
  EXPECT_NEAR(whole["TermEnd"].get<double>(),
              1000000.0 + whole["CloseProfit"].get<double>() - whole["Fee"].get<double>() +
                  whole["FloatProfit"].get<double>(),
              1e-6);
  EXPECT_EQ(Query(HistoryFill, token, {L"yesterday", L"today"}).value("code", -1), simbroker::kBadRequest);
  // A valid period without trading is a success with an empty list, unlike the unreadable days
  // above.
  EXPECT_TRUE(Query(HistoryFill, token, {L"2000-01-01", L"2000-12-31"})["data"].empty());
}


// The reply to `id` sent with `entity` and the token, parsed.
template <class Entity>
json Send(int id, Entity &entity, const std::wstring &token) {
  // Set on each call, so one entity can be sent several times and changed in between, as the tests
  // below do.
  entity.SetToken(token.c_str());
  std::unique_ptr<HttpResult> result(CallRequest(id, &entity));
  // No result or no body gives a null value; a body that isn't JSON gives a discarded one instead
  // of an exception.
  return result != nullptr && result->Body != nullptr ? json::parse(result->Body, nullptr, false) : json();
}

// A template, so it serves each entity class with these four setters without needing a common
// base. The contract is given by its number alone, without the commodity in front.
template <class Entity>
void Name(Entity &e, const std::wstring &contract) {
  e.SetExchangeNo(L"CZCE");
  e.SetCommodityType('F');
  e.SetCommodityNo(L"TA");
  e.SetContractNo(contract.c_str());
}

// Uses one account throughout: buys 2 lots, lets a stop rule close them, lets a conditional order
// open 1 lot again, and then sets a last rule on that lot. The row indexes and lot counts depend
// on this order.
TEST_F(SimBrokerRestTest, StopRulesAndConditionalOrdersTriggerOnTheSimulatedPrice) {
  int code = 0;
  const std::wstring token = Login(L"sim001", L"123456", &code);
  ASSERT_EQ(code, 0);
  const std::wstring contract = MainContract("CZCE,F,TA,0000");
  ASSERT_EQ(Order(token, L"TA", L"CZCE", contract.c_str(), 'B', '2', 9000, 2).value("code", -1), 0);
  ASSERT_EQ(Lots(QueryUntil(UserPosition, token, [](const json &r) { return Lots(r, "TA", 'B') == 2; }), "TA", 'B'),
            2);

  // A rule beyond the position is refused; one that the price cannot reach waits.
  CSPLHttpEntity rule;
  Name(rule, contract);
  rule.SetMatchSide('B');
  // One lot more than the 2 held, which is the reason for the refusal; the same entity passes
  // below with 2.
  rule.SetOrderQty(3);
  rule.SetCloseType('A');
  rule.SetStopWin(90000);
  EXPECT_EQ(Send(StopWinLossSet, rule, token).value("code", -1), simbroker::kBadOrder);
  rule.SetOrderQty(2);
  ASSERT_EQ(Send(StopWinLossSet, rule, token).value("code", -1), 0);
  // Selects rules by contract and side. It is used again for each later rule query.
  CPLHttpEntity which;
  Name(which, contract);
  which.SetMatchSide('B');
  json rules = Send(StopWinLossQuery, which, token);
  ASSERT_EQ(rules["data"].size(), 1u) << rules;
  EXPECT_EQ(rules["data"][0]["State"], 1);
  EXPECT_EQ(rules["data"][0]["RealQty"], 2);
  EXPECT_EQ(rules["data"][0]["CloseType"], 'A');

  // A stop-loss above the market closes the lots at once.
  CUPLHttpEntity change;
  Name(change, contract);
  change.SetRecordId(rules["data"][0]["Id"].get<int64_t>());
  change.SetMatchSide('B');
  change.SetOrderQty(2);
  change.SetCloseType('A');
  change.SetStopWin(90000);
  // A long position is stopped once the price is at or below this value, and the price is already
  // lower, so the rule triggers without waiting for a move.
  change.SetStopLoss(8998);
  change.SetState(0);  // on: the change path reads State inverted
  ASSERT_EQ(Send(StopWinLossMod, change, token).value("code", -1), 0);
  EXPECT_EQ(Lots(QueryUntil(UserPosition, token, [](const json &r) { return Lots(r, "TA", 'B') == 0; }), "TA", 'B'),
            0);
  // A rule that has triggered stays in the list with State 0, so the next rule will be the second
  // row.
  EXPECT_EQ(Send(StopWinLossQuery, which, token)["data"][0]["State"], 0);
  const json orders = Query(TodayOrder, token);
  bool stopped = false;
  // One such order is enough. '8' as the source together with 'C' tells the close made by the rule
  // from the buy placed by hand.
  for (const json &o : orders["data"]) stopped |= o["OrderOpType"] == '8' && o["PositionEffect"] == 'C';
  EXPECT_TRUE(stopped) << orders;

  // Conditional orders: one whose condition holds is placed, one that cannot wait.
  CTJDHttpEntity now, never;
  // Both orders get the same fields, so the condition type set after the loop is the one thing
  // that makes them behave differently.
  for (CTJDHttpEntity *c : {&now, &never}) {
    Name(*c, contract);
    c->SetOrderType('1');
    c->SetTimeInForce(2);
    c->SetOrderSide('B');
    c->SetOrderQty(1);
    c->SetPositionEffect('O');
    c->SetPriceType(1);
    c->SetConditionPrice(2);
  }
  now.SetConditionType(1);    // last >= 2
  never.SetConditionType(2);  // last <= 2
  ASSERT_EQ(Send(ConditionAdd, now, token).value("code", -1), 0);
  ASSERT_EQ(Send(ConditionAdd, never, token).value("code", -1), 0);
  const json conditions = QueryUntil(ConditionQry, token, [](const json &r) {
    // The size is tested first, so the row is not read from a list that is still empty.
    return r["data"].size() == 2 && r["data"][0]["Status"] == 4;
  });
  ASSERT_EQ(conditions["data"].size(), 2u) << conditions;
  EXPECT_EQ(conditions["data"][0]["Status"], 4);
  EXPECT_EQ(conditions["data"][1]["Status"], 1);
  EXPECT_EQ(conditions["data"][1]["ContractNo"], WideToUtf8(contract));
  // Exactly 1 lot: the 2 bought first were closed by the stop rule, and the waiting order has
  // opened nothing.
  EXPECT_EQ(Lots(QueryUntil(UserPosition, token, [](const json &r) { return Lots(r, "TA", 'B') == 1; }), "TA", 'B'),
            1);
  // The orders lists tell the placed order by its source ("委托操作").
  const json placedOrders = Query(TodayOrder, token);
  int placed = 0;
  // Adds 1 for each match. The count has to be exactly 1, so a condition that placed its order
  // twice would be noticed.
  for (const json &o : placedOrders["data"]) placed += o["OrderOpType"] == '5' && o["PositionEffect"] == 'O';
  EXPECT_EQ(placed, 1) << placedOrders;

  never.SetId(conditions["data"][1]["Id"].get<int64_t>());
  // The condition becomes last <= 4, which the price still doesn't meet, so the order goes on
  // waiting and can be changed again.
  never.SetConditionPrice(4);
  EXPECT_EQ(Send(ConditionUpdate, never, token).value("code", -1), 0);
  never.SetPriceType(7);
  EXPECT_EQ(Send(ConditionUpdate, never, token).value("code", -1), simbroker::kBadOrder);
  EXPECT_EQ(Query(ConditionQry, token)["data"][1]["ConditionPrice"], 4.0);
  EXPECT_EQ(Send(ConditionDel, never, token).value("code", -1), 0);
  // A deleted conditional order stays in the list with Status 2, yet a second delete is refused as
  // unknown.
  EXPECT_EQ(Query(ConditionQry, token)["data"][1]["Status"], 2);
  EXPECT_EQ(Send(ConditionDel, never, token).value("code", -1), simbroker::kUnknownOrder);

  // A rule can be switched off and deleted.
  rule.SetOrderQty(1);
  // The quantity was set to 1 because a single lot is held now; 2 would be more than the position.
  ASSERT_EQ(Send(StopWinLossSet, rule, token).value("code", -1), 0);
  rules = Send(StopWinLossQuery, which, token);
  ASSERT_EQ(rules["data"].size(), 2u) << rules;
  COPLHttpEntity off;
  Name(off, contract);
  off.SetMatchSide('B');
  // Row 0 is the rule that has already triggered, so the new one is row 1.
  off.SetRecordId(rules["data"][1]["Id"].get<int64_t>());
  off.SetEnable(false);
  ASSERT_EQ(Send(StopWinLossEnable, off, token).value("code", -1), 0);
  // Switching off keeps the row and sets State to 0. Deleting below removes it, unlike a
  // conditional order, which stays listed.
  EXPECT_EQ(Send(StopWinLossQuery, which, token)["data"][1]["State"], 0);
  ASSERT_EQ(Send(StopWinLossDel, off, token).value("code", -1), 0);
  EXPECT_EQ(Send(StopWinLossQuery, which, token)["data"].size(), 1u);
  EXPECT_EQ(Send(StopWinLossDel, off, token).value("code", -1), simbroker::kUnknownOrder);
}

}  // namespace
