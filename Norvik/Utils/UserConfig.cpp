/*
 * Holds an account's settings in memory and moves them to and from the JSON file in that account's
 * folder. Load puts the defaults back first and then overwrites each member for which the file has
 * a usable value, so a missing or partial file still leaves a full set. Save writes to the path
 * that the last Load remembered, so a Load has to come first. The members are used without a lock,
 * which is why the entry points are bound to the UI thread.
 */
#include "Utils/UserConfig.h"

#include <win32/ui_thread.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "Utils/Encoding.h"
#include "Utils/JsonNumber.h"
#include "Utils/SysUtils.h"

namespace {

// Virtual-key codes of the default hot keys.
constexpr uint16_t kKeyDigit1 = 0x31;
constexpr uint16_t kKeyDigit3 = 0x33;
constexpr uint16_t kKeyDigit4 = 0x34;
constexpr uint16_t kKeyDigit6 = 0x36;
constexpr uint16_t kKeyPadDecimal = 0x6E;
constexpr uint16_t kKeyEnter = 0x0D;

// Must stay in step with the pattern in ParseLocalTime, which reads this text back.
constexpr char kTimeFormat[] = "%04d-%02d-%02d %02d:%02d:%02d";

std::string LocalTimeText(int64_t seconds) {
  time_t when = static_cast<time_t>(seconds);
  tm local{};
  localtime_r(&when, &local);
  char text[64];
  // tm counts years from 1900 and months from 0: tm_year 100 with tm_mon 0 prints as 2000-01.
  std::snprintf(text, sizeof(text), kTimeFormat, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                local.tm_min, local.tm_sec);
  return text;
}

// The calendar time of a local "Y-M-D h:m:s" text (missing parts are 0);
// false for a text that is not a valid date and time.
bool ParseLocalTime(const std::string &text, int64_t &seconds) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Parts the scan does not reach keep their 0. A date alone therefore means midnight, while a
  // text without a month or day fails the range check below.
  std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59) {
    return false;
  }
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // Lets mktime work out whether daylight saving time applies on that date; a fixed 0 would shift
  // summer times by an hour in zones that observe it.
  local.tm_isdst = -1;
  time_t when = mktime(&local);
  if (when == static_cast<time_t>(-1)) return false;
  seconds = when;
  return true;
}

// Each reader takes a present value of the right type and leaves the member
// alone otherwise.
void ReadBool(const nlohmann::json &object, const char *key, bool &member) {
  auto it = object.find(key);
  // The number 1 or the text "true" is not a JSON boolean and leaves the member as it was.
  if (it != object.end() && it->is_boolean()) member = it->get<bool>();
}

void ReadInt32(const nlohmann::json &object, const char *key, int32_t &member) {
  auto it = object.find(key);
  if (it == object.end()) return;
  // The bounds are those of the member's own type, so that the cast does not cut a value off.
  if (auto value = JsonInteger(*it, INT32_MIN, INT32_MAX)) member = static_cast<int32_t>(*value);
}

void ReadUint16(const nlohmann::json &object, const char *key, uint16_t &member) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (auto value = JsonInteger(*it, 0, UINT16_MAX)) member = static_cast<uint16_t>(*value);
}

void ReadTextIfPresent(const nlohmann::json &object, const char *key, std::wstring &member) {
  auto it = object.find(key);
  if (it != object.end() && it->is_string()) member = Utf8ToWide(it->get<std::string>());
}

}  // namespace

CUserConfig *CUserConfig::GetInstance() {
  UI_THREAD_ONLY();
  // Created on the first call and not deleted here, so the pointer stays usable while other static
  // objects are destroyed at exit.
  static CUserConfig *config = new CUserConfig();
  return config;
}

void CUserConfig::SetDefaults() {
  m_orderVerify = true;
  m_customize = false;
  m_streamline = false;
  m_orderTip = true;
  m_limitPrice = false;
  m_orderType = 0;
  m_dealVoice.clear();
  m_currency = L"JB";
  m_riskDisclosureTime = 0;
  // With an empty path Save does nothing, so Load has to set the path after this call, not before
  // it.
  m_filePath.clear();
  // Each hot key starts with the same code in its first and third parts. Load replaces only `key`
  // and `modifiers`, so the remaining part keeps what is set here.
  m_buyKey = {kKeyDigit1, 0, kKeyDigit1};
  m_sellKey = {kKeyDigit3, 0, kKeyDigit3};
  m_buySuperKey = {kKeyDigit4, 0, kKeyDigit4};
  m_sellSuperKey = {kKeyDigit6, 0, kKeyDigit6};
  m_cancelAllKey = {kKeyPadDecimal, 0, kKeyPadDecimal};
  m_cancelLastKey = {kKeyEnter, 0, kKeyEnter};
  m_buySuperPoint = 0;
  m_sellSuperPoint = 0;
  m_availableField = true;
  m_equityField = true;
  m_markcloseprofitField = true;
  m_feeField = true;
  m_floatprofitField = true;
  m_markfloatprofitField = false;
  m_occupydepositField = true;
  m_frozendepositField = false;
  m_riskField = true;
  m_currencyField = false;
}

