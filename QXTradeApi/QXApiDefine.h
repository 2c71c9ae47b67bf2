// Export macro of the QXTradeApi library: only what carries QX_API is visible
// to programs that load it; everything else is built with hidden visibility.
#pragma once

#if defined(QXTRADEAPI_BUILDING)
#define QX_API __attribute__((visibility("default")))
#else
#define QX_API
#endif
