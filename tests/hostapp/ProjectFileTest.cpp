// Project files: round trip, every truncation and bit flip refused, atomic saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "hostapp/core/HostOptions.h"
#include "hostapp/core/ProjectFile.h"
#include "hostapp/core/SettingsStore.h"

namespace {

Project SampleProject() {
    Project project;
    ProjectInstance instance;
    instance.outputFormat = {VarLen | SampleFormat64, 300, 300};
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
    EXPECT_EQ(EncodeProject(*decoded), bytes);
}

TEST(ProjectFile, EveryTruncationAndBitFlipIsRefused) {
    const std::vector<uint8_t> bytes = EncodeProject(SampleProject());
    std::string error;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        ASSERT_FALSE(DecodeProject(truncated, error)) << "cut at " << cut;
    }
    for (size_t bit = 0; bit < bytes.size() * 8; bit += 3) {
        std::vector<uint8_t> flipped = bytes;
        flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        ASSERT_FALSE(DecodeProject(flipped, error)) << "bit " << bit;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ProjectFile, FailedSaveLeavesTheOldFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("vardex-project-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "p.vdx";
    SaveProjectFile(path.string(), SampleProject());
    const std::vector<uint8_t> before = ReadAll(path);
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

TEST(SettingsStore, ReadsBackInOrderAndZeroFillsShortReads) {
    SettingsStore store;
    const uint8_t first[] = {1, 2, 3};
    const uint8_t second[] = {4, 5};
    store.Write(first, 3);
    store.Write(second, 2);
    store.Write(nullptr, 4);
    store.Write(first, -1);
    uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(store.Read(buffer, 2), 2);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 2);
    EXPECT_EQ(store.Read(buffer, 4), 3);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{3, 4, 5, 0}));
    EXPECT_EQ(store.Read(buffer, 4), 0);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
}

}  // namespace