int CUserConfig::Load(const std::wstring &folder) {
  UI_THREAD_ONLY();
  // A new account never inherits the settings of the one before it.
  bool streamline = m_streamline;
  SetDefaults();
  // This setting is neither read from the file nor written by Save, so without this line each Load
  // would switch it off.
  m_streamline = streamline;
  // Set before the file is read, so that Save can create the file for an account that has none yet
  // and for which Load returns 0.
  m_filePath = folder + L"/Config.json";

  std::wstring text = ReadFileToWide(m_filePath.c_str(), -1);
  // A missing, unreadable or empty file ends here alike, with the defaults in force.
  if (text.empty()) return 0;
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // line tests.
  nlohmann::json object = nlohmann::json::parse(WideToUtf8(text), nullptr, false);
  if (object.is_discarded() || !object.is_object()) return 0;

  ReadBool(object, "orderverify", m_orderVerify);
  ReadBool(object, "customize", m_customize);
  ReadBool(object, "ordertip", m_orderTip);
  ReadBool(object, "limitprice", m_limitPrice);
  ReadInt32(object, "ordertype", m_orderType);
  ReadTextIfPresent(object, "dealvoice", m_dealVoice);
  ReadTextIfPresent(object, "currency", m_currency);
  auto risk = object.find("riskdisclosurebook");
  // The result can be ignored, because a text that fails to parse leaves the time at the 0 from
  // SetDefaults.
  if (risk != object.end() && risk->is_string()) ParseLocalTime(risk->get<std::string>(), m_riskDisclosureTime);
  ReadUint16(object, "buykey", m_buyKey.key);
  ReadUint16(object, "buyckey", m_buyKey.modifiers);
  ReadUint16(object, "sellkey", m_sellKey.key);
  ReadUint16(object, "sellckey", m_sellKey.modifiers);
  ReadUint16(object, "buysuperkey", m_buySuperKey.key);
  ReadUint16(object, "buysuperckey", m_buySuperKey.modifiers);
  ReadUint16(object, "sellsuperkey", m_sellSuperKey.key);
  ReadUint16(object, "sellsuperckey", m_sellSuperKey.modifiers);
  ReadUint16(object, "cancelallkey", m_cancelAllKey.key);
  ReadUint16(object, "cancelallckey", m_cancelAllKey.modifiers);
  ReadUint16(object, "cancellastkey", m_cancelLastKey.key);
  ReadUint16(object, "cancellastckey", m_cancelLastKey.modifiers);
  ReadInt32(object, "buysuperpoint", m_buySuperPoint);
  ReadInt32(object, "sellsuperpoint", m_sellSuperPoint);
  auto fund = object.find("fund");
  // If "fund" is absent or not an object, the ten field switches keep their defaults.
  if (fund != object.end() && fund->is_object()) {
    ReadBool(*fund, "available_field", m_availableField);
    ReadBool(*fund, "equity_field", m_equityField);
    ReadBool(*fund, "markcloseprofit_field", m_markcloseprofitField);
    ReadBool(*fund, "fee_field", m_feeField);
    ReadBool(*fund, "floatprofit_field", m_floatprofitField);
    ReadBool(*fund, "markfloatprofit_field", m_markfloatprofitField);
    ReadBool(*fund, "occupydeposit_field", m_occupydepositField);
    ReadBool(*fund, "frozendeposit_field", m_frozendepositField);
    ReadBool(*fund, "risk_field", m_riskField);
    ReadBool(*fund, "currency_field", m_currencyField);
  }
  // 1 means that the file held a JSON object, not that every setting was found in it: members that
  // were missing or of the wrong type still have their defaults.
  return 1;
}

int CUserConfig::Save() {
  UI_THREAD_ONLY();
  // No Load has chosen a folder yet, so there is nowhere to write.
  if (m_filePath.empty()) return 0;
  // nlohmann's object keeps its keys sorted, which gives the file's ascending
  // key order.
  nlohmann::json object = {
      {"orderverify", m_orderVerify},
      {"customize", m_customize},
      {"ordertip", m_orderTip},
      {"limitprice", m_limitPrice},
      {"ordertype", m_orderType},
      {"dealvoice", WideToUtf8(m_dealVoice)},
      {"currency", WideToUtf8(m_currency)},
      {"riskdisclosurebook", LocalTimeText(m_riskDisclosureTime)},
      {"buykey", m_buyKey.key},
      {"buyckey", m_buyKey.modifiers},
      {"sellkey", m_sellKey.key},
      {"sellckey", m_sellKey.modifiers},
      {"buysuperkey", m_buySuperKey.key},
      {"buysuperckey", m_buySuperKey.modifiers},
      {"sellsuperkey", m_sellSuperKey.key},
      {"sellsuperckey", m_sellSuperKey.modifiers},
      {"cancelallkey", m_cancelAllKey.key},
      {"cancelallckey", m_cancelAllKey.modifiers},
      {"cancellastkey", m_cancelLastKey.key},
      {"cancellastckey", m_cancelLastKey.modifiers},
      {"buysuperpoint", m_buySuperPoint},
      {"sellsuperpoint", m_sellSuperPoint},
      {"fund",
       {
           {"available_field", m_availableField},
           {"equity_field", m_equityField},
           {"markcloseprofit_field", m_markcloseprofitField},
           {"fee_field", m_feeField},
           {"floatprofit_field", m_floatprofitField},
           {"markfloatprofit_field", m_markfloatprofitField},
           {"occupydeposit_field", m_occupydepositField},
           {"frozendeposit_field", m_frozendepositField},
           {"risk_field", m_riskField},
           {"currency_field", m_currencyField},
       }},
  };
  // -1 puts everything on one line, and `false` leaves non-ASCII characters unescaped. The
  // `replace` handler puts a replacement character where a text is not valid UTF-8; the default
  // handler would throw.
  std::string text = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // `true` removes the old file first. The helper only appends, so a second object would otherwise
  // land behind the first and the next Load would reject the whole text. The helper converts to
  // the system code page, which ReadFileToWide undoes in Load.
  return AppendTextToFile(m_filePath.c_str(), Utf8ToWide(text), true) ? 1 : 0;
}
