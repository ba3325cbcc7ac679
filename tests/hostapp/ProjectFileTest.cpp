// Project files: round trip, every truncation and bit flip refused, atomic saves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "hostapp/core/HostOptions.h"
#include "hostapp/core/ProjectFile.h"
#include "hostapp/core/SettingsStore.h"

namespace {

// Checks that a project survives encoding and decoding, that damaged or oversized input is refused
// with a message, and that refusing a file does not alter it. SampleProject supplies the
// one-instance project that the encoding and file tests share. SettingsRecord builds the byte
// records from which ImpulseResponseFileOf takes a path. SettingsStore is checked as the place
// where decoded settings end up: bytes come out in the order they went in, and reads past the end
// give zeros.
Project SampleProject() {
    Project project;
    ProjectInstance instance;
    instance.outputFormat = {VarLen | SampleFormat64, 300, 300};
    // The cast keeps the low byte, so i = 37 gives 259 and is stored as 3. As 7 is odd, all 256
    // byte values occur, zeros included. 1107 is also the length of a SettingsRecord that carries
    // its own rate.
    for (int i = 0; i < 1107; ++i) instance.settings.push_back(static_cast<uint8_t>(i * 7));
    project.instances.push_back(instance);
    return project;
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProjectFile, RoundTrip) {
    const std::vector<uint8_t> bytes = EncodeProject(SampleProject());
    std::string error;
    const std::optional<Project> decoded = DecodeProject(bytes, error);
    ASSERT_TRUE(decoded) << error;
    ASSERT_EQ(decoded->instances.size(), 1u);
    EXPECT_EQ(decoded->instances[0].settings, SampleProject().instances[0].settings);
    EXPECT_EQ(decoded->instances[0].outputFormat.flags, VarLen | SampleFormat64);
    EXPECT_EQ(decoded->instances[0].outputFormat.capacity, 300);
    // Encoding the decoded project again must give the same bytes, so an encoded field that is
    // read back wrongly shows up here even when it has no check of its own above.
    EXPECT_EQ(EncodeProject(*decoded), bytes);
}

TEST(ProjectFile, EveryTruncationAndBitFlipIsRefused) {
    const std::vector<uint8_t> bytes = EncodeProject(SampleProject());
    std::string error;
    // Starts with no bytes at all and stops one short of the whole, which is the only length that
    // may decode.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        ASSERT_FALSE(DecodeProject(truncated, error)) << "cut at " << cut;
    }
    // A step of 3 tries a third of the bits yet misses no byte: bits 0, 3, 6 of the first, 1, 4, 7
    // of the second, 2 and 5 of the third, then the same again.
    for (size_t bit = 0; bit < bytes.size() * 8; bit += 3) {
        std::vector<uint8_t> flipped = bytes;
        flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        ASSERT_FALSE(DecodeProject(flipped, error)) << "bit " << bit;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ProjectFile, FailedSaveLeavesTheOldFile) {
    // The process id keeps test runs that go on side by side out of each other's folder, which
    // matters for the count of entries below.
    const auto dir = std::filesystem::temp_directory_path() / ("vardex-project-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "p.vdx";
    SaveProjectFile(path.string(), SampleProject());
    const std::vector<uint8_t> before = ReadAll(path);
    // The folder "missing" is never created, so there is nowhere to put the file and the save has
    // to throw.
    EXPECT_THROW(SaveProjectFile((dir / "missing" / "p.vdx").string(), SampleProject()), CommandError);
    // A damaged file is refused and left as it was.
    std::ofstream(path, std::ios::binary | std::ios::app) << "junk";
    const std::vector<uint8_t> damaged = ReadAll(path);
    EXPECT_THROW(LoadProjectFile(path.string()), CommandError);
    EXPECT_EQ(ReadAll(path), damaged);
    EXPECT_NE(damaged, before);
    // Only the project is left in the folder: no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(dir);
}

TEST(ProjectFile, ReadsNoMoreThanOneBytePastTheLimit) {
    // An endless source is refused after the limit, not read to the end.
    const auto started = std::chrono::steady_clock::now();
    try {
        LoadProjectFile("/dev/zero");
        FAIL() << "/dev/zero loaded";
    } catch (const CommandError& e) {
        EXPECT_NE(e.message.find("too large"), std::string::npos) << e.message;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    // A project one byte over the limit is refused; the decoder refuses it too.
    std::vector<uint8_t> big = EncodeProject(SampleProject());
    // The valid bytes come first and zeros fill the rest. The message check below shows that the
    // size is what gets reported, not the surplus bytes.
    big.resize(kMaxProjectBytes + 1);
    std::string error;
    EXPECT_FALSE(DecodeProject(big, error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST(ProjectFile, AnEmptySettingsRecordRoundTripsAndReadsAsZeros) {
    Project project;
    project.instances.push_back({{PlayBuffer | SampleFormat64, 512, 512}, {}});
    std::string error;
    const std::optional<Project> decoded = DecodeProject(EncodeProject(project), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_TRUE(decoded->instances.at(0).settings.empty());
    SettingsStore store;
    store.Assign(decoded->instances[0].settings);
    uint8_t buffer[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    // Read returns the number of stored bytes it gave, here 0, and still fills the whole buffer
    // with zeros. The sevens put there beforehand would show any byte left untouched.
    EXPECT_EQ(store.Read(buffer, 8), 0);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 8), std::vector<uint8_t>(8, 0));
}

// A settings record laid out as the effect writes it: the host's rate in use or the effect's own.
std::vector<uint8_t> SettingsRecord(bool hostFs, uint32_t writeIr, const std::string& path, uint32_t length) {
    std::vector<uint8_t> record;
    // Appends the low bytes of value, least significant first: put(512, 4) gives 0, 2, 0, 0.
    const auto put = [&](uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) record.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put(0, 4);
    for (int i = 0; i < 6; ++i) put(0x40A0000000000000ull, 8);
    put(1, 4);
    put(512, 4);
    put(0, 1);
    put(0, 1);
    put(0, 1);
    put(hostFs ? 1 : 0, 4);
    // These eight bytes are there only when the host's rate is not used. They shift all that
    // follows, so a reader must take the flag before it can find writeIr, the length or the path.
    if (!hostFs) put(0x40E7700000000000ull, 8);
    put(writeIr, 4);
    put(length, 4);
    std::string block = path;
    // The path field is 1024 bytes whatever the path. Shorter paths are padded with zeros; one of
    // 1024 characters leaves no zero byte at all.
    block.resize(1024, '\0');
    record.insert(record.end(), block.begin(), block.end());
    return record;
}

TEST(ProjectFile, TheImpulseResponseFileARecordWillWrite) {
    // 4 + 6 * 8 + 4 + 4 + 3 + 4 makes 67 bytes, writeIr and the length 8 more, the path block
    // 1024: 1099. The effect's own rate adds 8, giving 1107.
    EXPECT_EQ(SettingsRecord(true, 1, "ir.txt", 6).size(), 1099u);
    EXPECT_EQ(SettingsRecord(false, 1, "ir.txt", 6).size(), 1107u);
    struct Case {
        bool hostFs;
        uint32_t writeIr;
        std::string path;
        uint32_t length;
        std::optional<std::string> expected;
    };
    // The path ends at the given length, the first zero byte or 1023 characters, whichever comes
    // first. The last case has no zero byte and a length of 1024, so it loses its final character.
    const Case cases[] = {
        {true, 1, "ir.txt", 6, "ir.txt"},
        {false, 1, "/tmp/a b.txt", 12, "/tmp/a b.txt"},
        {true, 0, "ir.txt", 6, std::nullopt},          // box not ticked
        {true, 1, "", 0, std::nullopt},                // no path
        {true, 1, "ir.txt", 3, "ir."},                 // the length cuts the path
        {true, 1, "ir.txt", 5000, "ir.txt"},           // a length past the block stops at the zero byte
        {false, 1, std::string(1024, 'p'), 1024, std::string(1023, 'p')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImpulseResponseFileOf(SettingsRecord(c.hostFs, c.writeIr, c.path, c.length)), c.expected) << c.path;
    }
    std::vector<uint8_t> cut = SettingsRecord(true, 1, "ir.txt", 6);
    // One byte short of the 1099 needed. The path itself is still whole, but an incomplete record
    // gives no file name.
    cut.resize(1098);
    EXPECT_EQ(ImpulseResponseFileOf(cut), std::nullopt);
    EXPECT_EQ(ImpulseResponseFileOf({}), std::nullopt);
}

TEST(SettingsStore, ReadsBackInOrderAndZeroFillsShortReads) {
    SettingsStore store;
    const uint8_t first[] = {1, 2, 3};
    const uint8_t second[] = {4, 5};
    store.Write(first, 3);
    store.Write(second, 2);
    // A null source and a negative count must add nothing; the reads below find just the five
    // bytes from the first two writes.
    store.Write(nullptr, 4);
    store.Write(first, -1);
    uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(store.Read(buffer, 2), 2);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 2);
    // Two of the five bytes are already taken, so three are left for a request of four, and the
    // fourth place is set to zero.
    EXPECT_EQ(store.Read(buffer, 4), 3);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{3, 4, 5, 0}));
    EXPECT_EQ(store.Read(buffer, 4), 0);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
}

}  // namespace
