/*
 * Keeps a view's registration on a contract and its subscription at the quote session in step.
 * Each Set function first undoes the old pair, then stores the new contract and sets up the new
 * pair; the Clear functions only undo. The stored pointers tell what there is to undo, so clearing
 * twice has no further effect.
 */
#include "Common/QuoteNotify.h"

#include "Common/QuoteTCPApi.h"
#include "Common/MarketModel.h"

// In every operation the contract's list changes before the session is asked,
// and the session is asked with the contract that was (un)registered.

void CQuoteNotify::SetQuoteContract(CContract *contract) {
  if (contract != nullptr && contract != m_pQuoteContract) {
    if (m_pQuoteContract != nullptr) {
      m_pQuoteContract->RemoveQuoteSubscriber(this);
      CQuoteTCPApi::getSingleton().UnsubscribeQuote(m_pQuoteContract->m_info);
    }
    // Stored before registering, because AddQuoteSubscriber calls OnQuote at once and an override
    // that reads m_pQuoteContract must find the new contract.
    m_pQuoteContract = contract;
    contract->AddQuoteSubscriber(this);
    CQuoteTCPApi::getSingleton().SubscribeQuote(contract->m_info);
    return;
  }
  // Reached for null or the current contract. A message with no field set has size 0, so an empty
  // snapshot is not shown.
  if (m_pQuoteContract != nullptr && m_pQuoteContract->m_snapshot.ByteSizeLong() != 0) {
    OnQuote(m_pQuoteContract->m_snapshot, m_pQuoteContract->m_snapshot);
  }
}

void CQuoteNotify::ClearQuoteContract() {
  if (m_pQuoteContract != nullptr) {
    m_pQuoteContract->RemoveQuoteSubscriber(this);
    CQuoteTCPApi::getSingleton().UnsubscribeQuote(m_pQuoteContract->m_info);
  }
  m_pQuoteContract = nullptr;
}

void CQuoteNotify::SetKlineContract(CContract *contract, int32_t period) {
  if (contract == nullptr || contract == m_pKlineContract) return;
  if (m_pKlineContract != nullptr) {
    // Needs the old period, so it runs before m_nKlinePeriod is overwritten: going from contract A
    // at period 1 to B at 5 leaves A's list 1 and joins B's list 5.
    m_pKlineContract->RemoveKlineSubscriber(this, m_nKlinePeriod);
    CQuoteTCPApi::getSingleton().UnsubscribeKline(m_pKlineContract->m_info, m_nKlinePeriod);
  }
  m_pKlineContract = contract;
  m_nKlinePeriod = period;
  contract->AddKlineSubscriber(this, period);
  CQuoteTCPApi::getSingleton().SubscribeKline(contract->m_info, period);
}

void CQuoteNotify::ClearKlineContract() {
  if (m_pKlineContract != nullptr) {
    m_pKlineContract->RemoveKlineSubscriber(this, m_nKlinePeriod);
    CQuoteTCPApi::getSingleton().UnsubscribeKline(m_pKlineContract->m_info, m_nKlinePeriod);
  }
  m_pKlineContract = nullptr;
}

void CQuoteNotify::SetDetailContract(CContract *contract) {
  if (contract == nullptr || contract == m_pDetailContract) return;
  if (m_pDetailContract != nullptr) {
    m_pDetailContract->RemoveDetailSubscriber(this);
    CQuoteTCPApi::getSingleton().UnsubscribeDetail(m_pDetailContract->m_info);
  }
  m_pDetailContract = contract;
  contract->AddDetailSubscriber(this);
  CQuoteTCPApi::getSingleton().SubscribeDetail(contract->m_info);
}

void CQuoteNotify::ClearDetailContract() {
  if (m_pDetailContract != nullptr) {
    m_pDetailContract->RemoveDetailSubscriber(this);
    CQuoteTCPApi::getSingleton().UnsubscribeDetail(m_pDetailContract->m_info);
  }
  m_pDetailContract = nullptr;
}

void CQuoteNotify::OnQuote(const quote::StkDataRq &, const quote::StkDataRq &) {}
void CQuoteNotify::OnKline(const KlinePush &) {}
void CQuoteNotify::OnDetail(const quote::QuoteFilledData &) {}

CQuoteNotify::~CQuoteNotify() {
  // Each call does nothing if its contract was already cleared.
  CQuoteNotify::ClearQuoteContract();
  CQuoteNotify::ClearKlineContract();
  CQuoteNotify::ClearDetailContract();
}
