/*
 * Takes a snapshot of the machine's interface addresses and reduces it to one reachability answer.
 * scan copies the system's list into plain Link values, and judge works on those values alone, so
 * it can be fed made-up links. The two share no state, so each new answer needs a new scan.
 */
#include "sdk/device/NetworkLinks.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

namespace sdk {
namespace {

bool routable(const NetworkLinks::Link& l) {
    // Bytes are in network order, so a[0] is the first number of an IPv4 address: 127 for
    // 127.0.0.1.
    const auto& a = l.address;
    if (!l.ipv6) {
        if (a[0] == 0 || a[0] == 127) return false;
        return !(a[0] == 169 && a[1] == 254);
    }
    bool zero = true;
    for (int i = 0; i < 15; ++i) zero = zero && a[i] == 0;
    if (zero && (a[15] == 0 || a[15] == 1)) return false; // :: and ::1
    // The mask keeps the top two bits of the second byte: fe80 to febf are link-local, fec0 is
    // not.
    return !(a[0] == 0xfe && (a[1] & 0xc0) == 0x80);
}

bool carrier(std::string_view name) {
    for (std::string_view prefix : {"wwan", "wwp", "rmnet", "ccmni", "ppp"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

} // namespace

std::vector<NetworkLinks::Link> NetworkLinks::scan() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) throw std::system_error(errno, std::generic_category(), "listing network interfaces");
    std::vector<Link> links;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // Interfaces without an address carry a null pointer here, and other families have a
        // different layout from the casts below.
        if (!i->ifa_addr || (i->ifa_addr->sa_family != AF_INET && i->ifa_addr->sa_family != AF_INET6)) continue;
        Link l;
        l.name = i->ifa_name ? i->ifa_name : "";
        l.up = (i->ifa_flags & IFF_UP) != 0;
        l.running = (i->ifa_flags & IFF_RUNNING) != 0;
        l.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        l.ipv6 = i->ifa_addr->sa_family == AF_INET6;
        if (l.ipv6)
            std::memcpy(l.address.data(), &reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr, 16);
        else
            std::memcpy(l.address.data(), &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, 4);
        links.push_back(std::move(l));
    }
    freeifaddrs(list);
    return links;
}

platform::Device::Reachability NetworkLinks::judge(const std::vector<Link>& links) {
    using R = platform::Device::Reachability;
    R best = R::NotReachable;
    for (const Link& l : links) {
        if (!l.up || !l.running || l.loopback || !routable(l)) continue;
        if (!carrier(l.name)) return R::ViaLocalNetwork;
        // Keep looking: with wwan0 listed before wlan0, the later link still turns the answer into
        // ViaLocalNetwork.
        best = R::ViaCarrierData;
    }
    return best;
}

} // namespace sdk
