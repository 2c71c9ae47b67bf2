/*
 * Registers the panel, tab, split, header, list and combo classes with a factory manager, so that
 * it has a factory for each of them.
 */
#include "soui/controls/ListControlsReg.h"

#include "soui/controls/SComboView.h"
#include "soui/controls/SHeaderCtrl.h"
#include "soui/controls/SListBox.h"
#include "soui/controls/SListCtrl.h"
#include "soui/controls/SListView.h"
#include "soui/controls/SPanel.h"
#include "soui/controls/SSplitWnd.h"
#include "soui/controls/STabCtrl.h"

namespace SOUI {

// Each factory passed is a temporary that ends with its statement. Classes without a header of
// their own above, such as STabPage or SMCListView, come in through a related control's header.
void RegisterListControls(SObjectFactoryMgr &mgr) {
  mgr.RegisterFactory(TplSObjectFactory<SPanel>());
  mgr.RegisterFactory(TplSObjectFactory<SScrollView>());
  mgr.RegisterFactory(TplSObjectFactory<STabCtrl>());
  mgr.RegisterFactory(TplSObjectFactory<STabPage>());
  mgr.RegisterFactory(TplSObjectFactory<SSplitPane>());
  mgr.RegisterFactory(TplSObjectFactory<SSplitWnd_Col>());
  mgr.RegisterFactory(TplSObjectFactory<SSplitWnd_Row>());
  mgr.RegisterFactory(TplSObjectFactory<SHeaderCtrl>());
  mgr.RegisterFactory(TplSObjectFactory<SListBox>());
  mgr.RegisterFactory(TplSObjectFactory<SListCtrl>());
  mgr.RegisterFactory(TplSObjectFactory<SListView>());
  mgr.RegisterFactory(TplSObjectFactory<SMCListView>());
  mgr.RegisterFactory(TplSObjectFactory<SComboView>());
}

}  // namespace SOUI
