/*
 * Finds widgets by place and name and subscribes handler slots on them. BindControlTable calls
 * FindBoundWidget for each row and passes a widget it finds to SubscribeBinding, which also turns
 * on change reports for the edits listed here.
 */
#include "Window/ControlBinder.h"

#include <soui/controls/BasicEvents.h>
#include <soui/controls/SRichEdit.h>
#include <soui/controls/STabCtrl.h>

#include <cwchar>

namespace {

// The contract search edit and the order boards' quantity and contract
// edits. The boards' price combo boxes are left out: their edit parts
// report changes by themselves.
constexpr const wchar_t *kChangeReportingEdits[] = {
    L"edt_contract",           L"edt_quick_quantity", L"edt_three_quantity", L"edt_tradition_quantity",
    L"edt_quick_contract",     L"edt_three_contract", L"edt_tradition_contract", L"edt_tjd_contract",
};

// Null when the container is missing, which FindBoundWidget passes on as "widget not found". A new
// BindPlace needs its own case, or its rows are skipped.
SOUI::SWindow *PlaceOf(SOUI::SWindow *root, BindPlace place) {
  switch (place) {
    case BindPlace::kWholeTree:
      return root;
    case BindPlace::kInStatusChart:
      return root->FindChildByName(L"lay_status_chart");
    case BindPlace::kInStatus:
      return root->FindChildByName(L"lay_status");
    case BindPlace::kTradeListsPage: {
      auto *tab = root->FindChildByName2<SOUI::STabCtrl>(L"tab_transaction_list");
      return tab != nullptr ? tab->GetPage(0) : nullptr;
    }
  }
  return nullptr;
}

}  // namespace

SOUI::SWindow *FindBoundWidget(SOUI::SWindow *root, BindPlace place, const wchar_t *name) {
  SOUI::SWindow *container = root != nullptr ? PlaceOf(root, place) : nullptr;
  return container != nullptr ? container->FindChildByName(name) : nullptr;
}

bool ReportsTextChanges(const wchar_t *name) {
  for (const wchar_t *edit : kChangeReportingEdits) {
    if (std::wcscmp(edit, name) == 0) return true;
  }
  return false;
}

// `widget` must not be null. Subscribing comes first, so the slot is in place before changes are
// reported. EM_SETEVENTMASK replaces the whole mask, leaving ENM_CHANGE as the only notification
// asked for.
void SubscribeBinding(SOUI::SWindow *widget, DWORD eventId, const SOUI::ISlotFunctor &slot) {
  widget->GetEventSet()->subscribeEvent(eventId, slot);
  if (eventId == SOUI::EventRENotify::EventID && ReportsTextChanges(widget->GetName()))
    widget->SSendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
}
