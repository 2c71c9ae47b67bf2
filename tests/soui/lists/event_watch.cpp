// The payload of each event the gallery's controls raise, as text.
#include "soui/controls/SComboView.h"
#include "soui/controls/SListBox.h"
#include "soui/controls/SListCtrl.h"
#include "soui/controls/SListView.h"
#include "soui/controls/SPanel.h"
#include "soui/controls/STabCtrl.h"

#include "gallery_fixture.h"

using namespace SOUI;

namespace {

std::wstring Num(int n) { return std::to_wstring(n); }

}  // namespace

// Watch subscribes this for each id. The text starts with the event's class name and the first
// cast that succeeds appends its fields; an event matching no branch is logged by class name
// alone.
bool EventWatch::On(EventArgs *e) {
  std::wstring text = e->GetObjectClass();
  if (auto *t = sobj_cast<EventTabSelChanged>(e)) {
    text += L" old=" + Num(static_cast<int>(t->uOldSel)) + L" new=" + Num(static_cast<int>(t->uNewSel));
  } else if (auto *s = sobj_cast<EventScroll>(e)) {
    // The scroll code stays a number, so SB_BOTTOM on the horizontal bar reads "horz code=7
    // pos=90".
    text += std::wstring(s->bVertical ? L" vert" : L" horz") + L" code=" + Num(s->nSbCode) + L" pos=" + Num(s->nPos);
  } else if (auto *c = sobj_cast<EventLVSelChanging>(e)) {
    text += L" old=" + Num(c->iOldSel) + L" new=" + Num(c->iNewSel);
  } else if (auto *d = sobj_cast<EventLVSelChanged>(e)) {
    text += L" old=" + Num(d->iOldSel) + L" new=" + Num(d->iNewSel);
  } else if (auto *a = sobj_cast<EventLBSelChanging>(e)) {
    text += L" old=" + Num(a->nOldSel) + L" new=" + Num(a->nNewSel);
  } else if (auto *b = sobj_cast<EventLBSelChanged>(e)) {
    text += L" old=" + Num(b->nOldSel) + L" new=" + Num(b->nNewSel);
  } else if (auto *f = sobj_cast<EventLBDbClick>(e)) {
    text += L" sel=" + Num(f->nCurSel);
  } else if (auto *g = sobj_cast<EventLCSelChanging>(e)) {
    text += L" old=" + Num(g->nOldSel) + L" new=" + Num(g->nNewSel);
  } else if (auto *h = sobj_cast<EventLCSelChanged>(e)) {
    text += L" old=" + Num(h->nOldSel) + L" new=" + Num(h->nNewSel);
  } else if (auto *k = sobj_cast<EventLCDbClick>(e)) {
    text += L" sel=" + Num(k->nCurSel);
  } else if (auto *v = sobj_cast<EventComboViewSelChange>(e)) {
    text += L" sel=" + Num(v->nCurSel);
  } else if (auto *m = sobj_cast<EventCtxMenu>(e)) {
    // The point is in host pixels: a right click at x 70, y 440 + 15 gives "at=70,455".
    text += L" at=" + Num(m->pt.x) + L"," + Num(m->pt.y);
  } else if (auto *p = sobj_cast<EventOfPanel>(e)) {
    // Only the wrapped event's class and sender name are added, not its own payload. A null
    // nameFrom becomes an empty string, since appending a null pointer to a wstring is undefined;
    // the entry then ends in a space.
    text += L" row=" + Num(static_cast<int>(p->pPanel->GetItemIndex())) + L" inner=" + p->pOrgEvt->GetObjectClass() + L" " +
            (p->pOrgEvt->nameFrom ? p->pOrgEvt->nameFrom : L"");
  }
  // Entries keep firing order until Take empties the log.
  log.push_back(text);
  // False leaves the event unhandled, so watching does not keep it from the host, where tests
  // expect it too.
  return false;
}
