// Any bytes as the save file: the store opens it (using it, setting it
// aside or refusing it), reads and writes a few keys, and closes; nothing
// thrown, nothing crashes.
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "sdk/store/SqliteStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
std::filesystem::path folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every input is a save opened with its syncs: on a memory file system
    // they cost nothing.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "baypark-fuzz-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path save = folder / "save";
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
    std::filesystem::create_directories(save, ec);
    {
        std::ofstream out(save / "save.db", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        sdk::SqliteStore store(save);
        (void)store.readInt("Coins");
        (void)store.readInt("CurrentPlayer");
        store.writeInt("Coins", store.readInt("Coins") + 1);
        (void)store.readInt("Coins");
    }
    engine::Notices::clear();
    return 0;
}
