// The record of the trade login: who is logged in, the session token every
// authenticated request carries, the broker id and the account's thirteen
// fund figures; it also writes the account's saved login.
//
// Threads: the fund figures are written on the trade link's network thread
// (fund pushes) and read on the UI thread, so each is an atomic. The token is
// read on the network thread whenever the link (re)authenticates, also while
// the trade close empties the record on the UI thread, so m_tokenLock guards
// it and readers get a copy. Every other field is written and read on the UI
// thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class CUserInfo {
 public:
  // The process-wide record, created empty on first use and never destroyed.
  static CUserInfo *GetInstance();

  // Login state, user id and fund figures to 0, every text empty.
  void Reset();

  // 0 not logged in, 2 logged in; readers test for non-zero only.
  int GetLoginState() const { return m_loginState; }
  void SetLoginState(int state) { m_loginState = state; }
  int64_t GetUserId() const { return m_userId; }
  void SetUserId(int64_t id) { m_userId = id; }
  const wchar_t *GetAccount() const { return m_account.c_str(); }
  void SetAccount(const std::wstring &account) { m_account = account; }
  const wchar_t *GetPassword() const { return m_password.c_str(); }
  void SetPassword(const std::wstring &password) { m_password = password; }
  const wchar_t *GetNick() const { return m_nick.c_str(); }
  void SetNick(const std::wstring &nick) { m_nick = nick; }
  const wchar_t *GetRemark() const { return m_remark.c_str(); }
  void SetRemark(const std::wstring &remark) { m_remark = remark; }
  // Any thread.
  std::wstring GetToken() const;
  void SetToken(const std::wstring &token);
  const wchar_t *GetBrokerId() const { return m_brokerId.c_str(); }
  void SetBrokerId(const std::wstring &brokerId) { m_brokerId = brokerId; }

  // The first four fund figures are kept rounded to two decimals.
  double GetTermInitial() const { return m_termInitial; }
  void SetTermInitial(double value) { m_termInitial = Round2(value); }
  double GetFee() const { return m_fee; }
  void SetFee(double value) { m_fee = Round2(value); }
  double GetCashInValue() const { return m_cashInValue; }
  void SetCashInValue(double value) { m_cashInValue = Round2(value); }
  double GetCashOutValue() const { return m_cashOutValue; }
  void SetCashOutValue(double value) { m_cashOutValue = Round2(value); }
  double GetAvailable() const { return m_available; }
  void SetAvailable(double value) { m_available = value; }
  double GetEquity() const { return m_equity; }
  void SetEquity(double value) { m_equity = value; }
  double GetCloseProfit() const { return m_closeProfit; }
  void SetCloseProfit(double value) { m_closeProfit = value; }
  double GetMarkCloseProfit() const { return m_markCloseProfit; }
  void SetMarkCloseProfit(double value) { m_markCloseProfit = value; }
  double GetFloatProfit() const { return m_floatProfit; }
  void SetFloatProfit(double value) { m_floatProfit = value; }
  double GetMarkFloatProfit() const { return m_markFloatProfit; }
  void SetMarkFloatProfit(double value) { m_markFloatProfit = value; }
  double GetOccupyDeposit() const { return m_occupyDeposit; }
  void SetOccupyDeposit(double value) { m_occupyDeposit = value; }
  double GetFrozenDeposit() const { return m_frozenDeposit; }
  void SetFrozenDeposit(double value) { m_frozenDeposit = value; }
  // Risk percentage.
  double GetRisk() const { return m_risk; }
  void SetRisk(double value) { m_risk = value; }

  // The value as its "%.2f" text reads back; a zero result is +0.
  static double Round2(double value);

  // Writes "Account.json" into the account's folder under the user folder,
  // replacing it, readable by its owner only. With `remember` the password
  // is stored enciphered; without it (or when the password is too long to
  // store) "passwd" is empty. Nothing is written for an account that is not
  // a plain folder name. Failures are not reported: a missing folder leaves
  // no file.
  void SaveAccountFile(bool remember);

 private:
  CUserInfo() { Reset(); }

  int m_loginState = 0;
  int64_t m_userId = 0;
  std::wstring m_account;
  std::wstring m_password;
  std::wstring m_nick;
  std::wstring m_remark;
  mutable std::mutex m_tokenLock;
  std::wstring m_token;  // guarded by m_tokenLock
  std::wstring m_brokerId;
  std::atomic<double> m_termInitial{0};
  std::atomic<double> m_fee{0};
  std::atomic<double> m_cashInValue{0};
  std::atomic<double> m_cashOutValue{0};
  std::atomic<double> m_available{0};
  std::atomic<double> m_equity{0};
  std::atomic<double> m_closeProfit{0};
  std::atomic<double> m_markCloseProfit{0};
  std::atomic<double> m_floatProfit{0};
  std::atomic<double> m_markFloatProfit{0};
  std::atomic<double> m_occupyDeposit{0};
  std::atomic<double> m_frozenDeposit{0};
  std::atomic<double> m_risk{0};
};
