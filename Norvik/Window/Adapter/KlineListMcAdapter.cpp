#include "Window/Adapter/KlineListMcAdapter.h"

#include "Utils/JsonDocument.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "atltime.h"
#include "soui/controls/SListView.h"

using rapidjson::Value;
using SOUI::SStringW;
using SOUI::SWindow;

namespace {

// The string `key` of `element`; false when it is missing or not a string.
bool StringField(const Value &element, const char *key, std::string &value) {
  const Value *text = JsonMember(element, key);
  if (text == nullptr || !text->IsString()) return false;
  value = JsonText(*text);
  return true;
}

// An integer text read as C's atoi reads it (leading numeric prefix, 0
// without one), clamped to 32 bits.
int32_t Int32Text(const std::string &text) {
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The local time of a reply's "date" and "time" texts; false for a date
// before 1970, a number out of range (a number the text does not supply is
// 0), a day its month lacks or a time the system cannot represent.
bool BarTime(const std::string &date, const std::string &time, int64_t &seconds) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  sscanf(date.c_str(), "%d-%d-%d", &year, &month, &day);
  sscanf(time.c_str(), "%d:%d:%d", &hour, &minute, &second);
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  const CTime bar(year, month, day, hour, minute, second);
  // mktime moves a day the month lacks (31 February) into the next month.
  if (bar.GetTime() == -1 || bar.GetDay() != day) return false;
  seconds = bar.GetTime();
  return true;
}

// One element of a reply's "data"; false when it is to be skipped.
bool RowOfElement(const Value &element, CKlineListRow &row) {
  if (!element.IsObject()) return false;
  std::string date, time, open, high, low, close, volume, amount;
  if (!StringField(element, "date", date) || !StringField(element, "time", time) ||
      !StringField(element, "open", open) || !StringField(element, "high", high) ||
      !StringField(element, "low", low) || !StringField(element, "close", close) ||
      !StringField(element, "volume", volume) || !StringField(element, "amount", amount))
    return false;
  if (!BarTime(date, time, row.m_time)) return false;
  row.m_open = std::atof(open.c_str());
  row.m_high = std::atof(high.c_str());
  row.m_low = std::atof(low.c_str());
  row.m_close = std::atof(close.c_str());
  row.m_volume = Int32Text(volume);
  row.m_amount = Int32Text(amount);
  return true;
}

const wchar_t *PriceColour(double value, double lastClose) {
  if (lastClose == 0 || value == lastClose) return L"#FFFFFF";
  return value > lastClose ? L"#FF0000" : L"#00FF00";
}

// An open above the last close is red; otherwise an open above its own
// bar's close (the bar fell) is green.
const wchar_t *OpenColour(const CKlineListRow &row, double lastClose) {
  if (lastClose == 0) return L"#FFFFFF";
  if (row.m_open > lastClose) return L"#FF0000";
  return row.m_open > row.m_close ? L"#00FF00" : L"#FFFFFF";
}

SStringW TimeText(int64_t seconds) { return CTime(seconds).Format(L"%m:%d %H:%M").c_str(); }

SStringW Int32Text(int32_t value) {
  SStringW text;
  text.Format(L"%d", value);
  return text;
}

}  // namespace

void CKlineListMcAdapter::LoadJson(const Value &document) {
  const Value *code = JsonMember(document, "code");
  if (code == nullptr || !code->IsNumber() || code->GetDouble() != 0) return;
  const Value *data = JsonMember(document, "data");
  if (data != nullptr && data->IsArray()) {
    for (const Value &element : data->GetArray()) {
      CKlineListRow row;
      if (RowOfElement(element, row)) m_rows.push_back(row);
    }
  }
  std::sort(m_rows.begin(), m_rows.end(),
            [](const CKlineListRow &a, const CKlineListRow &b) { return a.m_time < b.m_time; });
  ShowNewest();
}

void CKlineListMcAdapter::OnKline(const KlinePush &kline) {
  if (kline.m_period != m_klineType) return;
  CKlineListRow row;
  row.m_time = kline.m_time;
  row.m_open = kline.m_open;
  row.m_close = kline.m_close;
  row.m_high = kline.m_high;
  row.m_low = kline.m_low;
  row.m_volume = ClampToInt32(kline.m_volume);
  row.m_amount = ClampToInt32(kline.m_amount);
  auto held = std::find_if(m_rows.begin(), m_rows.end(),
                           [&](const CKlineListRow &r) { return r.m_time == row.m_time; });
  if (held != m_rows.end()) {
    // The rows are not re-sorted: an update of an older bar moves it last.
    m_rows.erase(held);
    m_rows.push_back(row);
    notifyDataSetInvalidated();
    return;
  }
  m_rows.push_back(row);
  ShowNewest();
}

void CKlineListMcAdapter::ShowNewest() {
  notifyDataSetChanged();
  if (m_list != nullptr && m_list->GetItemLocator() != nullptr)
    m_list->SetScrollPos(TRUE, m_list->GetItemLocator()->GetTotalHeight(), TRUE);
  notifyDataSetInvalidated();
}

void CKlineListMcAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  if (pItem == nullptr) return;
  BuildRow(pItem, xmlTemplate);
  if (position < 0 || position >= getCount()) return;
  const CKlineListRow &row = m_rows[static_cast<size_t>(position)];
  SetColumnAttribute(pItem, L"txt_time", L"text", TimeText(row.m_time));

  SStringW format;
  format.Format(L"%%.%df", m_priceDecimals);
  struct {
    const wchar_t *name;
    double value;
    const wchar_t *colour;
  } const prices[] = {
      {L"txt_open", row.m_open, OpenColour(row, m_lastClose)},
      {L"txt_high", row.m_high, PriceColour(row.m_high, m_lastClose)},
      {L"txt_low", row.m_low, PriceColour(row.m_low, m_lastClose)},
      {L"txt_close", row.m_close, PriceColour(row.m_close, m_lastClose)},
  };
  for (const auto &price : prices) {
    SStringW text;
    text.Format(format.c_str(), price.value);
    SetColumnAttribute(pItem, price.name, L"colorText", price.colour);
    SetColumnAttribute(pItem, price.name, L"text", text);
  }
  m_lastClose = row.m_close;

  SetColumnAttribute(pItem, L"txt_volume", L"text", Int32Text(row.m_volume));
  SetColumnAttribute(pItem, L"txt_amount", L"text", Int32Text(row.m_amount));
}
