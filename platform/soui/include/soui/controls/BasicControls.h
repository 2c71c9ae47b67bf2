// Registration of the kit's basic controls under their layout element names:
// text, link, caption, group, button, imgbtn, img, check, radio, radio2,
// switch, progress, freeMoveWindow, shellnotifyicon, edit, richedit,
// combobox, spinButton, dateTimePicker, hr, hotkey, icon. Call once on the UI thread after
// the application object exists; names already registered are replaced.
#pragma once

#include "soui/SObjectFactory.h"

namespace SOUI {

void RegisterBasicControls(SObjectFactoryMgr &mgr);

}  // namespace SOUI
