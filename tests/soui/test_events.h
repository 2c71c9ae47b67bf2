// Event classes and a small widget-like sender shared by the kit core tests.
#pragma once

#include <souistd.h>

#include <atomic>

namespace test_events {

// Counts live events, so tests can see every reference was released.
inline std::atomic<int> g_liveEvents{0};

class EventQuoteLike : public SOUI::TplEventArgs<EventQuoteLike> {
  SOUI_CLASS_NAME(EventQuoteLike, L"on_event_quote")

 public:
  enum { EventID = 10000029 };
  explicit EventQuoteLike(SOUI::IObject *sender) : TplEventArgs<EventQuoteLike>(sender) { ++g_liveEvents; }
  ~EventQuoteLike() override { --g_liveEvents; }

  SOUI::SStringW contract;
  int sequence = 0;
  int thread = 0;
};

class EventLoginLike : public SOUI::TplEventArgs<EventLoginLike> {
  SOUI_CLASS_NAME(EventLoginLike, L"on_event_login")

 public:
  enum { EventID = 10000028 };
  explicit EventLoginLike(SOUI::IObject *sender) : TplEventArgs<EventLoginLike>(sender) { ++g_liveEvents; }
  ~EventLoginLike() override { --g_liveEvents; }

  bool ok = false;
  SOUI::SStringW message;
};

// Stands in for a named widget firing owner events.
class NamedSender : public SOUI::SObject {
  SOUI_CLASS_NAME(NamedSender, L"namedsender")

 public:
  NamedSender(int id, const wchar_t *name) : m_id(id), m_name(name) {}
  int GetID() const override { return m_id; }
  LPCWSTR GetName() const override { return m_name; }

 private:
  int m_id;
  const wchar_t *m_name;
};

}  // namespace test_events
