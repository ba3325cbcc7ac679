// The impulse-response text file: its lines, when it is written, which files it may replace, and that a failed write changes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "design/ImpulseResponseFile.h"
#include "dialog/ControlIds.h"
#include "platform/window/SaveFile.h"
#include "tests/dialog/DialogHost.h"

namespace vardex::test {
namespace {

namespace fs = std::filesystem;

// Drives the impulse-response writer in two ways: through a dialog on a fake host, where clicks
// set the path, tick the write box and start a design, and by direct calls to the writer and to
// the check on existing text. The file tests work in a temporary folder and read the result back
// as lines, raw bytes or a listing of names. Where the path came from decides what may be lost:
// one picked in the dialog may replace unrelated content, while one restored from a settings
// record may replace only text in the writer's own format.
std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Binary mode keeps line endings and control bytes as stored. A missing file reads as an empty
// string, so a match with non-empty text also proves that the file exists.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The names in a folder: what a write left behind.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    // Not recursive, and a symbolic link is listed under its own name even if its target cannot be
    // resolved.
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The expected text of one tap: sign or space, one digit, the point and 20 decimals make 23
// characters, as long as the magnitude prints below 10.
std::string Format(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%23.20f", v);
    return text;
}

class IrFile : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / ("vardex-ir-" + std::string(info->name()));
        // Clears what a run that ended before TearDown may have left, since the folder name is the
        // same on every run.
        fs::remove_all(m_dir);
        // Parameterised test names contain a slash, as in "DoesNotStopTheDesign/MissingFolder", so
        // the folder can be two levels deep and its parent has to be created too.
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // The provider outlives the test that set it; without this reset a later test could be
        // answered with this test's path.
        SetSaveFileProvider(nullptr);
        fs::remove_all(m_dir);
    }

    // Chooses `path` through "Set Path", as a user would.
    static void ChoosePath(Instance& ui, const fs::path& path) {
        // The lambda holds its own copy of the path because it stays installed after this helper
        // returns.
        SetSaveFileProvider([path](const SaveFileQuery&, SaveFileAnswer answer) { answer.Confirm(path.string()); });
        ui.Click(IDC_SET_PATH);
        // The answer is given during the click, so the path is already set here. A failed ASSERT
        // leaves only this helper, not the calling test.
        ASSERT_EQ(ui.p().m_irPath, path.string());
    }

    fs::path m_dir;
};

TEST_F(IrFile, HoldsOneFixedPointLinePerTap) {
    FakeHost host;
    Instance ui(host);
    const fs::path file = m_dir / "IROut.txt";
    ChoosePath(ui, file);
    ui.Click(IDC_WRITE_IR);
    EXPECT_FALSE(fs::exists(file));  // checking the box writes nothing yet
    ui.Click(IDC_UPDATE);

    const std::vector<std::string> lines = Lines(file);
    const std::vector<double> taps = ui.Taps();
    // Both sizes are asserted because the loop and the centre check index up to 242 without
    // further bounds checks.
    ASSERT_EQ(lines.size(), 243u);
    ASSERT_EQ(taps.size(), 243u);
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].size(), 23u) << k;
        EXPECT_EQ(lines[k].find_first_of("eE"), std::string::npos) << lines[k];
        EXPECT_EQ(lines[k], Format(taps[k])) << k;
        EXPECT_EQ(lines[k], lines[242 - k]) << k;
    }
    EXPECT_NEAR(std::strtod(lines[121].c_str(), nullptr), 0.0625, 1e-15);  // the centre tap
    EXPECT_EQ(Names(m_dir), std::set<std::string>{"IROut.txt"});  // no temporary file left
}

TEST_F(IrFile, UncheckedWritesNothing) {
    FakeHost host;
    Instance ui(host);
    const fs::path file = m_dir / "IROut.txt";
    ChoosePath(ui, file);
    ui.Click(IDC_UPDATE);
    EXPECT_FALSE(fs::exists(file));
    // Shows that the design did run, so the missing file is due to the unchecked box.
    EXPECT_EQ(ui.p().m_length, 243);
}

