#pragma once
// The machine's network links as the system reports them, and what they
// mean for reachability. No request leaves the machine.

#include "platform/Device.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sdk {

class NetworkLinks {
public:
    struct Link {
        std::string name; // interface name: "eth0", "wlan0", "wwan0", "lo"
        bool up = false;
        bool running = false; // has a carrier
        bool loopback = false;
        bool ipv6 = false;
        std::array<std::uint8_t, 16> address{}; // IPv4 in the first four bytes
    };

    // One entry per address of every interface. Throws std::system_error
    // when the system cannot list them.
    static std::vector<Link> scan();

    // Reachable when some link is up and running, is not loopback and has
    // an address that could reach past the local link (not 127/8, 169.254/16,
    // ::1 or fe80::/10). A mobile-broadband interface (wwan*, wwp*, rmnet*,
    // ccmni*, ppp*) counts as carrier data; any other as local network,
    // which wins when both are there.
    static platform::Device::Reachability judge(const std::vector<Link>& links);
};

} // namespace sdk
