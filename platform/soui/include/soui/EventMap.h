// Event maps: a window's table from events to handlers, written in its class
// body:
//
//   EVENT_MAP_BEGIN()
//     EVENT_HANDLER(EventQuote::EventID, OnEventQuote)          // by id alone
//     EVENT_NAME_HANDLER(L"quote_view", 10000004, OnAddChoice)  // id + sender name
//     EVENT_ID_HANDLER(2, 10000, OnClose)                        // id + sender id
//     EVENT_NAME_COMMAND(L"btn_close", OnBtnClose)               // command by name
//   EVENT_MAP_END()
//
// Handlers take the EventArgs* (except the COMMAND forms, which take nothing).
// Entries are tried in order; the first matching one handles the event and
// _HandleEvent returns TRUE, unless the handler sets pEvt->bubbleUp back to
// true to let it go on. An unmatched event returns FALSE, and whoever routed it
// there gives it to the kit's default handling. CHAIN_EVENT_MAP(Base) tries a
// base class's map from inside a map.
#pragma once

#include "soui/EventArgs.h"

#include <cwchar>

namespace SOUI {
// The kit's command event (a click, or FireCommand).
enum { EVT_CMD = 10000 };
}  // namespace SOUI

#define EVENT_MAP_BEGIN()                              \
 public:                                               \
  virtual BOOL _HandleEvent(SOUI::EventArgs *pEvt) {   \
    UINT uCode = static_cast<UINT>(pEvt->GetID());     \
    (void)uCode;

#define EVENT_MAP_END() \
  return FALSE;         \
  }

#define EVENT_MAP_BREAK() EVENT_MAP_END()

#define SOUI_EVENT_CALL_(call)  \
  {                             \
    pEvt->bubbleUp = false;     \
    call;                       \
    if (!pEvt->bubbleUp) {      \
      return TRUE;              \
    }                           \
  }

#define SOUI_EVENT_NAME_IS_(name) (pEvt->nameFrom != nullptr && std::wcscmp(pEvt->nameFrom, (name)) == 0)

#define EVENT_HANDLER(cd, func) \
  if (uCode == static_cast<UINT>(cd)) SOUI_EVENT_CALL_(func(pEvt))

#define EVENT_ID_HANDLER(id, cd, func) \
  if (uCode == static_cast<UINT>(cd) && pEvt->idFrom == (id)) SOUI_EVENT_CALL_(func(pEvt))

#define EVENT_NAME_HANDLER(name, cd, func) \
  if (uCode == static_cast<UINT>(cd) && SOUI_EVENT_NAME_IS_(name)) SOUI_EVENT_CALL_(func(pEvt))

#define EVENT_ID_COMMAND(id, func) \
  if (uCode == static_cast<UINT>(SOUI::EVT_CMD) && pEvt->idFrom == (id)) SOUI_EVENT_CALL_(func())

#define EVENT_NAME_COMMAND(name, func) \
  if (uCode == static_cast<UINT>(SOUI::EVT_CMD) && SOUI_EVENT_NAME_IS_(name)) SOUI_EVENT_CALL_(func())

#define CHAIN_EVENT_MAP(ChainClass) \
  if (ChainClass::_HandleEvent(pEvt)) return TRUE;

#define CHAIN_EVENT_MAP_MEMBER(member) \
  if ((member)._HandleEvent(pEvt)) return TRUE;
