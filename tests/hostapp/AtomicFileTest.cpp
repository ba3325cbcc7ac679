// Safe file writing: replaced whole or not at all, the mode kept, no temporary file left.
#include "hostapp/core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class AtomicFile : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vardex-atomic-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Read(const std::string& name) const {
        std::stringstream text;
        text << std::ifstream(Path(name)).rdbuf();
        return text.str();
    }
    size_t Entries() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
    }
    std::filesystem::path dir;
};

TEST_F(AtomicFile, ReplacesTheFileAndKeepsItsMode) {
    std::ofstream(Path("f.txt")) << "old";
    chmod(Path("f.txt").c_str(), 0600);
    EXPECT_EQ(WriteFileAtomically(Path("f.txt"), "new contents"), "");
    EXPECT_EQ(Read("f.txt"), "new contents");
    struct stat info {};
    stat(Path("f.txt").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(WriteFileAtomically(Path("g.txt"), ""), "");
    stat(Path("g.txt").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(Entries(), 2u);
}

TEST_F(AtomicFile, AWriterThatIsNotCommittedLeavesNothing) {
    std::ofstream(Path("f.txt")) << "old";
    {
        AtomicFileWriter writer(Path("f.txt"));
        ASSERT_GE(writer.Descriptor(), 0);
        ASSERT_EQ(write(writer.Descriptor(), "partial", 7), 7);
        EXPECT_EQ(Entries(), 2u);  // the temporary file beside it
    }
    EXPECT_EQ(Read("f.txt"), "old");
    EXPECT_EQ(Entries(), 1u);
    AtomicFileWriter writer(Path("f.txt"));
    ASSERT_EQ(write(writer.Descriptor(), "whole", 5), 5);
    EXPECT_EQ(writer.Commit(), "");
    EXPECT_EQ(Read("f.txt"), "whole");
    EXPECT_NE(writer.Commit(), "");  // once only
}

TEST_F(AtomicFile, AMissingFolderIsOneLineOfError) {
    const std::string failure = WriteFileAtomically(Path("no/f.txt"), "x");
    EXPECT_EQ(failure.rfind("cannot write " + Path("no/f.txt") + ": ", 0), 0u) << failure;
    EXPECT_EQ(failure.find('\n'), std::string::npos);
    AtomicFileWriter writer(Path("no/f.txt"));
    EXPECT_LT(writer.Descriptor(), 0);
    EXPECT_EQ(writer.Error(), failure);
    EXPECT_EQ(writer.Commit(), failure);
    EXPECT_FALSE(std::filesystem::exists(Path("no")));
}

}  // namespace
