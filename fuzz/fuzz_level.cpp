// Any bytes as a level file: a LevelData or a LevelFileError, nothing else.
#include "content/levels/LevelData.h"

#include "Quiet.h"

#include <cstddef>
#include <cstdint>
#include <string>

BAYPARK_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        content::parseLevel(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const content::LevelFileError&) {
    }
    return 0;
}
