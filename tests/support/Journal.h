#pragma once
// The shared log that test behaviours write their calls and events into.

#include <string>
#include <vector>

namespace testsupport {

using Journal = std::vector<std::string>;

} // namespace testsupport
