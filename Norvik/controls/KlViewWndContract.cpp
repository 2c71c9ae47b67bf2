// Loading a contract into the K-line window: everything that depends on the
// contract is reset here, the bars are asked for, and the drawing overlay
// follows the contract at the draw-order manager.
#include <atltime.h>

#include "Common/AppEvents.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/SysUtils.h"
#include "controls/ChartPriceLines.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"

namespace SOUI {

void SKlViewWnd::SetContract(const CContractInfo &contract, int period) {
  // The window answers under a fresh id: bars still on their way for the
  // contract or period shown before find no window.
  m_chartId.Attach(this);
  // The crosshair's box reads a bar of the contract and period shown before.
  CloseCrosshair();
  m_contractInfo = contract;
  ParseTradeTime(contract.m_commodity.m_tradeTime);
  m_tradingTime.BuildDaySessions(CTime::GetCurrentTime());
  m_strContractCode = contract.m_contractCode;
  m_strPriceFormat = PriceFormatFromTick(contract.m_commodity.m_tickSize).c_str();
  if (m_pKlView != nullptr) {
    m_pKlView->SetPriceRange(0, 0);
    m_pKlView->SetPeriod(period);
    m_pKlView->SetTickSize(contract.m_commodity.m_tickSize);
  }
  // The new bars subscribe again once they are set.
  ClearKlineContract();
  m_nPeriod = period;
  // Nothing of the contract shown before stays until the new bars come: not
  // its bars nor their oldest time (a drag would page back from it), not the
  // volume of its last push (it would go into the new first custom bar), not
  // its last price, not its lines.
  m_series.Clear();
  ShowBars(0);
  m_bCanRequestMore = false;
  if (m_pDrawView != nullptr) m_pDrawView->SetLastPrice(0);
  DropPriceLines(*this);

  EventFsWndGetData evt(this);
  FireEvent(evt);

  if (auto *overlay = dynamic_cast<CDrawOrderNotify *>(m_pOverlay))
    DrawOrderManager::GetInstance()->AddListener(m_strContractCode.str(), overlay);
}

}  // namespace SOUI
