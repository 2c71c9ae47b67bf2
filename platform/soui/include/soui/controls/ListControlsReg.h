// Registers the kit's containers and list controls under their layout
// element names: "div", "scrollview", "tabctrl", "page", "splitcol",
// "splitrow", "pane", "listbox", "listctrl", "header", "listview",
// "mclistview", "comboview". Call once on the UI thread after the
// application object exists.
#pragma once

#include "soui/SObjectFactory.h"

namespace SOUI {

void RegisterListControls(SObjectFactoryMgr &mgr);

}  // namespace SOUI
