// The hardware address read from an interface folder laid out as the
// system's: one folder per interface with its "flags" and "address".
#include "Utils/MacAddress.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class MacAddressTest : public testing::Test {
 protected:
  void AddInterface(const std::string &name, const std::string &flags, const std::string &address) {
    const std::string folder = m_root.Path() + name;
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/flags") << flags << "\n";
    std::ofstream(folder + "/address") << address << "\n";
  }
  std::string Root() const { return m_root.Path(); }

  ScratchFolder m_root;
};

TEST_F(MacAddressTest, TheFirstInterfaceByNameWithARealAddressWins) {
  AddInterface("lo", "0x9", "00:00:00:00:00:00");
  AddInterface("wlan0", "0x1003", "aa:bb:cc:dd:ee:ff");
  AddInterface("eth0", "0x1003", "00:1a:2b:3c:4d:5e");
  AddInterface("dummy0", "0x82", "00:00:00:00:00:00");  // no hardware
  std::ofstream(Root() + "bonding_masters") << "\n";     // a plain file among the folders
  EXPECT_EQ(FirstHardwareAddress(Root()), "00-1a-2b-3c-4d-5e");
}

TEST_F(MacAddressTest, ALoopbackIsSkippedWhateverItsAddress) {
  AddInterface("a0", "0x49", "02:00:00:00:00:01");
  AddInterface("b0", "0x1003", "02:00:00:00:00:02");
  EXPECT_EQ(FirstHardwareAddress(Root()), "02-00-00-00-00-02");
}

TEST_F(MacAddressTest, NothingUsableGivesAnEmptyText) {
  EXPECT_EQ(FirstHardwareAddress(Root() + "missing"), "");
  AddInterface("lo", "0x9", "00:00:00:00:00:00");
  AddInterface("sit0", "0x80", "00:00:00:00");  // a tunnel's short address
  AddInterface("eth0", "", "00:1a:2b:3c:4d:5e");  // unreadable flags
  EXPECT_EQ(FirstHardwareAddress(Root()), "");
}

}  // namespace
