// NORVIK_EVENT: how every application event class is declared (see
// Common/AppEvents.h for the events and how they are fired).
#pragma once

#include <soui/EventArgs.h>

// Declares one event class: its name, its id, the constructor from the
// sender (null for events fired from another thread) and its payload.
#define NORVIK_EVENT(theclass, id, name, ...)                                       \
  class theclass : public SOUI::TplEventArgs<theclass> {                            \
    SOUI_CLASS_NAME(theclass, name)                                                 \
                                                                                    \
   public:                                                                          \
    enum { EventID = id };                                                          \
    explicit theclass(SOUI::IObject *pSender) : SOUI::TplEventArgs<theclass>(pSender) {} \
    __VA_ARGS__                                                                     \
  };
