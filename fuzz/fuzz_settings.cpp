// Any bytes as a settings file: applied key by key or reported, never thrown.
#include "engine/core/Notices.h"
#include "sdk/settings/Settings.h"

#include "Quiet.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

BAYPARK_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sdk::Settings settings;
    sdk::applySettingsText(settings, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.toml");
    engine::Notices::clear();
    return 0;
}
