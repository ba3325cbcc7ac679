// The impulse-response text file: its lines, when it is written, and that a failed write changes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "design/ImpulseResponseFile.h"
#include "dialog/ControlIds.h"
#include "platform/window/SaveFile.h"
#include "tests/dialog/DialogHost.h"

namespace vardex::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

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
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        SetSaveFileProvider(nullptr);
        fs::remove_all(m_dir);
    }

    // Chooses `path` through "Set Path", as a user would.
    static void ChoosePath(Instance& ui, const fs::path& path) {
        SetSaveFileProvider([path](const SaveFileQuery&, SaveFileAnswer answer) { answer.Confirm(path.string()); });
        ui.Click(IDC_SET_PATH);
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
    ASSERT_EQ(lines.size(), 243u);
    ASSERT_EQ(taps.size(), 243u);
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].size(), 23u) << k;
        EXPECT_EQ(lines[k].find_first_of("eE"), std::string::npos) << lines[k];
        EXPECT_EQ(lines[k], Format(taps[k])) << k;
        EXPECT_EQ(lines[k], lines[242 - k]) << k;
    }
    EXPECT_NEAR(std::strtod(lines[121].c_str(), nullptr), 0.0625, 1e-15);  // the centre tap
    EXPECT_FALSE(fs::exists(vardex::design::ImpulseResponseTempPath(file.string())));
}

TEST_F(IrFile, UncheckedWritesNothing) {
    FakeHost host;
    Instance ui(host);
    const fs::path file = m_dir / "IROut.txt";
    ChoosePath(ui, file);
    ui.Click(IDC_UPDATE);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ui.p().m_length, 243);
}

TEST_F(IrFile, ReplacesAnExistingFileWhole) {
    FakeHost host;
    Instance ui(host);
    const fs::path file = m_dir / "IROut.txt";
    {
        std::ofstream old(file);
        for (int i = 0; i < 1000; ++i) old << "old line " << i << "\n";
    }
    ChoosePath(ui, file);
    ui.Click(IDC_WRITE_IR);
    ui.Click(IDC_DIFFERENTIATOR);
    EXPECT_EQ(Lines(file).size(), 3u);
}

// A path that cannot be written: the design goes on, nothing is left behind,
// and whatever was at the path stays.
struct UnwritableRow {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const UnwritableRow& row) { return os << row.name; }
    const char* relative;
    bool makeDirectory;
};

class IrFileUnwritable : public IrFile, public testing::WithParamInterface<UnwritableRow> {};

TEST_P(IrFileUnwritable, DoesNotStopTheDesign) {
    FakeHost host;
    Instance ui(host);
    const fs::path path = m_dir / GetParam().relative;
    if (GetParam().makeDirectory) fs::create_directories(path / "inside");
    ChoosePath(ui, path);
    ui.Click(IDC_WRITE_IR);
    ui.Click(IDC_UPDATE);
    EXPECT_EQ(ui.p().m_length, 243);
    EXPECT_EQ(ui.Text(IDC_FILT_LEN), "243");
    EXPECT_FALSE(ui.StatusEnabled());
    EXPECT_FALSE(fs::exists(vardex::design::ImpulseResponseTempPath(path.string())));
    EXPECT_EQ(fs::is_directory(path), GetParam().makeDirectory);
    if (GetParam().makeDirectory) {
        EXPECT_TRUE(fs::exists(path / "inside"));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, IrFileUnwritable,
                         testing::Values(UnwritableRow{"MissingFolder", "missing/IROut.txt", false},
                                         UnwritableRow{"PathIsAFolder", "folder", true}),
                         [](const testing::TestParamInfo<UnwritableRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(IrFile, WriterPrintsFixedPointAndKeepsTheOldFileOnFailure) {
    const fs::path file = m_dir / "taps.txt";
    ASSERT_TRUE(vardex::design::WriteImpulseResponseFile(file.string(), std::vector<double>{0.5, -1.0, 1.949e-17}));
    EXPECT_EQ(Lines(file), (std::vector<std::string>{" 0.50000000000000000000", "-1.00000000000000000000",
                                                      " 0.00000000000000001949"}));

    // The temporary file cannot be created (a folder holds its name): the
    // complete old file stays.
    fs::create_directories(vardex::design::ImpulseResponseTempPath(file.string()));
    EXPECT_FALSE(vardex::design::WriteImpulseResponseFile(file.string(), std::vector<double>{2.0}));
    EXPECT_EQ(Lines(file).size(), 3u);
}

}  // namespace
}  // namespace vardex::test
