// SGroup2 ("group2"): the kit's group box painted as a plain window: its
// background and its text, without the group frame. UI thread only; the
// window tree owns it.
#pragma once

#include "soui/controls/SStaticCtrls.h"

namespace SOUI {

class SGroup2 : public SGroup {
  SOUI_CLASS_NAME(SGroup2, L"group2")

 protected:
  void OnPaint(IRenderTarget *pRT) override { SWindow::OnPaint(pRT); }
};

}  // namespace SOUI
