// A window that records the input messages it receives (layout element
// "probe").
#pragma once

#include "soui/SWindow.h"

#include <string>
#include <vector>

// Handlers write their entry before calling SWindow, so entries caused by the base call come after
// it. Double click, move, wheel and character handlers do not call the base at all; for them the
// log entry is the whole effect.
class SProbe : public SOUI::SWindow {
  SOUI_CLASS_NAME(SProbe, L"probe")

 public:
  // Grows until the test clears it; entries keep the order of arrival.
  std::vector<std::wstring> log;  // "down 80,80", "move", "hover", "leave", "wheel -120", "char a", ...

 protected:
  void OnLButtonDown(UINT nFlags, SOUI::CPoint pt) override {
    Add(L"down " + std::to_wstring(pt.x) + L"," + std::to_wstring(pt.y));
    SWindow::OnLButtonDown(nFlags, pt);
  }
  void OnLButtonUp(UINT nFlags, SOUI::CPoint pt) override {
    Add(L"up");
    SWindow::OnLButtonUp(nFlags, pt);
  }
  void OnLButtonDbClick(UINT, SOUI::CPoint) override { Add(L"dblclk"); }
  void OnMouseMove(UINT, SOUI::CPoint pt) override {
    Add(L"move " + std::to_wstring(pt.x) + L"," + std::to_wstring(pt.y));
  }
  void OnMouseHover(UINT nFlags, SOUI::CPoint pt) override {
    Add(L"hover");
    SWindow::OnMouseHover(nFlags, pt);
  }
  void OnMouseLeave() override {
    Add(L"leave");
    SWindow::OnMouseLeave();
  }
  BOOL OnMouseWheel(UINT, short zDelta, SOUI::CPoint) override {
    Add(L"wheel " + std::to_wstring(zDelta));
    // Tells the caller that the wheel message was taken.
    return TRUE;
  }
  // Logs the character itself, not its number: 97 becomes "char a".
  void OnChar(UINT nChar, UINT, UINT) override { Add(std::wstring(L"char ") + static_cast<wchar_t>(nChar)); }
  void OnSetFocus(SWindow *old) override {
    Add(L"setfocus");
    SWindow::OnSetFocus(old);
  }
  void OnKillFocus(SWindow *next) override {
    Add(L"killfocus");
    SWindow::OnKillFocus(next);
  }

 private:
  void Add(const std::wstring &entry) { log.push_back(entry); }
};
