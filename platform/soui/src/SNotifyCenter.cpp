#include "soui/SNotifyCenter.h"

#include "win32/ui_thread.h"

namespace SOUI {
namespace {
// Posted to the centre's own window once per queued event.
constexpr UINT kDeliverPending = WM_USER + 1;
}  // namespace

SNotifyCenter::SNotifyCenter() : m_hwnd(win32::CreateMessageWindow(this)) {}

SNotifyCenter::~SNotifyCenter() {
  DestroyWindow(m_hwnd);
  std::lock_guard<std::mutex> lock(m_mutex);
  for (EventArgs *e : m_pending) e->Release();
  m_pending.clear();
}

void SNotifyCenter::FireEventSync(EventArgs *e) {
  UI_THREAD_ONLY();
  Deliver(e);
}

void SNotifyCenter::FireEventAsync(EventArgs *e) {
  e->AddRef();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(e);
  }
  // Fails only while the centre is being destroyed; its destructor then
  // releases what is still queued.
  PostMessageW(m_hwnd, kDeliverPending, 0, 0);
}

bool SNotifyCenter::RegisterEventMap(const ISlotFunctor &slot) {
  UI_THREAD_ONLY();
  return m_eventMaps.Add(slot);
}

bool SNotifyCenter::UnregisterEventMap(const ISlotFunctor &slot) {
  UI_THREAD_ONLY();
  return m_eventMaps.Remove(slot);
}

LRESULT SNotifyCenter::HandleMessage(HWND, UINT message, WPARAM, LPARAM) {
  if (message != kDeliverPending) return 0;
  EventArgs *e;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pending.empty()) return 0;
    e = m_pending.front();
    m_pending.pop_front();
  }
  Deliver(e);
  e->Release();
  return 0;
}

void SNotifyCenter::Deliver(EventArgs *e) {
  if (!isEventPresent(static_cast<DWORD>(e->GetID()))) return;
  FireEvent(*e);
  e->handled += m_eventMaps.Fire(e);
}

}  // namespace SOUI
