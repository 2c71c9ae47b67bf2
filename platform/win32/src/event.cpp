/*
 * Implements unnamed events as kernel objects whose Signal holds the state that SetEvent and
 * ResetEvent change.
 */
#include "win32/event.h"

#include "win32/error.h"

namespace {

class Event : public win32::Waitable {
 public:
  Event(bool manualReset, bool initialState)
      : Waitable(std::make_shared<win32::Signal>(manualReset, initialState)) {}
};

Event *EventFromHandle(HANDLE handle) {
  // The cast yields null for a handle to another kind of object, so a file handle is refused here.
  auto *event = dynamic_cast<Event *>(win32::FromHandle(handle));
  if (event == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return event;
}

}  // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  // A name is refused, since an event made here could not be found by that name.
  if (name != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return win32::ToHandle(new Event(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE handle) {
  Event *event = EventFromHandle(handle);
  if (event == nullptr) return FALSE;
  event->GetSignal()->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
  Event *event = EventFromHandle(handle);
  if (event == nullptr) return FALSE;
  event->GetSignal()->Reset();
  return TRUE;
}
