// The main window's follow operations: the record of each action of the
// main account, handed to the follow manager.
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MAccounts/FollowOrderRecord.h"
#include "Window/MainDlg.h"

// Turns one order action into a follow record and passes it straight to the follow manager's
// broadcast. Nothing is checked or stored here, and no result comes back to the caller.
void CMainDlg::FollowPlaceOrder(std::wstring exchange, std::wstring commodity, std::wstring contract,
                                int commodityType, int orderType, int side, double price, int quantity,
                                int positionEffect) {
  AccountNodifyBroadcastOrder(MakeFollowOrderRecord(exchange, commodity, contract, commodityType, orderType, side,
                                                    price, quantity, positionEffect));
}

void CMainDlg::FollowCancelOrder(std::wstring exchange, std::wstring commodity, std::wstring contract,
                                 int commodityType, int orderType, int side, double price, int quantity,
                                 int positionEffect) {
  // Kept in a named local because the cancel broadcast takes a pointer, unlike the other two. The
  // pointer is valid only until this method returns.
  const CFollowOrderRecord record = MakeFollowOrderRecord(exchange, commodity, contract, commodityType, orderType,
                                                          side, price, quantity, positionEffect);
  AccountNodifyBroadcastCancel(&record);
}

// A reversal carries no order type, price or position effect, so it has its own record maker
// instead of the one that orders and cancels share.
void CMainDlg::FollowReverseOrder(std::wstring exchange, std::wstring commodity, std::wstring contract,
                                  int commodityType, int side, int quantity) {
  AccountNodifyBroadcastReverse(MakeFollowReverseRecord(exchange, commodity, contract, commodityType, side, quantity));
}
