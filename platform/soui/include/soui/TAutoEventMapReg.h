// Base of a window whose event map (EVENT_MAP_BEGIN ... in T) is to receive
// the notify centre's events for the window object's lifetime. The notify
// centre must exist when T is constructed and until it is destroyed.
#pragma once

#include "soui/SNotifyCenter.h"

namespace SOUI {

template <class T>
class TAutoEventMapReg {
 public:
  TAutoEventMapReg() { SNotifyCenter::getSingleton().RegisterEventMap(Subscriber(&TAutoEventMapReg::OnEvent, this)); }
  TAutoEventMapReg(const TAutoEventMapReg &) = delete;
  TAutoEventMapReg &operator=(const TAutoEventMapReg &) = delete;
  ~TAutoEventMapReg() { SNotifyCenter::getSingleton().UnregisterEventMap(Subscriber(&TAutoEventMapReg::OnEvent, this)); }

 protected:
  bool OnEvent(EventArgs *e) { return static_cast<T *>(this)->_HandleEvent(e) != FALSE; }
};

}  // namespace SOUI
