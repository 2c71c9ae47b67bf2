// The web-view engine's loader against stand-in engines: a whole one and one
// that lacks an entry point.
#include "soui/SWkeWebkit.h"

#include "support/scratch_folder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace SOUI;

namespace {

// Widens each char on its own, which is right for ASCII paths only.
std::wstring Wide(const std::string &text) { return std::wstring(text.begin(), text.end()); }

class WkeLoaderTest : public testing::Test {
 protected:
  void SetUp() override { setenv("WKE_TEST_LOG", m_folder.File("log").c_str(), 1); }
  void TearDown() override { unsetenv("WKE_TEST_LOG"); }
  // A log file that was never written reads as empty text, which the failure test below relies on.
  std::string Log() {
    std::ifstream in(m_folder.File("log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  ScratchFolder m_folder;
};

TEST_F(WkeLoaderTest, AWholeEngineIsInitialisedOnceAndShutDownWithTheLoader) {
  {
    // The inner scope ends the loader's life before the log is read again: "i" after two Init
    // calls shows a single initialisation, and the added "s" comes with the destructor.
    SWkeLoader loader;
    ASSERT_TRUE(loader.Init(Wide(FAKE_WKE_PATH).c_str()));
    EXPECT_TRUE(loader.IsLoaded());
    EXPECT_TRUE(loader.Init(Wide(FAKE_WKE_PATH).c_str()));  // already loaded
    EXPECT_EQ(Log(), "i");
  }
  EXPECT_EQ(Log(), "is");
  // RTLD_NOLOAD returns a handle only for a library already in the process, so null proves it was
  // unloaded without loading it again.
  EXPECT_EQ(dlopen(FAKE_WKE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(WkeLoaderTest, AMissingLibraryOrEntryPointFailsAndLeavesNothingLoaded) {
  SWkeLoader loader;
  EXPECT_FALSE(loader.Init(L"wke.dll"));  // no engine for Linux
  // This library exists but lacks an entry point, so a failed Init has to close what it opened.
  EXPECT_FALSE(loader.Init(Wide(PARTIAL_WKE_PATH).c_str()));
  EXPECT_FALSE(loader.IsLoaded());
  EXPECT_EQ(dlopen(PARTIAL_WKE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_EQ(Log(), "");  // never initialised
}

TEST_F(WkeLoaderTest, TheWebViewKeepsItsUrl) {
  SWkeWebkit view;
  EXPECT_EQ(view.SetAttribute(L"url", L"https://example.com/pact.html"), S_OK);
  EXPECT_EQ(view.GetUrl(), L"https://example.com/pact.html");
  EXPECT_STREQ(SWkeWebkit::GetClassName(), L"wkeWebkit");
}

}  // namespace
