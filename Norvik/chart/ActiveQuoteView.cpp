#include "chart/ActiveQuoteView.h"

SOUI::SQuoteView *ActiveQuoteView = nullptr;
