// SIMenuEx: the program's own extended menu, which the K-line window's
// sub-chart indicator menu is shown with. It reads the same menu resources
// (root "menuRoot", items "menuItem", separators "sep") and behaves as the
// kit's SMenuEx in everything the program uses: loading, tracking with or
// without TPM_RETURNCMD, GetMenuItem, GetSubMenu and DeleteMenu, and the
// test hook SMenuEx::SetTrackHook. UI thread only.
#pragma once

#include "soui/controls/SMenuEx.h"

namespace SOUI {

class SIMenuEx : public SMenuEx {};

}  // namespace SOUI
