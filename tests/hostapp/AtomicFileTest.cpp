// Safe file writing: replaced whole or not at all, the mode kept, no temporary file left; devices
// and FIFOs written into and never replaced, folders refused, links kept, planted and stale
// temporaries, and kill -9 mid-save.
#include "hostapp/core/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Gives an empty string for a file that cannot be opened. On a FIFO the open waits for a writer,
// and the read goes on until that writer has closed its end.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because a directory iterator gives no fixed order. It lists dot files too, so comparing
// the result with an exact list also rules out a hidden temporary.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test a scratch folder of its own, so that counting or listing its entries shows what
// a save left behind.
class AtomicFile : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart, and the test name
        // keeps the tests of one process apart.
        dir = std::filesystem::temp_directory_path() /
              ("vardex-atomic-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Read(const std::string& name) const {
        std::stringstream text;
        // A missing or empty file inserts no characters, so both read as an empty string.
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
    // 0600 differs from the 0644 that a new file gets below, so a replacement that lost the old
    // mode would show.
    chmod(Path("f.txt").c_str(), 0600);
    EXPECT_EQ(WriteFileAtomically(Path("f.txt"), "new contents"), "");
    EXPECT_EQ(Read("f.txt"), "new contents");
    struct stat info {};
    stat(Path("f.txt").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Empty contents still make a file, and with no earlier mode to keep it comes out as 0644.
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
        EXPECT_LE(Entries(), 2u);  // a nameless temporary file, or one beside it where the file system has none
    }
    // The writer went out of scope without Commit, so its seven bytes are dropped and the old text
    // stands.
    EXPECT_EQ(Read("f.txt"), "old");
    EXPECT_EQ(Entries(), 1u);
    AtomicFileWriter writer(Path("f.txt"));
    ASSERT_EQ(write(writer.Descriptor(), "whole", 5), 5);
    EXPECT_EQ(writer.Commit(), "");
    // Read while the writer is still in scope: the new contents are in place when Commit returns,
    // not when the writer is destroyed.
    EXPECT_EQ(Read("f.txt"), "whole");
    EXPECT_NE(writer.Commit(), "");  // once only
}

TEST_F(AtomicFile, AMissingFolderIsOneLineOfError) {
    const std::string failure = WriteFileAtomically(Path("no/f.txt"), "x");
    // rfind with position 0 tests for a prefix: the message has to begin with this text, and the
    // reason follows it.
    EXPECT_EQ(failure.rfind("cannot write " + Path("no/f.txt") + ": ", 0), 0u) << failure;
    EXPECT_EQ(failure.find('\n'), std::string::npos);
    // The class reports the same failure as the function: a negative descriptor, the text in
    // Error(), and the same text again from Commit().
    AtomicFileWriter writer(Path("no/f.txt"));
    EXPECT_LT(writer.Descriptor(), 0);
    EXPECT_EQ(writer.Error(), failure);
    EXPECT_EQ(writer.Commit(), failure);
    EXPECT_FALSE(std::filesystem::exists(Path("no")));
}

TEST_F(AtomicFile, ReplacesARegularFileWholeKeepingItsModeAndLeavesNothingElse) {
    const fs::path target = dir / "out.txt";
    ASSERT_EQ(WriteFileAtomically(target.string(), "first"), "");
    EXPECT_EQ(ReadAll(target), "first");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(WriteFileAtomically(target.string(), "second, longer"), "");
    EXPECT_EQ(ReadAll(target), "second, longer");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask 07777 takes in the setuid, setgid and sticky bits as well, so none of them may
    // appear on the replaced file.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
}

