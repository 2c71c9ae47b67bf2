// CPLPositionInfo: what the stop-profit/stop-loss dialog knows of the
// position its settings cover, and IPLPositionOwner, the one thing the
// settings adapter asks of that dialog.
#pragma once

#include "soui/SString.h"

// The position record of the stop-profit/stop-loss dialog. The settings
// list reads the first two fields.
struct CPLPositionInfo {
  double LatestPrice = 0;  // the contract's last price when the dialog opened: where price spins start
  double TickSize = 0;     // the contract's tick size
  SOUI::SStringW ContractName;
  SOUI::SStringW ContractCode;
  int Side = 0;      // 'B' buy; any other value sells
  int Quantity = 0;  // lots held
  int Closable = 0;  // of them, lots not held by resting close orders
  // The position's key on the trading back-end.
  SOUI::SStringW ExchangeNo;
  int CommodityType = 0;  // a character code
  SOUI::SStringW CommodityNo;
  SOUI::SStringW ContractNo;
};

// Implemented by the dialog that owns a CProAndLossMcAdapter. UI thread.
class IPLPositionOwner {
 public:
  // A copy of the dialog's position record, read whenever a price spin
  // starts from an empty edit.
  virtual CPLPositionInfo GetPositionInfo() const = 0;

 protected:
  ~IPLPositionOwner() = default;
};
