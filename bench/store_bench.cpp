// The save file's costs: one durable write (median and p99 of single writes)
// and opening the save plus reading the whole record, as the game does at
// start-up. Targets: p99 write under 1 ms, open + read under 5 ms.
//
// The folder is $BAYPARK_BENCH_DIR if set, else the system temp folder; the
// label names its file system, since fsync on tmpfs costs nothing.

#include "sdk/store/SqliteStore.h"

#include <benchmark/benchmark.h>

#include <sys/vfs.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using sdk::SqliteStore;

namespace {

// Makes a folder with a unique name and removes it with everything inside when it goes out of
// scope. Declare it before any store that lives in it: locals are destroyed in reverse order, so
// the store closes before its files are deleted.
class BenchDir {
public:
    BenchDir() {
        const char* base = std::getenv("BAYPARK_BENCH_DIR");
        // A variable that is set but empty counts as unset and gives the system temp folder.
        fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
        fs::create_directories(root);
        std::string pattern = (root / "baypark-store-bench-XXXXXX").string();
        // mkdtemp replaces the six X's in the string's own buffer, so pattern holds the real
        // folder name afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed in " + root.string());
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        // The error_code overload is used because an exception leaving a destructor would end the
        // program.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

    std::string fileSystem() const {
        struct statfs s {};
        if (statfs(path_.c_str(), &s) != 0) return "unknown fs";
        switch (static_cast<unsigned long>(s.f_type)) {
        case 0xEF53: return "ext4";
        case 0x01021994: return "tmpfs (fsync is free: figures too low)";
        case 0x9123683E: return "btrfs";
        case 0x58465342: return "xfs";
        case 0x794C7630: return "overlayfs";
        default: {
            char b[32];
            std::snprintf(b, sizeof b, "fs 0x%lx", static_cast<unsigned long>(s.f_type));
            return b;
        }
        }
    }

private:
    fs::path path_;
};

// Sorts the samples (microseconds) and reports median, p99 and max.
void reportPercentiles(benchmark::State& state, std::vector<double>& us) {
    // A run that stops in its first iteration has no samples, and back() on an empty vector is
    // undefined.
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    // Picks the sample at the nearest rank, without interpolating. With 3000 samples the median is
    // index 0.5 * 2999 + 0.5 = 1500, and p99 is 2969.51 cut to 2969, which leaves 30 samples above
    // it.
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * (us.size() - 1) + 0.5))]; };
    state.counters["median_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The read benchmarks rely on there being ten entries: one indexes modulo 10, the other expects a
// sum built from ten ones.
const char* const recordKeys[] = {"GAMESTART", "sound", "sfx", "CONTROLS", "Coins", "CurrentPlayer",
                                  "Mode", "LEVELNUMBER", "LevelPlayed", "Rated"};

void BM_StoreWrite(benchmark::State& state) {
    BenchDir dir;
    SqliteStore store(dir.path());
    if (!store.writable()) {
        state.SkipWithError("the store is not writable");
        return;
    }
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    std::int32_t v = 0;
    const std::string keys[] = {"Coins", "LevelPlayed", "LEVELNUMBER", "Mode", "Car3"};
    for (auto _ : state) {
        // The counter picks the key and is also the value, so a key gets a new value each time it
        // comes round: LevelPlayed receives 1, then 6, then 11.
        ++v;
        const std::string& key = keys[static_cast<std::size_t>(v) % 5];
        auto t0 = std::chrono::steady_clock::now();
        store.writeInt(key, v);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(seconds(t0, t1));
        us.push_back(seconds(t0, t1) * 1e6);
    }
    reportPercentiles(state, us);
    state.SetLabel(dir.fileSystem());
}
// With manual time the reported figure uses only what SetIterationTime is given, so choosing the
// key and keeping the sample stay out of it.
BENCHMARK(BM_StoreWrite)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_StoreRead(benchmark::State& state) {
    BenchDir dir;
    SqliteStore store(dir.path());
    for (const char* k : recordKeys) store.writeInt(k, 7);
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    std::size_t i = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // DoNotOptimize keeps the compiler from discarding a read whose result is otherwise
        // unused.
        benchmark::DoNotOptimize(store.readInt(recordKeys[i++ % 10]));
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(seconds(t0, t1));
        us.push_back(seconds(t0, t1) * 1e6);
    }
    reportPercentiles(state, us);
    state.SetLabel(dir.fileSystem());
}
BENCHMARK(BM_StoreRead)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Open the save (lock, inspection with the integrity check, WAL set-up) and
// read the ten named keys and Car0..Car9; closing is not counted.
void BM_StoreOpenAndReadRecord(benchmark::State& state) {
    BenchDir dir;
    {
        // This store closes at the end of the block, so the timed opens below start from a save
        // nobody holds open.
        SqliteStore store(dir.path());
        for (const char* k : recordKeys) store.writeInt(k, 1);
        // Odd cars get 1 and even ones 0, which adds 5 to the 10 from the named keys; the timed
        // loop checks for that 15.
        for (int c = 0; c < 10; ++c) store.writeInt("Car" + std::to_string(c), c % 2);
    }
    std::vector<std::string> keys(std::begin(recordKeys), std::end(recordKeys));
    for (int c = 0; c < 10; ++c) keys.push_back("Car" + std::to_string(c));

    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        auto store = std::make_unique<SqliteStore>(dir.path());
        std::int64_t sum = 0;
        for (const auto& k : keys) sum += store->readInt(k);
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sum);
        if (!store->writable() || sum != 15) {
            state.SkipWithError("the record did not read back");
            break;
        }
        store.reset();
        state.SetIterationTime(seconds(t0, t1));
        us.push_back(seconds(t0, t1) * 1e6);
    }
    reportPercentiles(state, us);
    state.SetLabel(dir.fileSystem());
}
BENCHMARK(BM_StoreOpenAndReadRecord)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