TEST_F(AtomicFile, RefusesAFolderAndAMissingFolderInOneLine) {
    fs::create_directories(dir / "sub");
    // The first target is itself a folder, the second lies in a folder that does not exist.
    for (const fs::path& target : {dir / "sub", dir / "missing" / "x.txt"}) {
        const std::string failure = WriteFileAtomically(target.string(), "x");
        EXPECT_NE(failure, "") << target;
        EXPECT_EQ(failure.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
    // The refused save must not leave a temporary inside the folder either.
    EXPECT_TRUE(fs::is_empty(dir / "sub"));
}

TEST_F(AtomicFile, WritesIntoAFifoWithAReaderAndRefusesOneWithout) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Without a reader: refused at once, and the FIFO stays a FIFO.
    const std::string failure = WriteFileAtomically(fifo.string(), "nobody reads");
    EXPECT_NE(failure.find("no program reads"), std::string::npos) << failure;
    std::string received;
    // The reader's open blocks until a writer comes, so it needs a thread of its own. Its read
    // ends when the writer closes the FIFO, which lets the join below return.
    std::thread reader([&] { received = ReadAll(fifo); });
    // The reader opens the FIFO soon; retry until it has.
    std::string result = "not tried";
    // Up to 400 tries with 5 ms between them, about two seconds in all. The loop ends at the first
    // empty result, which means success.
    for (int i = 0; i < 400 && !result.empty(); ++i) {
        result = WriteFileAtomically(fifo.string(), "through the pipe");
        if (!result.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reader.join();
    EXPECT_EQ(result, "");
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Names(dir), std::vector<std::string>{"pipe"});
}

TEST_F(AtomicFile, WritesIntoADeviceNodeAndNeverReplacesIt) {
    // A node like /dev/null, made here; only where the system lets this process make one.
    const fs::path node = dir / "null";
    // Making a device node usually takes a privilege, so an ordinary user's run skips this test
    // and does not fail it.
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "mknod is not permitted here";
    ASSERT_EQ(WriteFileAtomically(node.string(), std::string(100000, 'x')), "");
    struct stat info {};
    // lstat looks at the entry itself. A save that put a regular file in its place would fail the
    // type check, and another device the number check.
    ASSERT_EQ(::lstat(node.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(info.st_rdev, makedev(1, 3));
    EXPECT_EQ(Names(dir), std::vector<std::string>{"null"});
}

TEST_F(AtomicFile, ALinkIsFollowedToItsFileAndStays) {
    const fs::path real = dir / "real.txt";
    std::ofstream(real) << "old";
    // The link's text is relative and resolves against the link's own folder, not the working
    // directory of the test.
    fs::create_symlink("real.txt", dir / "link.txt");
    ASSERT_EQ(WriteFileAtomically((dir / "link.txt").string(), "new"), "");
    // A rename over the link would have made it a regular file and left real.txt with the old
    // text.
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(ReadAll(real), "new");
}

TEST_F(AtomicFile, APlantedLinkAtATemporaryNameLeadsNowhere) {
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    const fs::path target = dir / "out.txt";
    // Links under every name a temporary of out.txt could have had before, and under our own prefix.
    const std::vector<std::string> planted = {".out.txt.tmp", "out.txt.tmp", ".out.txt.XXXXXX",
                                              TemporaryNamePrefix("out.txt") + "abcdefghijkl"};
    // Each link leads to the victim, so opening one of these names for writing would change the
    // victim's text.
    for (const std::string& name : planted) fs::create_symlink(victim, dir / name);
    // Twenty saves, numbered 0 to 19, give many temporary names a chance to meet a planted one.
    // The last leaves "saved 19".
    for (int i = 0; i < 20; ++i) ASSERT_EQ(WriteFileAtomically(target.string(), "saved " + std::to_string(i)), "");
    EXPECT_EQ(ReadAll(victim), "keep me");
    EXPECT_EQ(ReadAll(target), "saved 19");
    // The links outlive the clean-up of stale temporaries too, even the one that carries the real
    // prefix.
    for (const std::string& name : planted) EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
}

TEST_F(AtomicFile, StaleTemporariesOfKilledWritersGoAndLiveOnesStay) {
    const std::string prefix = TemporaryNamePrefix("out.txt");
    const fs::path stale = dir / (prefix + "stale0000000");
    const fs::path live = dir / (prefix + "live00000000");
    std::ofstream(stale) << "half";
    std::ofstream(live) << "being written";
    const int held = ::open(live.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // The lock is what tells a live temporary from a stale one. The kernel drops it when its
    // holder dies, so a killed writer's file is unlocked. It belongs to this open of the file, so
    // it also holds against a save made in the same process.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Another file's temporaries are not this save's business.
    std::ofstream(dir / (TemporaryNamePrefix("other.txt") + "stale0000000")) << "other";
    ASSERT_EQ(WriteFileAtomically((dir / "out.txt").string(), "done"), "");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(dir / (TemporaryNamePrefix("other.txt") + "stale0000000")));
    ::close(held);
}

TEST_F(AtomicFile, KilledDuringSavesTheFileIsAlwaysWholeAndTheNextSaveLeavesNoStrayFile) {
    const fs::path target = dir / "project.bin";
    // Each version is one letter repeated for 1 MiB, so a short file or a mixture of the two
    // equals neither.
    const std::string a(1 << 20, 'a');
    const std::string b(1 << 20, 'b');
    ASSERT_EQ(WriteFileAtomically(target.string(), a), "");
    // A fixed seed gives the same row of delays in each run.
    std::mt19937 random(14);
    // The counter hides the function of the same name inside the loop, hence the :: on the call
    // that sends the signal.
    for (int kill = 0; kill < 100; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves b, a, b and so on without end; only the signal stops it.
            for (int i = 0;; ++i) WriteFileAtomically(target.string(), i % 2 ? a : b);
        }
        // Waits 200 to 3199 microseconds, so that the kills fall at different points of a save.
        std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 3000));
        ::kill(child, SIGKILL);
        // The child is waited for before the file is read, so nothing can still be writing it.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = ReadAll(target);
        // Compared inside ASSERT_TRUE so that a failure prints the size and not megabytes of
        // letters.
        ASSERT_TRUE(now == a || now == b) << "after kill " << kill << ": " << now.size() << " bytes";
    }
    // One more complete save has to clear away whatever the killed children left, and the listing
    // below proves it.
    ASSERT_EQ(WriteFileAtomically(target.string(), "last"), "");
    EXPECT_EQ(ReadAll(target), "last");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"project.bin"});
}

}  // namespace
