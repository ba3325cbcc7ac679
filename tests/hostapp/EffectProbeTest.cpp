// ProbeEffect: effects, libraries that are not effects, and files that are no library at all, each answered safely.
#include "hostapp/core/EffectProbe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/BuiltFile.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder with an empty file, a text file and a subfolder, for the cases
// that need no built library. The process id in its name keeps test processes running side by side
// apart, and TearDown clears it before the next test in the same process.
class EffectProbe : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vardex-probe-" + std::to_string(getpid()));
        fs::create_directories(dir / "folder");
        std::ofstream(dir / "empty.so").flush();
        std::ofstream(dir / "notes.txt") << "not a library\n";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(EffectProbe, EffectsGiveTheirNameAndNumber) {
    const EffectProbeResult vardex = ProbeEffect(BuiltFile("libvardex.so"));
    EXPECT_TRUE(vardex.isEffect) << vardex.reason;
    EXPECT_EQ(vardex.name, "Vardex");
    EXPECT_EQ(vardex.number, 95);

    // Name and number come from the library, not from its file name: libOtherEffect.so reports
    // Other and 7.
    const EffectProbeResult other = ProbeEffect(BuiltFile("effect-fixtures/libOtherEffect.so"));
    EXPECT_TRUE(other.isEffect) << other.reason;
    EXPECT_EQ(other.name, "Other");
    EXPECT_EQ(other.number, 7);
}

TEST_F(EffectProbe, EverythingElseIsRefusedWithItsReason) {
    struct Case {
        fs::path path;
        const char* reason;
    } const cases[] = {
        {BuiltFile("libvardex-window.so"), "not an effect library (exports neither GetInfoEffect nor LoadEffect)"},
        {BuiltFile("effect-fixtures/libHalfEffect.so"), "not an effect library (no LoadEffect)"},
        {BuiltFile("effect-fixtures/libCrashingEffect.so"), "crashed while loading (signal 6"},
        {dir / "empty.so", "cannot load: file too short"},
        {dir / "notes.txt", "cannot load: "},
        {dir / "folder", "a directory"},
        {dir / "missing.so", "not found"},
        {"/dev/null", "not a regular file"},
    };
    for (const Case& c : cases) {
        const EffectProbeResult result = ProbeEffect(c.path);
        EXPECT_FALSE(result.isEffect) << c.path;
        // With position 0, rfind matches at the start alone, so each reason is a required prefix.
        // That leaves open the loader's own words after "cannot load: " and whatever follows
        // signal 6.
        EXPECT_EQ(result.reason.rfind(c.reason, 0), 0u) << c.path << ": " << result.reason;
        // The list command prints the reason at the end of an entry's line, so a line break inside
        // it would split the entry.
        EXPECT_EQ(result.reason.find('\n'), std::string::npos) << result.reason;
    }
}

TEST_F(EffectProbe, ALibraryThatHangsIsRefusedAfterTheTimeout) {
    const auto start = std::chrono::steady_clock::now();
    const EffectProbeResult result =
        ProbeEffect(BuiltFile("effect-fixtures/libHangingEffect.so"), std::chrono::milliseconds(300));
    EXPECT_FALSE(result.isEffect);
    EXPECT_EQ(result.reason, "did not finish loading within 0.3 s");
    // The limit is 300 ms; the bound of 5 s leaves room for a slow machine yet still catches a
    // probe that keeps waiting for the library.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
