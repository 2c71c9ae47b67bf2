#include "controls/KlViewWnd.h"

#include "Common/AppEvents.h"
#include "Utils/SysUtils.h"
#include "controls/KDrawView.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"

namespace SOUI {

SKlViewWnd::SKlViewWnd() {
  GetEventSet()->addEvent(EventHorScrollBegin::EventID, EventHorScrollBegin::GetClassName());
  GetEventSet()->addEvent(EventKLView::EventID, EventKLView::GetClassName());
}

SKlViewWnd::~SKlViewWnd() {
  if (m_pAdapter != nullptr) m_pAdapter->Release();
}

BOOL SKlViewWnd::CreateChildren(pugi::xml_node xmlNode) {
  SSplitWnd_Row::CreateChildren(xmlNode);
  m_pKlView = FindChildByName2<SKlView>(L"kl_view");
  for (SWindow *c = GetWindow(GSW_FIRSTCHILD); c != nullptr && m_pDrawView == nullptr; c = c->GetWindow(GSW_NEXTSIBLING))
    m_pDrawView = sobj_cast<SKDrawView>(c);
  if (m_pKlView != nullptr && m_pAdapter == nullptr) {
    m_pAdapter = new CKlMcAdapter();
    m_pKlView->SetAdapter(m_pAdapter);
  }
  return TRUE;
}

void SKlViewWnd::OnSize(UINT nType, CSize size) {
  SSplitWnd_Row::OnSize(nType, size);
  if (m_pDrawView == nullptr) return;
  CRect rc = GetClientRect();
  rc.left += SKlView::kLabelStrip;
  m_pDrawView->Move(&rc);
  m_pDrawView->Invalidate();
}

void SKlViewWnd::SetContract(const CContractInfo &contract, int period) {
  m_contractInfo = contract;
  m_strPriceFormat = PriceFormatFromTick(contract.m_commodity.m_tickSize).c_str();
  m_nPeriod = period;
  if (m_pKlView != nullptr) {
    m_pKlView->SetPriceRange(0, 0);
    m_pKlView->SetPeriod(period);
    m_pKlView->SetTickSize(contract.m_commodity.m_tickSize);
  }
}

void SKlViewWnd::UpdateSubIndicatorTexts() {
  EventKLView evt(this);
  evt.m_exchangeNo = m_contractInfo.m_commodity.m_exchange.m_exchangeNo;
  evt.m_commodityNo = m_contractInfo.m_commodity.m_commodityNo;
  evt.m_commodityType = m_contractInfo.m_commodity.m_commodityType;
  evt.m_contractNo = m_contractInfo.m_contractNo;
  FireEvent(evt);
}

}  // namespace SOUI
