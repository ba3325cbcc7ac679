// vardex-host design as a user runs it: reports, exit codes, files and projects.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/BuiltFile.h"

namespace {

struct Result {
    int exitCode = -1;
    std::string out, err;
};

class DesignCommand : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vardex-design-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    Result Run(const std::string& args) {
        const std::string errPath = (dir / "stderr.txt").string();
        const std::string command = std::string("cd '") + dir.string() + "' && '" + BuiltFile("vardex-host") +
                                    "' " + args + " 2>'" + errPath + "'";
        Result result;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
        const int status = pclose(pipe);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream err(errPath);
        std::stringstream text;
        text << err.rdbuf();
        result.err = text.str();
        return result;
    }

    nlohmann::json Json(const std::string& args, int expectExit = 0) {
        const Result result = Run("design --json " + args);
        EXPECT_EQ(result.exitCode, expectExit) << args << "\n" << result.err;
        return nlohmann::json::parse(result.out);
    }

    std::filesystem::path dir;
};

TEST_F(DesignCommand, DefaultsAreTheLowPassOf243Taps) {
    const nlohmann::json report = Json("");
    EXPECT_EQ(report["taps"], 243);
    EXPECT_EQ(report["status"], "Invalid Parameters !!");
    EXPECT_EQ(report["statusEnabled"], false);
    const auto& samples = report["output"]["samples"];
    ASSERT_EQ(report["output"]["count"], 512);
    ASSERT_EQ(samples.size(), 512u);
    for (size_t i = 0; i < 243; ++i) EXPECT_EQ(samples[i].get<double>(), samples[242 - i].get<double>());
    for (size_t i = 243; i < 512; ++i) EXPECT_EQ(samples[i].get<double>(), 0.0);
    EXPECT_NEAR(samples[121].get<double>(), 1500.0 / 24000.0, 1e-12);  // centre tap: wc / pi
}

TEST_F(DesignCommand, TapCountsAndStatusAcrossInputs) {
    struct Case {
        const char* args;
        int exitCode;
        nlohmann::json taps;
        const char* status;
    } const cases[] = {
        {"--host-fs 44100", 0, 223, "Invalid Parameters !!"},
        {"--type highpass", 0, 243, "Invalid Parameters !!"},
        {"--type differentiator --f1 3000", 0, 3, "Invalid Parameters !!"},
        {"--type bandpass --f1 1000 --f2 2000 --f3 6000 --f4 5000", 0, 243, "Invalid Parameters !!"},
        {"--f1 0", 3, nullptr, "Invalid Parameters !!"},
        {"--f1 abc", 3, nullptr, "Invalid Parameters !!"},
        {"--f1 1000", 3, nullptr, "Invalid Parameters !!"},
        {"--f1 1000.001", 3, nullptr, "Filter too Long"},
        {"--fs 96000", 0, 483, "Invalid Parameters !!"},
        {"--block 242", 3, 243, "Filter too Long"},
        {"--block 243", 0, 243, "Invalid Parameters !!"},
    };
    for (const Case& c : cases) {
        const nlohmann::json report = Json(c.args, c.exitCode);
        EXPECT_EQ(report["taps"], c.taps) << c.args;
        EXPECT_EQ(report["status"], c.status) << c.args;
        EXPECT_EQ(report["statusEnabled"], c.exitCode != 0) << c.args;
    }
}

TEST_F(DesignCommand, VarLenCarriesTheTaps) {
    const nlohmann::json report = Json("--format varlen --length 300");
    EXPECT_EQ(report["output"]["count"], 243);
    EXPECT_EQ(report["output"]["samples"].size(), 243u);
}

TEST_F(DesignCommand, WritesTheImpulseResponseAndTheGraph) {
    const nlohmann::json report = Json("--ir-file ir.txt --graph g.png");
    std::ifstream ir(dir / "ir.txt");
    std::string line;
    int lines = 0;
    while (std::getline(ir, line)) {
        EXPECT_EQ(line.size(), 23u) << line;
        EXPECT_EQ(line.find('e'), std::string::npos) << line;
        ++lines;
    }
    EXPECT_EQ(lines, 243);
    std::ifstream png(dir / "g.png", std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(DesignCommand, ASavedProjectReproducesTheDesign) {
    const nlohmann::json saved = Json("--type bandstop --f1 1000 --f2 2000 --f3 6000 --f4 5000 --astop 60 --save p.vdx");
    const nlohmann::json loaded = Json("--load p.vdx");
    EXPECT_EQ(loaded, saved);
}

TEST_F(DesignCommand, ErrorsAreOneLineAndNonZero) {
    const struct {
        const char* args;
    } cases[] = {{"design --bogus"},           {"design --type notch"},
                 {"design --ir-file missing/dir/ir.txt"}, {"design --type lowpass --f3 100"},
                 {"design --load nothing.vdx"}, {"info --plugin /nonexistent.so"}};
    for (const auto& c : cases) {
        const Result result = Run(c.args);
        EXPECT_NE(result.exitCode, 0) << c.args;
        EXPECT_NE(result.exitCode, 3) << c.args;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.args << ": " << result.err;
        EXPECT_EQ(result.err.rfind("vardex-host: ", 0), 0u) << result.err;
    }
    // A damaged project is refused and left as it was.
    std::ofstream(dir / "bad.vdx") << "VDXPROJ\nnot really";
    const Result bad = Run("design --load bad.vdx");
    EXPECT_EQ(bad.exitCode, 1);
    std::ifstream kept(dir / "bad.vdx");
    std::stringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), "VDXPROJ\nnot really");
}

}  // namespace
