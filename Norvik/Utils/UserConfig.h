// The trading preferences of the account that is logged in, kept in
// "Config.json" of the account's folder.
//
// UI thread only. Setters never save: the code that changes a setting calls
// Save right after, except for the streamlined layout, which is never stored.
//
// File: one compact JSON object in the system code page, keys in ascending
// order; booleans as true/false, the order type, hot keys and points as
// integers, the deal voice and currency as strings, the risk-disclosure time
// as a local "YYYY-MM-DD hh:mm:ss" string, the ten fund-bar flags as
// booleans inside "fund".
#pragma once

#include <cstdint>
#include <string>

class CUserConfig {
 public:
  // The process-wide object, created with the defaults on first use and never
  // destroyed.
  static CUserConfig *GetInstance();

  virtual ~CUserConfig() = default;

  // Every setting back to its default; the file path is emptied, so Save has
  // nowhere to write until the next Load.
  void SetDefaults();

  // Reads "Config.json" of an account's folder (the user folder followed by
  // the account). The account's settings start from the defaults, never from
  // another account's, and the keys present in the file are taken over them;
  // a key of the wrong type is skipped. 1 when the file held a JSON object,
  // 0 when it is missing, empty or not a JSON object (the defaults stay).
  // Save writes to this folder from now on. The streamlined layout is not an
  // account setting and keeps its value.
  int Load(const std::wstring &folder);

  // Writes every stored setting to the file of the last Load, replacing it.
  // 1 when every byte was written; 0 when it was not, or when there is no
  // file path (after SetDefaults), in which case no file is created.
  int Save();

  bool GetOrderVerify() const { return m_orderVerify; }
  void SetOrderVerify(bool value) { m_orderVerify = value; }
  bool GetCustomize() const { return m_customize; }
  void SetCustomize(bool value) { m_customize = value; }
  bool GetStreamline() const { return m_streamline; }
  void SetStreamline(bool value) { m_streamline = value; }
  bool GetOrderTip() const { return m_orderTip; }
  void SetOrderTip(bool value) { m_orderTip = value; }
  bool GetLimitPrice() const { return m_limitPrice; }
  void SetLimitPrice(bool value) { m_limitPrice = value; }
  // 0 quick, 1 three-key, 2 traditional board.
  int32_t GetOrderType() const { return m_orderType; }
  void SetOrderType(int32_t value) { m_orderType = value; }
  // Path of the WAV file played on fills; empty plays the system sound.
  const wchar_t *GetDealVoice() const { return m_dealVoice.c_str(); }
  void SetDealVoice(const std::wstring &value) { m_dealVoice = value; }
  const wchar_t *GetCurrency() const { return m_currency.c_str(); }
  void SetCurrency(const std::wstring &value) { m_currency = value; }
  // Calendar time (seconds) when the risk disclosure was accepted; 0 never.
  int64_t GetRiskDisclosureTime() const { return m_riskDisclosureTime; }
  void SetRiskDisclosureTime(int64_t seconds) { m_riskDisclosureTime = seconds; }

  bool GetAvailableField() const { return m_availableField; }
  void SetAvailableField(bool value) { m_availableField = value; }
  bool GetEquityField() const { return m_equityField; }
  void SetEquityField(bool value) { m_equityField = value; }
  bool GetMarkcloseprofitField() const { return m_markcloseprofitField; }
  void SetMarkcloseprofitField(bool value) { m_markcloseprofitField = value; }
  bool GetFeeField() const { return m_feeField; }
  void SetFeeField(bool value) { m_feeField = value; }
  bool GetFloatprofitField() const { return m_floatprofitField; }
  void SetFloatprofitField(bool value) { m_floatprofitField = value; }
  bool GetMarkfloatprofitField() const { return m_markfloatprofitField; }
  void SetMarkfloatprofitField(bool value) { m_markfloatprofitField = value; }
  bool GetOccupydepositField() const { return m_occupydepositField; }
  void SetOccupydepositField(bool value) { m_occupydepositField = value; }
  bool GetFrozendepositField() const { return m_frozendepositField; }
  void SetFrozendepositField(bool value) { m_frozendepositField = value; }
  bool GetRiskField() const { return m_riskField; }
  void SetRiskField(bool value) { m_riskField = value; }
  bool GetCurrencyField() const { return m_currencyField; }
  void SetCurrencyField(bool value) { m_currencyField = value; }