TEST_F(IrFile, ReplacesAnExistingFileWhole) {
    FakeHost host;
    Instance ui(host);
    const fs::path file = m_dir / "IROut.txt";
    {
        // The inner block closes the stream, so the old lines are on disk before the dialog
        // writes.
        std::ofstream old(file);
        for (int i = 0; i < 1000; ++i) old << "old line " << i << "\n";
    }
    ChoosePath(ui, file);
    ui.Click(IDC_WRITE_IR);
    // This click designs by itself, with no Update. Its 3 lines against the old 1000 would expose
    // a file overwritten in place but not shortened.
    ui.Click(IDC_DIFFERENTIATOR);
    EXPECT_EQ(Lines(file).size(), 3u);
}

// A path that cannot be written: the design goes on, nothing is left behind,
// and whatever was at the path stays.
struct UnwritableRow {
    const char* name;
    // Lets GoogleTest print the row by name in its messages.
    friend std::ostream& operator<<(std::ostream& os, const UnwritableRow& row) { return os << row.name; }
    const char* relative;
    bool makeDirectory;
};

class IrFileUnwritable : public IrFile, public testing::WithParamInterface<UnwritableRow> {};

TEST_P(IrFileUnwritable, DoesNotStopTheDesign) {
    FakeHost host;
    Instance ui(host);
    const fs::path path = m_dir / GetParam().relative;
    // Makes the folder at the path and a child in it, so the later check can tell an untouched
    // folder from one removed and made again.
    if (GetParam().makeDirectory) fs::create_directories(path / "inside");
    ChoosePath(ui, path);
    ui.Click(IDC_WRITE_IR);
    ui.Click(IDC_UPDATE);
    EXPECT_EQ(ui.p().m_length, 243);
    EXPECT_EQ(ui.Text(IDC_FILT_LEN), "243");
    EXPECT_FALSE(ui.StatusEnabled());
    // For "missing/IROut.txt" the expected set is empty: the writer must not create the absent
    // parent folder either.
    EXPECT_EQ(Names(m_dir), GetParam().makeDirectory ? std::set<std::string>{GetParam().relative}
                                                     : std::set<std::string>{});
    EXPECT_EQ(fs::is_directory(path), GetParam().makeDirectory);
    if (GetParam().makeDirectory) {
        EXPECT_TRUE(fs::exists(path / "inside"));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, IrFileUnwritable,
                         testing::Values(UnwritableRow{"MissingFolder", "missing/IROut.txt", false},
                                         UnwritableRow{"PathIsAFolder", "folder", true}),
                         [](const testing::TestParamInfo<UnwritableRow>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // suffixes, and they must be unique.
                             return std::string(info.param.name);
                         });

TEST_F(IrFile, WriterPrintsFixedPointAndLeavesOtherFilesAlone) {
    using vardex::design::IrReplace;
    const fs::path file = m_dir / "taps.txt";
    // A file of the old writer's temporary name is someone else's: it stays.
    WriteBytes(m_dir / "taps.txt.vardex-tmp", "not ours\n");
    // One value for each form: a positive number has a space in the sign column, a negative one a
    // minus, and 1.949e-17 prints as 16 zeros and then 1949 after the point, not with an exponent.
    ASSERT_TRUE(vardex::design::WriteImpulseResponseFile(file.string(), std::vector<double>{0.5, -1.0, 1.949e-17},
                                                         IrReplace::AnyFile));
    EXPECT_EQ(Lines(file), (std::vector<std::string>{" 0.50000000000000000000", "-1.00000000000000000000",
                                                      " 0.00000000000000001949"}));
    EXPECT_EQ(Bytes(m_dir / "taps.txt.vardex-tmp"), "not ours\n");
    EXPECT_EQ(Names(m_dir), (std::set<std::string>{"taps.txt", "taps.txt.vardex-tmp"}));
}

TEST_F(IrFile, ReplacingKeepsTheFilesPermissions) {
    using vardex::design::IrReplace;
    const fs::path file = m_dir / "taps.txt";
    ASSERT_TRUE(vardex::design::WriteImpulseResponseFile(file.string(), std::vector<double>{0.5}, IrReplace::AnyFile));
    // Mode 0640 differs from both the usual 0644 of a new file and the 0600 of a mkstemp file, so
    // finding it afterwards means it was carried over from the old file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The stricter mode goes through because the file holds exactly one line from the first write.
    ASSERT_TRUE(vardex::design::WriteImpulseResponseFile(file.string(), std::vector<double>{0.25},
                                                         IrReplace::OnlyImpulseResponse));
    EXPECT_EQ(Lines(file), std::vector<std::string>{" 0.25000000000000000000"});
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Which texts count as an impulse response that a restored path may replace.
struct HeldRow {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const HeldRow& row) { return os << row.name; }
    std::string text;
    bool held;
};

class HoldsImpulseResponse : public testing::TestWithParam<HeldRow> {};

TEST_P(HoldsImpulseResponse, OnlyLinesAsTheWriterWritesThem) {
    // The check reads from a stream, so these rows need no file on disk.
    std::istringstream text(GetParam().text);
    EXPECT_EQ(vardex::design::HoldsImpulseResponse(text), GetParam().held);
}

// Length alone does not decide: 20 spaces plus "inf" also make 23 characters and are refused.
// Empty text counts as held, so a restored path may fill an empty file, whereas a last line
// without its newline is refused even if its number is well formed.
INSTANTIATE_TEST_SUITE_P(
    Texts, HoldsImpulseResponse,
    testing::Values(HeldRow{"Empty", "", true},
                    HeldRow{"Taps", " 0.50000000000000000000\n-1.00000000000000000000\n", true},
                    HeldRow{"CrLf", " 0.50000000000000000000\r\n-0.00000000000000001949\r\n", true},
                    HeldRow{"LastLineUnended", " 0.50000000000000000000\n-1.00000000000000000000", false},
                    HeldRow{"LineOf24", "  0.50000000000000000000\n", false},
                    HeldRow{"NineteenDecimals", "  0.5000000000000000000\n", false},
                    HeldRow{"Exponent", "  5.00000000000000000e-1\n", false},
                    HeldRow{"Infinity", std::string(20, ' ') + "inf\n", false},
                    HeldRow{"Words", "#!/bin/sh\necho hello\n", false},
                    HeldRow{"TapsThenText", " 0.50000000000000000000\nsomething else entirely\n", false},
                    HeldRow{"TwoNumbers", " 0.5000000000 0.500000\n", false},
                    HeldRow{"BlankLine", "\n", false}),
    [](const testing::TestParamInfo<HeldRow>& info) { return std::string(info.param.name); });

// A project's path (restored with "write IR to file" set) writes at the restore
// and at every later design, but never over a file that is not an impulse response.
class RestoredPath : public IrFile {
protected:
    void Restore(Instance& ui, const fs::path& path) {
        ui.host().settings = BuildRecord({.hostFs = 0, .fs = 48000, .writeIr = 1, .path = path.string()});
        // Rewinds the fake host so that LoadSettings reads the new record from its first byte.
        ui.host().readOffset = 0;
        ui.p().LoadSettings();
        Instance::Pump();
        // Without this, the tests that expect a file to stay untouched would pass merely because
        // writing was off.
        ASSERT_TRUE(ui.Checked(IDC_WRITE_IR));
        // Adds a later design to the one made by the restore, so both occasions for writing are
        // covered.
        ui.Click(IDC_UPDATE);
    }
};

TEST_F(RestoredPath, LeavesAnUnrelatedFileByteForByte) {
    const fs::path file = m_dir / "notes.txt";
    std::string unrelated = "my notes\n";
    // All 256 byte values, including zero, CR and LF, so that a rewrite in text mode or a copy
    // that stops at zero would show.
    for (int c = 0; c < 256; ++c) unrelated += static_cast<char>(c);
    WriteBytes(file, unrelated);
    FakeHost host;
    Instance ui(host);
    ChoosePath(ui, m_dir / "chosen.txt");  // a path chosen before does not make the restored one chosen
    Restore(ui, file);
    EXPECT_EQ(ui.p().m_length, 243);  // the design goes on
    EXPECT_EQ(Bytes(file), unrelated);
    EXPECT_EQ(Names(m_dir), std::set<std::string>{"notes.txt"});
}

TEST_F(RestoredPath, ReplacesAnImpulseResponseOrCreatesTheFile) {
    const fs::path existing = m_dir / "old.txt";
    ASSERT_TRUE(vardex::design::WriteImpulseResponseFile(existing.string(), std::vector<double>{0.5, 0.25, 0.5},
                                                         vardex::design::IrReplace::AnyFile));
    // The old file shrinks or grows to the new tap count, here from 3 lines to 243. For the new
    // file, the restore creates it and the Update must then recognise that output as replaceable.
    for (const fs::path& file : {existing, m_dir / "new.txt"}) {
        SCOPED_TRACE(file);
        FakeHost host;
        Instance ui(host);
        Restore(ui, file);
        const std::vector<double> taps = ui.Taps();
        const std::vector<std::string> lines = Lines(file);
        ASSERT_EQ(lines.size(), 243u);
        EXPECT_EQ(lines[121], Format(taps[121]));
    }
    EXPECT_EQ(Names(m_dir), (std::set<std::string>{"old.txt", "new.txt"}));
}

TEST_F(RestoredPath, FollowsASymbolicLinkToItsFile) {
    const fs::path ir = m_dir / "ir.txt";
    const fs::path notes = m_dir / "notes.txt";
    ASSERT_TRUE(vardex::design::WriteImpulseResponseFile(ir.string(), std::vector<double>{0.5},
                                                         vardex::design::IrReplace::AnyFile));
    WriteBytes(notes, "keep me\n");
    fs::create_directories(m_dir / "links");
    // Resolved from "links", the target is ir.txt one level up; resolved from the working folder
    // it would miss it.
    fs::create_symlink("../ir.txt", m_dir / "links" / "to-ir");  // relative to the link's folder
    fs::create_symlink(notes, m_dir / "to-notes");
    // A link may be created before its target exists. The two then point at each other, so
    // following them never reaches a file.
    fs::create_symlink("loop-b", m_dir / "loop-a");
    fs::create_symlink("loop-a", m_dir / "loop-b");
    for (const char* link : {"links/to-ir", "to-notes", "loop-a"}) {
        SCOPED_TRACE(link);
        FakeHost host;
        Instance ui(host);
        Restore(ui, m_dir / link);
    }
    // is_symlink looks at the link itself. Renaming a new file over the link would have left a
    // regular file here and ir.txt with its single line.
    EXPECT_TRUE(fs::is_symlink(m_dir / "links" / "to-ir"));
    EXPECT_EQ(Lines(ir).size(), 243u);
    EXPECT_TRUE(fs::is_symlink(m_dir / "to-notes"));
    EXPECT_EQ(Bytes(notes), "keep me\n");
    EXPECT_EQ(Names(m_dir), (std::set<std::string>{"ir.txt", "notes.txt", "links", "to-notes", "loop-a", "loop-b"}));
    // No temporary file may stay beside the link, just as none may stay beside the target.
    EXPECT_EQ(Names(m_dir / "links"), std::set<std::string>{"to-ir"});
}

}  // namespace
}  // namespace vardex::test
