#include "controls/QuoteText.h"

#include <glog/logging.h>

#include "Utils/Encoding.h"

void CQuoteText::OnQuote(const quote::StkDataRq &quote, const quote::StkDataRq &) {
  const QuoteCellUpdate update = FormatQuoteCell(m_binding, quote, GetWindowText().str());
  if (update.invalidPart) {
    // Log lines are narrow text in the system code page.
    LOG(ERROR) << WideToAnsi(L"无效的绑定");
    SetWindowText(L"");
    return;
  }
  for (const QuoteColourWrite &write : update.colours)
    if (write.colour != nullptr) SetAttribute(L"colorText", write.colour);
  if (m_binding.flicker && IsVisible(FALSE)) Flash(update.changed);
  SetWindowText(update.text.c_str());
}

void CQuoteText::Flash(bool changed) {
  SOUI::SWindow *parent = GetParent();
  if (changed) SetAttribute(L"colorText", quote_colour::kWhite);
  if (parent != nullptr)
    parent->SetAttribute(L"colorBkgnd", changed ? quote_colour::kFlashBackground : quote_colour::kFlashCleared);
}
