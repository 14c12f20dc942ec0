/*
 * Stores linked program binaries as checked files and gives them back to the driver. store()
 * writes a header and payload whose layout read() takes apart again; load() and holds() both go
 * through read(), so they agree on what counts as a usable file. Both directions first ask on(),
 * which turns the cache into a no-op without a folder or a binary format. A miss is an ordinary
 * result: the caller then builds from source.
 */
#include "engine/backend/render/ProgramCache.h"

#include "engine/backend/render/GlProgram.h"

#include "engine/core/Log.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine::backend {
namespace {

namespace fs = std::filesystem;

// The file: magic, key, binary format, payload length, payload checksum,
// then the payload (what glGetProgramBinary gave).
constexpr char kMagic[8] = {'B', 'P', 'P', 'R', 'O', 'G', '0', '1'};
// 32 bytes: magic at 0, key at 8, format at 16, length at 20, checksum at 24. The offsets in
// read() and the order of the put() calls in store() must change together with it.
constexpr std::size_t kHeader = 8 + 8 + 4 + 4 + 8;
constexpr std::uint32_t kLargest = 64u << 20;

// FNV-1a. Passing an earlier result as `h` continues that hash, which lets key() chain several
// strings.
std::uint64_t fnv(std::string_view bytes, std::uint64_t h = 0xcbf29ce484222325ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string glText(GLenum what) {
    const auto* s = reinterpret_cast<const char*>(glGetString(what));
    // glGetString gives null on an error, and a std::string must not be built from null.
    return s ? s : "";
}

template <typename T> void put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Copies instead of casting the pointer, so `at` need not be aligned for T. The caller checks that
// the bytes are there.
template <typename T> T take(const std::string& in, std::size_t at) {
    T value;
    std::memcpy(&value, in.data() + at, sizeof value);
    return value;
}

} // namespace

ProgramCache::ProgramCache(fs::path folder) : folder_(std::move(folder)) {}

bool ProgramCache::on() {
    if (folder_.empty()) return false;
    // The driver is asked once and the answer kept, so the first call with a folder set needs a
    // current context.
    if (available_ < 0) {
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        available_ = formats > 0 ? 1 : 0;
    }
    return available_ == 1;
}

fs::path ProgramCache::fileFor(const std::string& name) const {
    std::string file;
    // Keeps separators and dots out of the file name: "a/b" gives "a-b.bin". "a b" gives the same
    // file, but the name is also part of the key, so one is not loaded as the other.
    for (char c : name) file += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '-';
    return folder_ / (file + ".bin");
}

std::uint64_t ProgramCache::key(const std::string& name, const char* vertexSource, const char* fragmentSource) const {
    std::uint64_t h = fnv(glText(GL_VENDOR));
    for (const std::string& part : {glText(GL_RENDERER), glText(GL_VERSION), glText(GL_SHADING_LANGUAGE_VERSION), name,
                                    std::string(vertexSource), std::string(fragmentSource)}) {
        // A zero byte between the parts keeps their borders in the hash; without it "ab" then "c"
        // would hash like "a" then "bc". The explicit length 1 is needed, as "\0" alone would make
        // an empty view.
        h = fnv(std::string_view("\0", 1), h);
        h = fnv(part, h);
    }
    return h;
}

void ProgramCache::prepareLink(GLuint program) {
    if (on()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

std::optional<ProgramCache::Stored> ProgramCache::read(const std::string& name, const char* vertexSource,
                                                      const char* fragmentSource) {
    if (!on()) return std::nullopt;
    const fs::path path = fileFor(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt; // not stored yet
    Stored s;
    s.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::string& bytes = s.bytes;
    auto damaged = [&](const std::string& fault) -> std::optional<Stored> {
        Log::warning("program cache: " + path.string() + ": " + fault + "; building '" + name +
                     "' from its sources and writing the file again");
        return std::nullopt;
    };
    // The size test must come first: the fixed offsets below are only readable once a whole header
    // is present.
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return damaged("not a program cache file (its first bytes are not \"BPPROG01\")");
    const auto stored = take<std::uint64_t>(bytes, 8);
    s.format = take<std::uint32_t>(bytes, 16);
    const auto length = take<std::uint32_t>(bytes, 20);
    const auto checksum = take<std::uint64_t>(bytes, 24);
    // Proves that `length` bytes follow the header before the checksum reads them. With a length
    // of 100 the file must be exactly 132 bytes.
    if (length > kLargest || bytes.size() != kHeader + length)
        return damaged("cut short or overlong: the header gives " + std::to_string(length) + " bytes of program, the file has " +
                       std::to_string(bytes.size() - std::min(bytes.size(), kHeader)));
    if (fnv(std::string_view(bytes.data() + kHeader, length)) != checksum)
        return damaged("its checksum does not match its contents (the file is damaged)");
    // Other sources or another driver: the file is simply out of date.
    if (stored != key(name, vertexSource, fragmentSource)) return std::nullopt;
    return s;
}

bool ProgramCache::holds(const ProgramSource& source) {
    // Reads and checks the whole file but does not offer it to the driver, so load() can still
    // fail after a true here.
    return read(source.name, source.vertex, source.fragment).has_value();
}

int ProgramCache::compileMissing(const std::vector<ProgramSource>& sources) {
    int compiled = 0;
    if (!on()) return compiled;
    for (const ProgramSource& source : sources) {
        if (holds(source)) continue;
        GlProgram program;
        std::string error; // the renderer that needs it reports it
        // A program that fails to build is left out of the count and does not stop the rest.
        if (program.build(source, error, this)) ++compiled;
    }
    return compiled;
}

bool ProgramCache::load(const std::string& name, const char* vertexSource, const char* fragmentSource, GLuint program) {
    const std::optional<Stored> stored = read(name, vertexSource, fragmentSource);
    if (!stored) return false;
    const std::string_view payload(stored->bytes.data() + kHeader, stored->bytes.size() - kHeader);
    glProgramBinary(program, stored->format, payload.data(), static_cast<GLsizei>(payload.size()));
    // The driver may refuse a binary it wrote itself, for instance after an update; the link
    // status is the only sign of it.
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::debug("program cache: the driver no longer takes " + fileFor(name).string() + "; building '" + name + "' again");
        return false;
    }
    ++loads_;
    return true;
}

void ProgramCache::store(const std::string& name, const char* vertexSource, const char* fragmentSource, GLuint program) {
    if (!on()) return;
    // Counted before any of the ways out below, so a program that is not written leaves stores_
    // behind and allStored() false.
    ++storesAsked_;
    if (writeFailed_) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::uint32_t>(length) > kLargest) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    // The driver may write less than the length it announced, so only `written` bytes are kept.
    const std::string_view payload(binary.data(), static_cast<std::size_t>(written));

    std::string bytes(kMagic, sizeof kMagic);
    put(bytes, key(name, vertexSource, fragmentSource));
    put(bytes, static_cast<std::uint32_t>(format));
    put(bytes, static_cast<std::uint32_t>(written));
    put(bytes, fnv(payload));
    bytes.append(payload);

    const fs::path path = fileFor(name);
    // The process id gives each running copy its own part file, and staying in the same folder
    // lets the rename replace the target in one step.
    const fs::path part = path.string() + ".part-" + std::to_string(getpid());
    auto failed = [&](const std::string& why) {
        writeFailed_ = true; // one warning, not one per program
        Log::warning("program cache: cannot write " + path.string() + ": " + why +
                     "; the programs are built from their sources at every start");
        std::error_code ignored;
        fs::remove(part, ignored);
    };
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return failed(ec.message());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return failed(std::strerror(errno));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out errors, such as a full disk, that buffering would hide until
        // the stream closes. The block then closes the file before it is renamed.
        if (!out.flush()) return failed(std::strerror(errno));
    }
    fs::rename(part, path, ec);
    if (ec) return failed(ec.message());
    ++stores_;
}

} // namespace engine::backend
