/*
 * Each broadcast rereads the available funds and replaces the text only when OpenableQuantityText
 * returns one, passing it the text now shown.
 */
#include "controls/FloatProfitText.h"

#include "Utils/UserInfo.h"

CFloatProfitText::~CFloatProfitText() { CFloatProfitNotifyList::GetInstance().Remove(this); }

void CFloatProfitText::OnFloatProfit(float) {
  const float available = static_cast<float>(CUserInfo::GetInstance()->GetAvailable());
  if (std::optional<std::wstring> text = OpenableQuantityText(available, m_rate, m_bail, GetWindowText().str()))
    SetWindowText(text->c_str());
}
