// Plays the follower windows' part for the follow module: it receives the
// follower events on the UI thread and keeps them.
#pragma once

#include <soui/SNotifyCenter.h>

#include <string>
#include <thread>
#include <vector>

#include "Common/FollowEvents.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MAccounts/FollowOrderRecord.h"

class FollowHost {
 public:
  // One event as its handler saw it.
  struct Delivered {
    int id = 0;
    bool onUiThread = false;
    std::wstring state;
    std::vector<CMPositionRow> positions;
    std::vector<CMOrderRow> orders;
    std::vector<CMTradeRow> trades;
  };

  // Declares the four events on `center` and handles them from now on; the
  // notify centre drops an event whose id was not declared.
  explicit FollowHost(SOUI::SNotifyCenter &center) : m_uiThread(std::this_thread::get_id()) {
    for (int id : {int(EventAccountST::EventID), int(EventPosition::EventID), int(EventOrder::EventID),
                   int(EventTrade::EventID)})
      center.addEvent(id, nullptr);
    center.RegisterEventMap(SOUI::MemberFunctionSlot<FollowHost, SOUI::EventArgs>(&FollowHost::OnEvent, this));
  }

  int Count(int id) const {
    int n = 0;
    for (const Delivered &d : events) n += d.id == id;
    return n;
  }
  const Delivered &Last(int id) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->id == id) return *it;
    static const Delivered none;
    return none;
  }
  // The states of EventAccountST in the order they arrived.
  std::vector<std::wstring> States() const {
    std::vector<std::wstring> states;
    for (const Delivered &d : events)
      if (d.id == EventAccountST::EventID) states.push_back(d.state);
    return states;
  }

  std::vector<Delivered> events;

 private:
  bool OnEvent(SOUI::EventArgs *e) {
    Delivered d;
    d.id = e->GetID();
    d.onUiThread = std::this_thread::get_id() == m_uiThread;
    if (auto *state = SOUI::sobj_cast<EventAccountST>(e)) d.state = state->m_state.c_str();
    if (auto *positions = SOUI::sobj_cast<EventPosition>(e)) d.positions = positions->m_rows;
    if (auto *orders = SOUI::sobj_cast<EventOrder>(e)) d.orders = orders->m_rows;
    if (auto *trades = SOUI::sobj_cast<EventTrade>(e)) d.trades = trades->m_rows;
    events.push_back(d);
    return true;
  }

  std::thread::id m_uiThread;
};
