// vardex-host list and --plugin by name, as a user runs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/BuiltFile.h"
#include "tests/support/CommandRun.h"

namespace fs = std::filesystem;

namespace {

// Splits program output at line breaks. The break that ends the last line adds no extra entry, so
// two finished lines give two strings, while an empty line between them would be kept and show up
// in a comparison.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs the built vardex-host as a separate process against a folder tree of its own. HOME points
// into that tree, so effects installed for the real user cannot slip into a listing. The process
// id and test name in the folder's name keep parallel runs apart.
class ListCommand : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vardex-list-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "home");
    }
    void TearDown() override { fs::remove_all(dir); }

    void Copy(const std::string& built, const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(BuiltFile(built), to);
    }
    // Runs vardex-host with only the given effect path and a home of its own.
    CommandResult Host(const std::string& args, const std::string& effectPath = "") {
        // An inherited VARDEX_EFFECT_PATH is removed first and set again only when a path is
        // given. The paths stand in single quotes for the shell, but args is pasted in as it is,
        // so callers quote the folders inside it themselves.
        return RunCommandLine("env -u VARDEX_EFFECT_PATH HOME='" + (dir / "home").string() + "' " +
                              (effectPath.empty() ? "" : "VARDEX_EFFECT_PATH='" + effectPath + "' ") + "'" +
                              BuiltFile("vardex-host") + "' " + args);
    }
    fs::path dir;
};

TEST_F(ListCommand, OneLinePerEntryOfAFolder) {
    const fs::path folder = dir / "effects";
    Copy("libvardex.so", folder / "libvardex.so");
    Copy("libvardex-window.so", folder / "libwindow.so");
    std::ofstream(folder / "empty.so").flush();
    fs::create_directories(folder / "subfolder");

    const CommandResult result = Host("list '" + folder.string() + "'");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Entries are sorted by path, not by creation. A refusal is part of the listing rather than an
    // error, so the exit code is still 0.
    const std::vector<std::string> expected = {
        "refused " + (folder / "empty.so").string() + ": cannot load: file too short",
        "effect Vardex 95 " + (folder / "libvardex.so").string(),
        "refused " + (folder / "libwindow.so").string() +
            ": not an effect library (exports neither GetInfoEffect nor LoadEffect)",
        "refused " + (folder / "subfolder").string() + ": a directory",
    };
    EXPECT_EQ(Lines(result.out), expected);
}

TEST_F(ListCommand, ACrashingLibraryIsListedAndTheListingGoesOn) {
    const fs::path folder = dir / "effects";
    // The prefixes a- and b- put the crashing library first, so the second line proves that the
    // listing went on after it.
    Copy("effect-fixtures/libCrashingEffect.so", folder / "a-crashing.so");
    Copy("effect-fixtures/libOtherEffect.so", folder / "b-other.so");
    const CommandResult result = Host("list '" + folder.string() + "'");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    // This must stop the test on a mismatch, since the lines below index both entries.
    ASSERT_EQ(lines.size(), 2u) << result.out;
    EXPECT_EQ(lines[0].rfind("refused " + (folder / "a-crashing.so").string() + ": crashed while loading", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[1], "effect Other 7 " + (folder / "b-other.so").string());
}

TEST_F(ListCommand, TheSearchPathInOrderEndsWithTheBuiltPlugIn) {
    Copy("effect-fixtures/libOtherEffect.so", dir / "first/libother.so");
    // Lies under the folder that Host passes as HOME, so its entry comes after those from the
    // variable.
    Copy("effect-fixtures/libHalfEffect.so", dir / "home/.local/lib/vardex/effects/libhalf.so");
    // The folder "nowhere" is never created and leaves no trace in the output, not even a refusal.
    const CommandResult result = Host("list", (dir / "first").string() + ":" + (dir / "nowhere").string());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> expected = {
        "effect Other 7 " + (dir / "first/libother.so").string(),
        "refused " + (dir / "home/.local/lib/vardex/effects/libhalf.so").string() +
            ": not an effect library (no LoadEffect)",
        "effect Vardex 95 " + BuiltFile("libvardex.so"),
    };
    // The built libvardex.so comes last because it lies beside the vardex-host being run.
    EXPECT_EQ(Lines(result.out), expected);
}

TEST_F(ListCommand, PluginByEffectName) {
    Copy("effect-fixtures/libOtherEffect.so", dir / "first/libother.so");
    Copy("libvardex.so", dir / "second/libvardex.so");
    const std::string path = (dir / "first").string() + ":" + (dir / "second").string();

    // The folder "first" is searched before "second", so the lookup has to pass over libother.so;
    // the lower-case spelling still finds Vardex.
    const CommandResult vardex = Host("info --plugin vardex", path);
    EXPECT_EQ(vardex.exitCode, 0) << vardex.err;
    EXPECT_NE(vardex.out.find("Vardex"), std::string::npos) << vardex.out;

    // Found by its name, then refused to make an instance.
    const CommandResult other = Host("info --plugin Other", path);
    // Exit code 1 tells an effect that was found but gave no instance from an unknown name, which
    // ends with 2 below.
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_EQ(other.err, "vardex-host: the plug-in could not create an instance\n");

    const CommandResult unknown = Host("info --plugin Nothing", path);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err,
              "vardex-host: no effect named \"Nothing\" on the effect search path (vardex-host list shows them)\n");
}

}  // namespace
