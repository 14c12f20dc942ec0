// A scenario run's device: the script sets the network, and addresses are
// judged and recorded, never opened.

#include "sdk/device/FakeDevice.h"
#include "sdk/device/ScenarioDevice.h"

#include <gtest/gtest.h>

namespace {

using R = platform::Device::Reachability;

TEST(ScenarioDevice, TheScriptSetsTheNetworkAndAddressesAreRecordedNotOpened) {
    sdk::FakeDevice machine;
    // The scenario device keeps using this fake machine, so changes made to it later show through.
    sdk::ScenarioDevice device(machine);
    EXPECT_EQ(device.reachability(), R::ViaLocalNetwork) << "the machine's answer until the script says otherwise";
    device.setReachability(R::NotReachable);
    EXPECT_FALSE(device.internetReachable());
    device.setReachability(R::ViaCarrierData);
    EXPECT_EQ(device.reachability(), R::ViaCarrierData);
    // An empty optional takes the script's answer away again. The machine is then set to
    // NotReachable, unlike the carrier data set before, so a leftover answer would be noticed.
    device.setReachability(std::nullopt);
    machine.reachable = R::NotReachable;
    EXPECT_EQ(device.reachability(), R::NotReachable);

    EXPECT_TRUE(device.openUrl("https://example.org/store"));
    EXPECT_FALSE(device.openUrl("file:///etc/passwd")) << "judged as the desktop judges";
    EXPECT_EQ(device.opened(), (std::vector<std::string>{"https://example.org/store"}));
    EXPECT_TRUE(machine.openedUrls.empty()) << "nothing reaches a browser";
    device.quit();
    // Quitting, unlike opening an address, is passed on to the machine.
    EXPECT_EQ(machine.quitCount, 1);
}

} // namespace
