#include "controls/QuoteText.h"

#include <glog/logging.h>

#include <unordered_map>

#include "Utils/Encoding.h"
#include "soui/SAttr.h"

using namespace quote_colour;

namespace {

// The colours a cell writes are the few fixed texts of quote_colour: each is
// read once, as the "colorText" attribute reads it; an unreadable one leaves
// the colour as it is, as the attribute does. UI thread only.
bool ReadColour(const wchar_t *text, COLORREF *colour) {
  static std::unordered_map<const wchar_t *, COLORREF> read;
  auto [it, added] = read.try_emplace(text, CR_INVALID);
  if (added) SOUI::AttrReadColor(text, &it->second);
  *colour = it->second;
  return it->second != CR_INVALID;
}

// Nothing is painted between a quote's colour writes: the last one shows.
const wchar_t *LastColour(const QuoteCellUpdate &update) {
  const wchar_t *last = nullptr;
  for (const QuoteColourWrite &write : update.colours)
    if (write.colour != nullptr) last = write.colour;
  return last;
}

}  // namespace

CQuoteText::~CQuoteText() { StopFlashTimer(); }

void CQuoteText::OnQuote(const quote::StkDataRq &quote, const quote::StkDataRq &) {
  const QuoteCellUpdate update = FormatQuoteCell(m_binding, quote, m_strText.str());
  if (update.invalidPart) {
    // Log lines are narrow text in the system code page.
    LOG(ERROR) << WideToAnsi(L"无效的绑定");
    SetWindowText(L"");
    return;
  }
  const bool flash = m_binding.flicker && IsVisible(FALSE);
  // What the text shows once a flash is over: its quote's colour, else the
  // one it had.
  COLORREF rest = GetTextColor();
  if (const wchar_t *given = LastColour(update); given != nullptr) ReadColour(given, &rest);
  const wchar_t *colour = flash && update.changed ? kWhite : LastColour(update);
  if (COLORREF cr; colour != nullptr && ReadColour(colour, &cr)) SetTextColor(cr);
  if (flash) FlashParent(update.changed);
  if (flash && update.changed) {
    m_crRest = rest;
    m_nFlashFramesLeft = kFlashFrames;
    if (!m_bFlashTimer && m_pContainer != nullptr) m_bFlashTimer = m_pContainer->RegisterTimelineHandler(this) != FALSE;
  } else {
    StopFlashTimer();
  }
  // An unchanged text costs no repaint.
  if (update.text != m_strText.str()) SetWindowText(update.text.c_str());
}

void CQuoteText::FlashParent(bool changed) {
  SOUI::SWindow *parent = GetParent();
  if (COLORREF cr; parent != nullptr && ReadColour(changed ? kFlashBackground : kFlashCleared, &cr))
    parent->SetBkgndColor(cr);
}

void CQuoteText::OnNextFrame() {
  if (--m_nFlashFramesLeft > 0) return;
  StopFlashTimer();
  FlashParent(false);
  if (m_crRest != CR_INVALID) SetTextColor(m_crRest);
}

// Leaving the tree (its row reused or destroyed) ends the flash's time while
// the old container can still be told.
void CQuoteText::OnContainerChanged(SOUI::ISwndContainer *pOld, SOUI::ISwndContainer *pNew) {
  if (m_bFlashTimer && pOld != nullptr) pOld->UnregisterTimelineHandler(this);
  m_bFlashTimer = false;
  SOUI::SStatic::OnContainerChanged(pOld, pNew);
}

void CQuoteText::StopFlashTimer() {
  if (m_bFlashTimer && m_pContainer != nullptr) m_pContainer->UnregisterTimelineHandler(this);
  m_bFlashTimer = false;
}
