// Event sets: the ids an object can fire, each with its subscribers.
//
// A subscriber is a slot: a member function `bool T::OnX(A *e)` of an object
// (Subscriber(&T::OnX, this), or MemberFunctionSlot(&T::OnX, this)) or a free
// function. A slot is called only for events of its argument class A (tested
// by class name). Sets are used on the UI thread only; subscribing or
// unsubscribing from inside a handler is allowed and takes effect at once (a
// slot unsubscribed during a firing is not called any more).
#pragma once

#include "soui/EventArgs.h"

#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

namespace SOUI {

struct ISlotFunctor {
  virtual ~ISlotFunctor() = default;
  // True when the slot handled the event.
  virtual bool operator()(EventArgs *pArg) = 0;
  virtual ISlotFunctor *Clone() const = 0;
  virtual bool Equal(const ISlotFunctor &other) const = 0;
};

template <class T, class A = EventArgs>
class MemberFunctionSlot : public ISlotFunctor {
 public:
  typedef bool (T::*FunctionType)(A *);
  MemberFunctionSlot(FunctionType function, T *object) : m_function(function), m_object(object) {}

  bool operator()(EventArgs *pArg) override {
    A *arg = sobj_cast<A>(pArg);
    return arg != nullptr && (m_object->*m_function)(arg);
  }
  ISlotFunctor *Clone() const override { return new MemberFunctionSlot(*this); }
  bool Equal(const ISlotFunctor &other) const override {
    const auto *same = dynamic_cast<const MemberFunctionSlot *>(&other);
    return same != nullptr && same->m_function == m_function && same->m_object == m_object;
  }

 private:
  FunctionType m_function;
  T *m_object;
};

template <class A = EventArgs>
class FreeFunctionSlot : public ISlotFunctor {
 public:
  typedef bool (*FunctionType)(A *);
  explicit FreeFunctionSlot(FunctionType function) : m_function(function) {}

  bool operator()(EventArgs *pArg) override {
    A *arg = sobj_cast<A>(pArg);
    return arg != nullptr && m_function(arg);
  }
  ISlotFunctor *Clone() const override { return new FreeFunctionSlot(*this); }
  bool Equal(const ISlotFunctor &other) const override {
    const auto *same = dynamic_cast<const FreeFunctionSlot *>(&other);
    return same != nullptr && same->m_function == m_function;
  }

 private:
  FunctionType m_function;
};

// `object` may be of a class derived from the one declaring the handler.
template <class T, class A, class O>
MemberFunctionSlot<T, A> Subscriber(bool (T::*function)(A *), O *object) {
  return MemberFunctionSlot<T, A>(function, object);
}
template <class T, class A, class O>
MemberFunctionSlot(bool (T::*)(A *), O *) -> MemberFunctionSlot<T, A>;

template <class A>
FreeFunctionSlot<A> Subscriber(bool (*function)(A *)) {
  return FreeFunctionSlot<A>(function);
}

// An ordered list of slots that tolerates changes while it is being walked:
// Fire walks a snapshot and skips entries removed meanwhile.
class SlotList {
 public:
  // False when an equal slot is already there.
  bool Add(const ISlotFunctor &slot);
  bool Remove(const ISlotFunctor &slot);
  // Calls each slot in the order added; the number that handled the event.
  UINT Fire(EventArgs *pArg);
  bool IsEmpty() const { return m_slots.empty(); }

 private:
  struct Entry {
    std::unique_ptr<ISlotFunctor> slot;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> m_slots;
};

class SEventSet {
 public:
  SEventSet() = default;
  SEventSet(const SEventSet &) = delete;
  SEventSet &operator=(const SEventSet &) = delete;
  virtual ~SEventSet() = default;

  // Declares an event id (with its name, which may be null). Adding an id
  // twice keeps the first declaration and its subscribers.
  void addEvent(DWORD dwEventID, LPCWSTR pszEventHandlerName);
  void removeEvent(DWORD dwEventID);
  bool isEventPresent(DWORD dwEventID) const;

  // False when the id was not added, or the same slot is already there.
  bool subscribeEvent(DWORD dwEventID, const ISlotFunctor &subscriber);
  template <class T, class A, class O>
  bool subscribeEvent(DWORD dwEventID, bool (T::*function)(A *), O *object) {
    return subscribeEvent(dwEventID, MemberFunctionSlot<T, A>(function, object));
  }
  bool unsubscribeEvent(DWORD dwEventID, const ISlotFunctor &subscriber);

  // Gives the event to the subscribers of its id, in subscription order,
  // adding each one that handled it to args.handled. Nothing for an id that
  // was not added, or while the set is muted.
  void FireEvent(EventArgs &args);
  // A muted set fires nothing, and a window whose set is muted raises no
  // events at all (they do not go up to its owner either).
  void setMutedState(bool muted) { m_bMuted = muted; }
  bool isMuted() const { return m_bMuted; }

 private:
  struct Event {
    std::wstring name;
    SlotList slots;
  };
  std::map<DWORD, std::shared_ptr<Event>> m_events;
  bool m_bMuted = false;
};

}  // namespace SOUI