  // Ticks added to the price of a super buy / super sell.
  int32_t GetBuySuperPoint() const { return m_buySuperPoint; }
  void SetBuySuperPoint(int32_t value) { m_buySuperPoint = value; }
  int32_t GetSellSuperPoint() const { return m_sellSuperPoint; }
  void SetSellSuperPoint(int32_t value) { m_sellSuperPoint = value; }

  // Hot keys: a virtual-key code and the modifier flags of the hot-key
  // control (0 is none). The default key is fixed and never stored.
  void GetBuyKey(uint16_t &key, uint16_t &modifiers) const { m_buyKey.Get(key, modifiers); }
  void SetBuyKey(uint16_t key, uint16_t modifiers) { m_buyKey.Set(key, modifiers); }
  uint16_t GetBuyKeyDefault() const { return m_buyKey.defaultKey; }
  void GetSellKey(uint16_t &key, uint16_t &modifiers) const { m_sellKey.Get(key, modifiers); }
  void SetSellKey(uint16_t key, uint16_t modifiers) { m_sellKey.Set(key, modifiers); }
  uint16_t GetSellKeyDefault() const { return m_sellKey.defaultKey; }
  void GetBuySuperKey(uint16_t &key, uint16_t &modifiers) const { m_buySuperKey.Get(key, modifiers); }
  void SetBuySuperKey(uint16_t key, uint16_t modifiers) { m_buySuperKey.Set(key, modifiers); }
  uint16_t GetBuySuperKeyDefault() const { return m_buySuperKey.defaultKey; }
  void GetSellSuperKey(uint16_t &key, uint16_t &modifiers) const { m_sellSuperKey.Get(key, modifiers); }
  void SetSellSuperKey(uint16_t key, uint16_t modifiers) { m_sellSuperKey.Set(key, modifiers); }
  uint16_t GetSellSuperKeyDefault() const { return m_sellSuperKey.defaultKey; }
  void GetCancelAllKey(uint16_t &key, uint16_t &modifiers) const { m_cancelAllKey.Get(key, modifiers); }
  void SetCancelAllKey(uint16_t key, uint16_t modifiers) { m_cancelAllKey.Set(key, modifiers); }
  uint16_t GetCancelAllKeyDefault() const { return m_cancelAllKey.defaultKey; }
  void GetCancelLastKey(uint16_t &key, uint16_t &modifiers) const { m_cancelLastKey.Get(key, modifiers); }
  void SetCancelLastKey(uint16_t key, uint16_t modifiers) { m_cancelLastKey.Set(key, modifiers); }
  uint16_t GetCancelLastKeyDefault() const { return m_cancelLastKey.defaultKey; }

 private:
  struct HotKey {
    uint16_t key = 0;
    uint16_t modifiers = 0;
    uint16_t defaultKey = 0;

    void Get(uint16_t &outKey, uint16_t &outModifiers) const {
      outKey = key;
      outModifiers = modifiers;
    }
    void Set(uint16_t newKey, uint16_t newModifiers) {
      key = newKey;
      modifiers = newModifiers;
    }
  };

  CUserConfig() { SetDefaults(); }

  bool m_orderVerify = true;
  bool m_customize = false;
  bool m_streamline = false;
  bool m_orderTip = true;
  bool m_limitPrice = false;
  int32_t m_orderType = 0;
  std::wstring m_dealVoice;
  std::wstring m_currency;
  int64_t m_riskDisclosureTime = 0;
  std::wstring m_filePath;
  HotKey m_buyKey;
  HotKey m_sellKey;
  HotKey m_buySuperKey;
  HotKey m_sellSuperKey;
  HotKey m_cancelAllKey;
  HotKey m_cancelLastKey;
  int32_t m_buySuperPoint = 0;
  int32_t m_sellSuperPoint = 0;
  bool m_availableField = true;
  bool m_equityField = true;
  bool m_markcloseprofitField = true;
  bool m_feeField = true;
  bool m_floatprofitField = true;
  bool m_markfloatprofitField = false;
  bool m_occupydepositField = true;
  bool m_frozendepositField = false;
  bool m_riskField = true;
  bool m_currencyField = false;
};
