// Events: the argument object handed to event subscribers and event maps.
//
// An event class derives from TplEventArgs<itself>, declares its name with
// SOUI_CLASS_NAME (the name is the event's name, e.g. L"on_event_quote") and
// its id as `enum { EventID = n };`; its payload members follow. Events are
// reference-counted: one fired asynchronously is created on the heap with no
// sender, handed to SNotifyCenter::FireEventAsync and released by its firer;
// one fired synchronously may live on the stack.
#pragma once

#include "soui/SObjRef.h"
#include "soui/SObject.h"

namespace SOUI {

class EventArgs : public TObjRefImpl<SObject> {
  SOUI_CLASS_NAME(EventArgs, L"eventargs")

 public:
  // Takes the sender's id and name (0 and null without a sender); the name
  // points into the sender, which must outlive the delivery.
  explicit EventArgs(IObject *pSender)
      : idFrom(pSender ? pSender->GetID() : 0), nameFrom(pSender ? pSender->GetName() : nullptr), sender(pSender) {}

  // The event's id and name (not the sender's).
  int GetID() const override = 0;
  LPCWSTR GetName() const override = 0;

  int idFrom;
  LPCWSTR nameFrom;
  IObject *sender;
  // How many receivers reported it handled.
  UINT handled = 0;
  // Cleared by an event map before it calls a handler; a handler that sets it
  // again lets the event go on to the next entries and maps.
  bool bubbleUp = true;
};

template <class T>
class TplEventArgs : public EventArgs {
 public:
  explicit TplEventArgs(IObject *pSender) : EventArgs(pSender) {}
  int GetID() const override { return T::EventID; }
  LPCWSTR GetName() const override { return T::GetClassName(); }
};

}  // namespace SOUI
