/*
 * Hands the stock controls to an object factory manager, one TplSObjectFactory for each class, so
 * that the manager can make them. The function keeps no state of its own; all it changes is the
 * manager passed in. A new stock control needs its header among the includes and its own line in
 * the list, as nothing here finds classes by itself.
 */
#include "soui/controls/BasicControls.h"

#include "soui/controls/SButtonCtrls.h"
#include "soui/controls/SComboBox.h"
#include "soui/controls/SDateTimePicker.h"
#include "soui/controls/SFreeMoveWindow.h"
#include "soui/controls/SHotKeyCtrl.h"
#include "soui/controls/SIconWnd.h"
#include "soui/controls/SLine.h"
#include "soui/controls/SProgress.h"
#include "soui/controls/SRichEdit.h"
#include "soui/controls/SShellNotifyIcon.h"
#include "soui/controls/SSpinButtonCtrl.h"
#include "soui/controls/SStaticCtrls.h"

namespace SOUI {

// The bases SCheckableBase and SComboBase have no entry, nor have SComboEdit and SComboDropList,
// the parts SComboBox makes for itself with new. Each factory is a temporary that ends with its
// own statement.
void RegisterBasicControls(SObjectFactoryMgr &mgr) {
  mgr.RegisterFactory(TplSObjectFactory<SStatic>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SLink>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SCaption>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SGroup>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SButton>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SImageButton>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SImageWnd>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SCheckBox>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SRadioBox>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SRadioBox2>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SSwitch>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SProgress>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SFreeMoveWindow>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SShellNotifyIcon>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SRichEdit>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SEdit>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SComboBox>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SSpinButtonCtrl>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SDateTimePicker>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SLine>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SHotKeyCtrl>(), TRUE);
  mgr.RegisterFactory(TplSObjectFactory<SIconWnd>(), TRUE);
}

}  // namespace SOUI
