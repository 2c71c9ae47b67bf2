// A caller outside the tree: includes the installed public headers only and
// goes through each library's factory and Release.
#include <QXMonitorApi.h>
#include <QXQuoteApi.h>
#include <QXTradeApi.h>
#include <ThostFtdcTraderApi.h>
#include <ZELMonitorAPI.h>

#include <cstdio>
#include <cstring>

// The exit code tells which check failed: 1 for a factory that returned null, 2 for a trade
// library whose version is not 1.2.6.
int main() {
  QX::CQXTradeApi *trade = QX::CQXTradeApi::CreateTradeApi();
  QX::CQXQuoteApi *quote = QX::CQXQuoteApi::CreateQuoteApi();
  QX::CQXMonitorApi *monitor = QX::CQXMonitorApi::CreateMonitorApi();
  CThostFtdcTraderApi *trader = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  CZELMonitorAPI *push = CZELMonitorAPI::CreateCZELMonitorAPI(nullptr);
  if (trade == nullptr || quote == nullptr || monitor == nullptr || trader == nullptr || push == nullptr) return 1;
  // Compares the characters; == would compare two addresses.
  if (std::strcmp(QX::CQXTradeApi::GetApiVersion(), "1.2.6") != 0) return 2;
  std::printf("QXTradeApi %s, ZELTradePush %s\n", QX::CQXTradeApi::GetApiVersion(), CZELMonitorAPI::GetApiVersion());
  // Each object was made inside its library, so it goes back through its own Release instead of a
  // delete here.
  trade->Release();
  quote->Release();
  monitor->Release();
  trader->Release();
  push->Release();
  return 0;
}
