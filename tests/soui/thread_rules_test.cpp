// The kit's UI-thread-only interfaces stop a call from a worker thread.
#include <souistd.h>

#include "soui/SWindow.h"

#include <gtest/gtest.h>

#include "support/private_runtime_folder.h"
#include "support/thread_rules.h"

namespace {

using namespace SOUI;

bool ThreadRulesDeathTestSlot(EventArgs *) { return true; }

// The centre's window opens this process's session socket; keep it private.
PrivateRuntimeFolder g_threadRulesRuntime;

TEST(ThreadRulesDeathTest, WindowTreeStopsAWorkerThread) {
  SWindow *root = new SWindow();
  ExpectStopsOffUiThread([root] { root->FindChildByID(1); });
  ExpectStopsOffUiThread([root] { root->InsertChild(new SWindow()); });
  root->Release();
}

TEST(ThreadRulesDeathTest, NotifyCentreSynchronousCallsStopAWorkerThread) {
  SNotifyCenter center;
  ExpectStopsOffUiThread([&center] { center.FireEventSync(nullptr); });
  ExpectStopsOffUiThread([&center] { center.UnregisterEventMap(Subscriber(&ThreadRulesDeathTestSlot)); });
}

}  // namespace
