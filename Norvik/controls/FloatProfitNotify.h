// The broadcast of the account's floating profit to the order boards'
// openable-quantity texts: the main window's board update adds each text to
// the process-wide list and then broadcasts once.
//
// UI thread only; the list has no lock. It borrows its listeners: a listener
// removes itself before it is destroyed.
#pragma once

#include <vector>

class CFloatProfitNotify {
 public:
  virtual void OnFloatProfit(float floatProfit) = 0;

 protected:
  ~CFloatProfitNotify() = default;
};

class CFloatProfitNotifyList {
 public:
  // The one list, created on first use and never freed.
  static CFloatProfitNotifyList &GetInstance();

  // Appends the listener unless it is already in the list.
  void Add(CFloatProfitNotify *listener);
  // Takes the listener out; nothing when it is not in the list.
  void Remove(CFloatProfitNotify *listener);
  // Calls every listener in the order added.
  void Broadcast(float floatProfit);

 private:
  CFloatProfitNotifyList() = default;
  std::vector<CFloatProfitNotify *> m_listeners;
};
