// The effect search path's order and entries, and how --plugin picks a library from it.
#include "hostapp/core/EffectSearchPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "hostapp/core/HostOptions.h"
#include "hostapp/core/PluginChoice.h"
#include "tests/support/BuiltFile.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a folder named after the process and the test, so parallel runs do not meet in
// one folder. Touch and Copy create the parent folders they need and return the path they wrote,
// for use in the expected values.
class SearchFolders : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vardex-search-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Touch(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path).flush();
        return path;
    }
    fs::path Copy(const std::string& built, const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(BuiltFile(built), to);
        return to;
    }
    fs::path dir;
};

TEST(EffectSearchPath, EnvironmentThenHomeThenTheInstallation) {
    // The colon list is split and its empty parts dropped, leaving /a, and /b/ with its slash
    // kept. The home folder follows, then the installation, worked out from the program's folder:
    // /opt/v/bin gives /opt/v/lib/vardex/effects.
    const EffectSearchPath path = EffectSearchPath::For("/a::/b/:", "/home/u", "/opt/v/bin");
    const std::vector<fs::path> expected = {"/a", "/b/", "/home/u/.local/lib/vardex/effects", "/opt/v/lib/vardex/effects"};
    EXPECT_EQ(path.folders, expected);
    EXPECT_EQ(path.besideProgram, fs::path("/opt/v/bin/libvardex.so"));

    const EffectSearchPath bare = EffectSearchPath::For(nullptr, "", "/usr/bin");
    EXPECT_EQ(bare.folders, std::vector<fs::path>{"/usr/lib/vardex/effects"});
}

// Entries come sorted within a folder (a.so before b.so, though made later), dot files are left
// out, and a subfolder is listed like a file. A search entry that is itself a file stands for
// itself, and a missing one adds nothing. The link "again" leads back to "one", so its entries are
// repeats and the first spelling stays.
TEST_F(SearchFolders, CandidatesInSearchOrderEachOnce) {
    Touch(dir / "one/b.so");
    Touch(dir / "one/a.so");
    Touch(dir / "one/.hidden.so");
    fs::create_directories(dir / "one/sub");
    Touch(dir / "single.so");
    fs::create_directory_symlink(dir / "one", dir / "again");

    EffectSearchPath path;
    path.folders = {dir / "one", dir / "missing", dir / "single.so", dir / "again"};
    path.besideProgram = dir / "bin/libvardex.so";
    std::vector<fs::path> expected = {dir / "one/a.so", dir / "one/b.so", dir / "one/sub", dir / "single.so"};
    EXPECT_EQ(path.Candidates(), expected);

    // The library beside the program is a candidate only once it exists, and then it comes last.
    Touch(path.besideProgram);
    expected.push_back(path.besideProgram);
    EXPECT_EQ(path.Candidates(), expected);
}

TEST_F(SearchFolders, WithoutPluginTheProgramsOwnEffect) {
    // A build tree: the plug-in beside the program.
    const fs::path buildDir = fs::path(BuiltFile("libvardex.so")).parent_path();
    EXPECT_EQ(ChoosePlugin("", {}, buildDir), (buildDir / "libvardex.so").string());
    // An installation: bin/ and lib/vardex/effects/.
    const fs::path installed = Copy("libvardex.so", dir / "prefix/lib/vardex/effects/libvardex.so");
    fs::create_directories(dir / "prefix/bin");
    EXPECT_EQ(fs::path(ChoosePlugin("", {}, dir / "prefix/bin")), installed);
    // Neither.
    try {
        ChoosePlugin("", {}, dir / "elsewhere/bin");
        ADD_FAILURE() << "no effect to load, yet one was chosen";
    } catch (const CommandError& e) {
        EXPECT_EQ(e.exitCode, 2);
    }
}

TEST_F(SearchFolders, PluginByPathNameOrFileName) {
    const fs::path other = Copy("effect-fixtures/libOtherEffect.so", dir / "first/libother.so");
    // Sorts before libother.so, so the search for OTHER has to get past a file that is not an
    // effect.
    Touch(dir / "first/empty.so");
    const fs::path vardex = Copy("libvardex.so", dir / "second/libvardex.so");
    // Has the same effect name as the library in "second", so by name the earlier folder wins; its
    // file name or full path is needed to reach this one.
    const fs::path shadowed = Copy("libvardex.so", dir / "third/libvardex-copy.so");
    EffectSearchPath path;
    path.folders = {dir / "first", dir / "second", dir / "third"};

    struct Case {
        std::string choice;
        std::string expected;
    } const cases[] = {
        {"Vardex", vardex.string()},
        {"vardex", vardex.string()},
        {"OTHER", other.string()},
        {"libvardex-copy.so", shadowed.string()},
        {"./some/where.so", "./some/where.so"},
        {shadowed.string(), shadowed.string()},
    };
    // A choice with a slash comes back unchanged, even ./some/where.so, which this test never
    // creates. The others match an effect name regardless of case, or a file name.
    for (const Case& c : cases) EXPECT_EQ(ChoosePlugin(c.choice, path, dir / "bin"), c.expected) << c.choice;

    // Vardexx shows that a name must match as a whole, not just by its beginning.
    for (const std::string unknown : {"Vardexx", "Half", ""}) {
        EffectSearchPath empty;
        const EffectSearchPath& where = unknown.empty() ? empty : path;
        try {
            ChoosePlugin(unknown, where, dir / "bin");
            ADD_FAILURE() << unknown << " was found";
        } catch (const CommandError& e) {
            EXPECT_EQ(e.exitCode, 2) << unknown;
            EXPECT_NE(e.message.find(unknown), std::string::npos) << e.message;
        }
    }
}

}  // namespace
