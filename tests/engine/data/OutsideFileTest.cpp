/*
 * Checks reading a file under a byte limit, and how a refusal is reported. Each test sets up paths
 * in a temporary folder or uses ones the system provides, reads them, and compares the fault, the
 * explanation and the text. A refused file gives no text, not even the part that would have
 * fitted. The explanations are compared word for word, so rewording one breaks a test.
 */
#include "engine/data/OutsideFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;
using engine::OutsideFile;
using Fault = OutsideFile::Fault;

namespace {

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before a test reads them. Binary mode keeps the length exact.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(OutsideFileTest, AFileWithinItsLimitIsReadWholeAndOneByteMoreIsRefused) {
    testsupport::TempDir dir("outside");
    writeFile(dir / "ten", std::string(10, 'x'));
    writeFile(dir / "eleven", std::string(11, 'y'));
    writeFile(dir / "empty", "");
    fs::create_symlink(dir / "ten", dir / "link-to-ten");

    // The limit is inclusive: ten bytes fit a limit of ten.
    const OutsideFile ten = OutsideFile::read(dir / "ten", 10);
    EXPECT_TRUE(ten.ok()) << ten.why;
    EXPECT_EQ(ten.text, std::string(10, 'x'));
    // An empty file is a valid result, so empty text alone doesn't mean failure; the fault has to
    // be asked.
    EXPECT_TRUE(OutsideFile::read(dir / "empty", 10).ok());
    // A link to a regular file is followed: a player may keep a settings file elsewhere.
    EXPECT_EQ(OutsideFile::read(dir / "link-to-ten", 10).text, std::string(10, 'x'));

    const OutsideFile eleven = OutsideFile::read(dir / "eleven", 10);
    EXPECT_EQ(eleven.fault, Fault::TooLarge);
    EXPECT_TRUE(eleven.text.empty());
    EXPECT_EQ(eleven.why, "is 11 bytes, more than the 10 bytes it may hold");
}

TEST(OutsideFileTest, WhatIsNotARegularFileIsRefusedByKindWithoutWaitingOnIt) {
    testsupport::TempDir dir("outside");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // The link is judged by what it leads to, and the explanation names that target so the player
    // can find it.
    fs::create_symlink("/dev/zero", dir / "zero.toml");
    // The link itself exists, but with its target absent it counts as missing, not as the wrong
    // kind.
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    // A socket: made by binding a listening address at that path.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sock = (dir / "sock").string();
    // The copy below adds no terminator. A path strictly shorter than the array leaves at least
    // one of its zeroed bytes to end it.
    ASSERT_LT(sock.size(), sizeof addr.sun_path);
    sock.copy(addr.sun_path, sock.size());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Case {
        fs::path path;
        Fault fault;
        std::string why;
    };
    const Case cases[] = {
        {dir / "folder", Fault::NotAFile, "is a folder, not a regular file"},
        // With no writer, a plain open of a named pipe would wait for ever.
        {dir / "pipe", Fault::NotAFile, "is a named pipe (FIFO), not a regular file"},
        {dir / "sock", Fault::NotAFile, "is a socket, not a regular file"},
        {"/dev/null", Fault::NotAFile, "is a character device, not a regular file"},
        // Endless: read whole, it would take all the memory there is.
        {dir / "zero.toml", Fault::NotAFile, "is a link to a character device (/dev/zero), not to a regular file"},
        {dir / "dangling", Fault::Missing, "is missing"},
        {dir / "absent", Fault::Missing, "is missing"},
        {dir / "absent" / "below", Fault::Missing, "is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        // The limit is generous, so these are refused for their kind and not their size.
        const OutsideFile f = OutsideFile::read(c.path, 1024 * 1024);
        EXPECT_EQ(f.fault, c.fault);
        EXPECT_EQ(f.why, c.why);
        EXPECT_TRUE(f.text.empty());
    }
    ::close(s);
}

TEST(OutsideFileTest, AFileLargerThanItsStatedSizeIsStillCutAtTheLimit) {
    // The system's own files state a size of 0 and hold more: the limit
    // holds on the bytes read, not on the size the file claims.
    struct stat st {};
    ASSERT_EQ(::stat("/proc/self/status", &st), 0);
    // Asserted because the test rests on it: with a true size stated, the file could be refused
    // before any byte is read.
    ASSERT_EQ(st.st_size, 0);
    const OutsideFile small = OutsideFile::read("/proc/self/status", 16);
    EXPECT_EQ(small.fault, Fault::TooLarge);
    // No total is given, unlike "is 11 bytes" above, because reading stops once the limit is
    // passed and the real length stays unknown.
    EXPECT_EQ(small.why, "holds more than the 16 bytes it may");
    const OutsideFile whole = OutsideFile::read("/proc/self/status", 1024 * 1024);
    ASSERT_TRUE(whole.ok()) << whole.why;
    EXPECT_NE(whole.text.find("Name:"), std::string::npos);
}

TEST(OutsideFileTest, SizesReadAsAPersonWouldSayThem) {
    // Units step by 1024: 1536 bytes are 1.5 KB, and 300000 / 1024 = 292.97 is rounded to 293 KB.
    // A whole number loses its ".0", and a single byte is written without the plural.
    const std::pair<std::uintmax_t, const char*> cases[] = {
        {0, "0 bytes"},         {1, "1 byte"},          {1023, "1023 bytes"},     {1024, "1 KB"},
        {1536, "1.5 KB"},       {256 * 1024, "256 KB"}, {300000, "293 KB"},       {1024 * 1024, "1 MB"},
        {2621440, "2.5 MB"},    {20 * 1048576, "20 MB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(engine::byteCount(bytes), text) << bytes;
}

} // namespace
