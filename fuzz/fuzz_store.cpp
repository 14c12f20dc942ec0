// Any bytes as the save file, and some inputs also as its -wal: the store
// opens it (using it, playing the log back, setting it aside or refusing
// it), reads and writes a few keys, and closes; nothing thrown, nothing
// crashes. An input whose first byte is 0 (a save file never starts so) is
// split in two at the place its second and third bytes give (times 16): the
// save file, then the -wal beside it.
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
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path save = folder / "save";
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
    std::filesystem::create_directories(save, ec);
    auto put = [&](const char* name, const std::uint8_t* from, std::size_t n) {
        std::ofstream out(save / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(from), static_cast<std::streamsize>(n));
    };
    if (size >= 3 && data[0] == 0) {
        const std::size_t rest = size - 3;
        const std::size_t cut = rest == 0 ? 0 : ((std::size_t{data[1]} << 8 | data[2]) * 16) % (rest + 1);
        put("save.db", data + 3, cut);
        put("save.db-wal", data + 3 + cut, rest - cut);
    } else {
        put("save.db", data, size);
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
