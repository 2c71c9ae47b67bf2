// CPLPositionInfo: what the stop-profit/stop-loss dialog knows of the
// position its settings cover, and IPLPositionOwner, the one thing the
// settings adapter asks of that dialog.
#pragma once

// The position record of the stop-profit/stop-loss dialog, as far as its
// settings list reads it.
struct CPLPositionInfo {
  double LatestPrice = 0;  // the contract's last price when the dialog opened: where price spins start
  double TickSize = 0;     // the contract's tick size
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
