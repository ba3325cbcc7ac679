// vardex-host design as a user runs it: reports, exit codes, files and projects.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/BuiltFile.h"
#include "tests/support/CommandRun.h"

namespace {

using Result = CommandResult;

// Runs the built vardex-host as a separate process in a scratch folder per test, so relative paths
// in the arguments land there and vanish with it.
class DesignCommand : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vardex-design-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The arguments are shell text, put in as they are: a caller quotes what needs it and may add
    // a redirection. The host does not start if the cd fails.
    Result Run(const std::string& args) {
        return RunCommandLine(std::string("cd '") + dir.string() + "' && '" + BuiltFile("vardex-host") + "' " + args);
    }

    // A wrong exit code is noted but does not stop the test, since a design that does not stand
    // (exit 3) still prints its report. Output that is not JSON makes parse throw, which fails the
    // test.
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
    EXPECT_EQ(report["status"], "ok");
    // The status line keeps this text even when all is well and is merely disabled, so the text
    // means something only together with statusEnabled.
    EXPECT_EQ(report["statusText"], "Invalid Parameters !!");
    EXPECT_EQ(report["statusEnabled"], false);
    const auto& samples = report["output"]["samples"];
    // PlayBuffer fills the whole block of 512, so the 243 taps are followed by 269 zeros.
    ASSERT_EQ(report["output"]["count"], 512);
    ASSERT_EQ(samples.size(), 512u);
    // Equal to the last bit, not nearly equal: tap 0 against 242, tap 1 against 241, and the
    // centre tap 121 against itself.
    for (size_t i = 0; i < 243; ++i) EXPECT_EQ(samples[i].get<double>(), samples[242 - i].get<double>());
    for (size_t i = 243; i < 512; ++i) EXPECT_EQ(samples[i].get<double>(), 0.0);
    // 1500 Hz lies midway between the default edges 1000 and 2000, and 24000 is half the rate, so
    // the centre tap is 0.0625.
    EXPECT_NEAR(samples[121].get<double>(), 1500.0 / 24000.0, 1e-12);  // centre tap: wc / pi
}

TEST_F(DesignCommand, TapCountsAndStatusAcrossInputs) {
    // The taps are a JSON value so that nullptr can stand for no design at all. The count follows
    // the rate: 243 at 48000, 223 at 44100 and 483 at 96000. An f1 of 1000 meets the default f2
    // and leaves no transition, which is invalid; 1000.001 leaves a tiny one, which is too long to
    // design. A block of 242 is one short, yet the 243 taps are still reported, and 243 just fits.
    struct Case {
        const char* args;
        int exitCode;
        nlohmann::json taps;
        const char* status;
    } const cases[] = {
        {"--host-fs 44100", 0, 223, "ok"},
        {"--type highpass", 0, 243, "ok"},
        {"--type differentiator --f1 3000", 0, 3, "ok"},
        {"--type bandpass --f1 1000 --f2 2000 --f3 6000 --f4 5000", 0, 243, "ok"},
        {"--f1 0", 3, nullptr, "Invalid Parameters !!"},
        {"--as-typed --f1 abc", 3, nullptr, "Invalid Parameters !!"},
        {"--f1 1000", 3, nullptr, "Invalid Parameters !!"},
        {"--f1 1000.001", 3, nullptr, "Filter too Long"},
        {"--fs 96000", 0, 483, "ok"},
        {"--block 242", 3, 243, "Filter too Long"},
        {"--block 243", 0, 243, "ok"},
    };
    for (const Case& c : cases) {
        const nlohmann::json report = Json(c.args, c.exitCode);
        EXPECT_EQ(report["taps"], c.taps) << c.args;
        EXPECT_EQ(report["status"], c.status) << c.args;
        // On success the disabled line still shows its resting text, so the expected text differs
        // from the status there.
        EXPECT_EQ(report["statusText"], c.exitCode == 0 ? "Invalid Parameters !!" : c.status) << c.args;
        EXPECT_EQ(report["statusEnabled"], c.exitCode != 0) << c.args;
    }
}

TEST_F(DesignCommand, VarLenCarriesTheTaps) {
    const nlohmann::json report = Json("--format varlen --length 300");
    // The count is the number of taps, not the Length of 300, and no zeros are added.
    EXPECT_EQ(report["output"]["count"], 243);
    EXPECT_EQ(report["output"]["samples"].size(), 243u);
}

TEST_F(DesignCommand, WritesTheImpulseResponseAndTheGraph) {
    const nlohmann::json report = Json("--ir-file ir.txt --graph g.png");
    std::ifstream ir(dir / "ir.txt");
    std::string line;
    int lines = 0;
    while (std::getline(ir, line)) {
        // A fixed width and no exponent: each value is written in plain decimal form.
        EXPECT_EQ(line.size(), 23u) << line;
        EXPECT_EQ(line.find('e'), std::string::npos) << line;
        ++lines;
    }
    // One line for each tap; the zeros that fill the pin's block are not written.
    EXPECT_EQ(lines, 243);
    std::ifstream png(dir / "g.png", std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    // A PNG file starts with a byte that is not a letter, so the name is read from the second
    // byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(DesignCommand, ASavedProjectReproducesTheDesign) {
    nlohmann::json saved = Json("--type bandstop --f1 1000 --f2 2000 --f3 6000 --f4 5000 --astop 60 --save p.vdx");
    nlohmann::json loaded = Json("--load p.vdx");
    EXPECT_EQ(saved["files"], nlohmann::json::parse(R"([{"option": "--save", "path": "p.vdx", "written": true}])"));
    // The files part tells what each run wrote, which differs by nature. All the rest, samples
    // included, has to be equal.
    saved.erase("files");
    loaded.erase("files");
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
        // Exit 3 is kept for a design that does not stand, so a mistake in the command must not
        // give it.
        EXPECT_NE(result.exitCode, 3) << c.args;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.args << ": " << result.err;
        EXPECT_EQ(result.err.rfind("vardex-host: ", 0), 0u) << result.err;
    }
    // A damaged project is refused and left as it was.
    std::ofstream(dir / "bad.vdx") << "VDXPROJ\nnot really";
    const Result bad = Run("design --load bad.vdx");
    // A project that cannot be loaded gives 1, where a refused option value gives 2.
    EXPECT_EQ(bad.exitCode, 1);
    std::ifstream kept(dir / "bad.vdx");
    std::stringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), "VDXPROJ\nnot really");
}


// Single quotes keep an empty value as an argument of its own and stop the shell from reading the
// rest. The value must not contain a single quote.
std::string Quoted(const std::string& value) { return "'" + value + "'"; }

// True when the error output is exactly one line, starts with the program's name and contains the
// given text.
bool OneLineNaming(const Result& result, const std::string& what) {
    return std::count(result.err.begin(), result.err.end(), '\n') == 1 && result.err.rfind("vardex-host: ", 0) == 0 &&
           result.err.find(what) != std::string::npos;
}

// A C number parser would take many of these in whole or in part: the 2 of "2k", the 1 of "1,5",
// nan, inf and the hexadecimal 0x10, while 1e999 overflows to infinity. The last entry is written
// in full-width digits, which are not ASCII.
const char* const kNotNumbers[] = {"2k", "1,5", "abc", "", "nan", "inf", "1e999", "0x10", "１０００"};

TEST_F(DesignCommand, EveryNumericOptionRefusesWhatIsNotACompleteNumber) {
    // f3 and f4 are tried with a band pass because a low pass refuses them for another reason, and
    // Length is tried with the VarLen format it belongs to.
    const struct {
        const char* command;
        const char* option;
    } options[] = {
        {"design", "--f1"},  {"design", "--f2"},     {"design --type bandpass", "--f3"},
        {"design --type bandpass", "--f4"}, {"design", "--apass"}, {"design", "--astop"},
        {"design", "--fs"},  {"design --format varlen", "--length"}, {"design", "--block"},
        {"design", "--host-fs"}, {"run", "--blocks"},
    };
    for (const auto& o : options) {
        for (const std::string value : kNotNumbers) {
            // The graph is asked for so that the check after the loops can show that a refused
            // command wrote nothing.
            const std::string args = std::string(o.command) + " " + o.option + " " + Quoted(value) + " --graph g.png";
            const Result result = Run(args);
            EXPECT_EQ(result.exitCode, 2) << args;
            // The message has to repeat the option and the value as given, for example --f1 "2k",
            // and --f1 "" for an empty one.
            EXPECT_TRUE(OneLineNaming(result, std::string(o.option) + " \"" + value + "\"")) << args << ": " << result.err;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "g.png"));
}

TEST_F(DesignCommand, WholeNumbersAndRangesWhereTheFieldTakesThem) {
    // Whole-number fields refuse a point or an exponent even where the value is whole, as in
    // 300.0, 1e3 and 4.41e4. Others fail on range: Length takes 2 to 999999, so 1 and 1000000 lie
    // just outside.
    const char* const refused[] = {"--fs 44100.5", "--fs 0", "--fs -48000", "--format varlen --length 300.0",
                                   "--format varlen --length 1", "--format varlen --length 1000000",
                                   "--block 1e3", "--block 0", "--host-fs 4.41e4", "--apass 1e-5"};
    for (const char* args : refused) {
        const Result result = Run(std::string("design ") + args);
        EXPECT_EQ(result.exitCode, 2) << args;
        // The last "--" starts the option under test: "--format varlen --length 1" gives "--length
        // 1", and cutting at the space leaves "--length". A negative value has a single dash and
        // does not disturb this.
        const std::string option = std::string(args).substr(std::string(args).rfind("--"));
        EXPECT_TRUE(OneLineNaming(result, option.substr(0, option.find(' ')))) << args << ": " << result.err;
    }
    // Complete numbers in any decimal form are taken as written.
    const nlohmann::json report = Json("--f1 +1.5e3 --f2 .5e3 --apass 0.10 --astop 8E1 --fs 44100");
    // hz is the number the design uses, while text is what the field shows: +1.5e3 appears as
    // 1500.000, and 0.10 keeps its last zero.
    EXPECT_EQ(report["design"]["f1"]["hz"], 1500.0);
    EXPECT_EQ(report["design"]["f1"]["text"], "1500.000");
    EXPECT_EQ(report["design"]["f2"]["hz"], 500.0);
    EXPECT_EQ(report["design"]["apass"]["text"], "0.10");
    EXPECT_EQ(report["design"]["astop"]["db"], 80.0);
    EXPECT_EQ(report["design"]["fs"]["hz"], 44100.0);
}

TEST_F(DesignCommand, AsTypedShowsWhatTheFieldsMakeOfTheText) {
    // A numeric field reads the leading decimal number of its text (0 when there is none), clamps it to its
    // range and rewrites it; the rate field puts back the current rate for a value not above 0; the Length
    // field keeps 2 to 999999. An exponent out of range is infinite and clamps to the largest double.
    char largest[400];
    // The largest double has 309 digits before the point, so 400 characters hold it with the
    // closing zero.
    std::snprintf(largest, sizeof largest, "%.0f", 1.7976931348623157e308);
    // The field shows all 309 digits, but the number expected back comes from the first 31 of
    // them, so it is about 1.8e30 and not 1.8e308.
    const double largestRead = std::strtod(std::string(largest).substr(0, 31).c_str(), nullptr);
    // The same typed value gives three outcomes. For "1,5" an ordinary field shows 1, the rate
    // becomes 1 Hz, and Length rises to its lower limit 2. For "abc" they are 0, the current rate
    // of 48000, and 2.
    const struct {
        const char* value;
        const char* text;  // what a field without a range shows
        double number;
        const char* fsText;
        double fs;
        int length;
    } cases[] = {
        {"2k", "2", 2, "2", 2, 2},
        {"1,5", "1", 1, "1", 1, 2},
        {"abc", "0", 0, "48000", 48000, 2},
        {"", "0", 0, "48000", 48000, 2},
        {"nan", "0", 0, "48000", 48000, 2},
        {"inf", "0", 0, "48000", 48000, 2},
        {"1e999", largest, largestRead, largest, largestRead, 999999},
        {"0x10", "0", 0, "48000", 48000, 2},
        {"１０００", "0", 0, "48000", 48000, 2},
    };
    for (const auto& c : cases) {
        const std::string v = Quoted(c.value);
        // One run types the value into all the numeric fields at once, and band pass with VarLen
        // is chosen so that f3, f4 and Length take part.
        const std::string args = "--as-typed --type bandpass --format varlen --length " + v + " --fs " + v + " --f1 " +
                                 v + " --f2 " + v + " --f3 " + v + " --f4 " + v + " --apass " + v + " --astop " + v;
        const Result result = Run("design --json " + args);
        // Whether such a design stands is not the question here, so both 0 and 3 pass; other codes
        // mean that the command itself was refused.
        ASSERT_TRUE(result.exitCode == 0 || result.exitCode == 3) << c.value << ": " << result.err;
        const nlohmann::json design = nlohmann::json::parse(result.out)["design"];
        for (const char* field : {"f1", "f2", "f3", "f4", "apass", "astop"}) {
            const nlohmann::json& shown = design[field];
            // f3 and f4 start empty: an empty text leaves them as they were, with nothing committed.
            const bool untouched = std::string(c.value).empty() && (field == std::string("f3") || field == std::string("f4"));
            EXPECT_EQ(shown["text"], untouched ? "" : c.text) << c.value << " " << field;
            // Frequencies are reported under hz and attenuations under db, and the first letter of
            // the name tells which. An untouched f3 or f4 has no text but still reads as 0.
            EXPECT_EQ(shown[field[0] == 'f' ? "hz" : "db"].get<double>(), c.number) << c.value << " " << field;
        }
        EXPECT_EQ(design["fs"]["text"], c.fsText) << c.value;
        EXPECT_EQ(design["fs"]["hz"].get<double>(), c.fs) << c.value;
        // Typing into the rate field ends the use of the host's rate, even when the text is
        // unusable and the field puts 48000 back.
        EXPECT_EQ(design["fs"]["host"], false) << c.value;
        EXPECT_EQ(design["format"]["length"], c.length) << c.value;
    }
}

TEST_F(DesignCommand, TheReportOfEachTypeInBothForms) {
    // plain holds the opening lines of the text report, the other members what the JSON report
    // must say of the same design. The low pass has f1 as its stop edge because the higher of the
    // two is the stop edge, whichever field it is in. The high pass has the same 1000 Hz
    // transition, and its Astop of 60 instead of 80 brings the taps from 243 to 175.
    const struct {
        const char* args;
        const char* plain;
        const char* type;
        std::array<const char*, 4> roles;
        bool apassUsed;
        int taps;
    } cases[] = {
        {"", R"(type:      Low Pass
f1:        2000 Hz, stop-band edge
f2:        1000 Hz, pass-band edge
f3:        unused
f4:        unused
Apass:     0.1 dB
Astop:     80 dB
fs:        48000 Hz, the host's
output:    PlayBuffer, 512 samples
taps:      243
status:    ok
)", "lowpass", {"stop-band edge", "pass-band edge", "unused", "unused"}, true, 243},
        {"--type highpass --f1 3000 --f2 2000 --astop 60", R"(type:      High Pass
f1:        3000 Hz, pass-band edge
f2:        2000 Hz, stop-band edge
f3:        unused
f4:        unused
Apass:     0.1 dB
Astop:     60 dB
fs:        48000 Hz, the host's
output:    PlayBuffer, 512 samples
taps:      175
status:    ok
)", "highpass", {"pass-band edge", "stop-band edge", "unused", "unused"}, true, 175},
        {"--type bandpass --f1 1000 --f2 2000 --f3 5000 --f4 6000", R"(type:      Band Pass
f1:        1000 Hz, stop-band edge
f2:        2000 Hz, pass-band edge
f3:        5000 Hz, pass-band edge
f4:        6000 Hz, stop-band edge
Apass:     0.1 dB
Astop:     80 dB
fs:        48000 Hz, the host's
output:    PlayBuffer, 512 samples
taps:      243
status:    ok
)", "bandpass", {"stop-band edge", "pass-band edge", "pass-band edge", "stop-band edge"}, true, 243},
        {"--type bandstop --f1 1000 --f2 2000 --f3 5000 --f4 6000 --apass 0.5", R"(type:      Band Stop
f1:        1000 Hz, pass-band edge
f2:        2000 Hz, stop-band edge
f3:        5000 Hz, stop-band edge
f4:        6000 Hz, pass-band edge
Apass:     0.5 dB
Astop:     80 dB
fs:        48000 Hz, the host's
output:    PlayBuffer, 512 samples
taps:      243
status:    ok
)", "bandstop", {"pass-band edge", "stop-band edge", "stop-band edge", "pass-band edge"}, true, 243},
        {"--type differentiator --f1 3000", R"(type:      Differentiator
f1:        3000 Hz, band edge
f2:        unused
f3:        unused
f4:        unused
Apass:     unused
Astop:     80 dB
fs:        48000 Hz, the host's
output:    PlayBuffer, 512 samples
taps:      3
status:    ok
)", "differentiator", {"band edge", "unused", "unused", "unused"}, false, 3},
        {"--type hilbert --f1 3000 --fs 44100 --format varlen --length 16", R"(type:      Hilbert
f1:        3000 Hz, band edge
f2:        unused
f3:        unused
f4:        unused
Apass:     unused
Astop:     80 dB
fs:        44100 Hz, typed
output:    VarLen, 16 samples
taps:      3
status:    ok
)", "hilbert", {"band edge", "unused", "unused", "unused"}, false, 3},
    };
    for (const auto& c : cases) {
        const Result plain = Run(std::string("design ") + c.args);
        EXPECT_EQ(plain.exitCode, 0) << c.args << plain.err;
        // The requirements' lines; the analysis's follow them.
        EXPECT_EQ(plain.out.substr(0, std::string(c.plain).size()), c.plain) << c.args;
        // The delay is the analysis's figure; its presence shows that the report goes on after the
        // compared part.
        EXPECT_NE(plain.out.find("\ndelay:     "), std::string::npos) << c.args;

        // A second run with the same arguments: both forms of the report have to describe the same
        // design.
        const nlohmann::json report = Json(c.args);
        const nlohmann::json& design = report["design"];
        EXPECT_EQ(design["type"], c.type) << c.args;
        const char* const edges[4] = {"f1", "f2", "f3", "f4"};
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(design[edges[i]]["role"], c.roles[i]) << c.args << " " << edges[i];
        EXPECT_EQ(design["apass"]["used"], c.apassUsed) << c.args;
        EXPECT_EQ(report["taps"], c.taps) << c.args;
        EXPECT_EQ(report["status"], "ok") << c.args;
        // The advice on what would fit appears only when a design is too long for the pin.
        EXPECT_EQ(report["fit"], nullptr) << c.args;
    }
    // Cases 3 and 5 are picked by their place in the table, so a row added before them or a change
    // of order needs these indexes changed as well.
    const nlohmann::json bandStop = Json(cases[3].args)["design"];
    EXPECT_EQ(bandStop["typeCaption"], "Band Stop");
    EXPECT_EQ(bandStop["f3"]["hz"], 5000.0);
    EXPECT_EQ(bandStop["f3"]["text"], "5000");
    EXPECT_EQ(bandStop["apass"]["db"], 0.5);
    EXPECT_EQ(bandStop["astop"]["db"], 80.0);
    // No rate was given, so it is the host's. In the Hilbert case below --fs was given, and host
    // turns false.
    EXPECT_EQ(bandStop["fs"], nlohmann::json::parse(R"({"hz": 48000.0, "host": true, "text": "48000"})"));
    // Under PlayBuffer the length is the block size, 512 by default; under VarLen it is the Length
    // field.
    EXPECT_EQ(bandStop["format"], nlohmann::json::parse(R"({"name": "PlayBuffer", "varLen": false, "length": 512})"));
    const nlohmann::json hilbert = Json(cases[5].args)["design"];
    EXPECT_EQ(hilbert["fs"], nlohmann::json::parse(R"({"hz": 44100.0, "host": false, "text": "44100"})"));
    EXPECT_EQ(hilbert["format"], nlohmann::json::parse(R"({"name": "VarLen", "varLen": true, "length": 16})"));
}

TEST_F(DesignCommand, ADesignTooLongForThePinSaysWhatWouldFit) {
    // The default design needs 243 taps, so a block of 242 is the largest that fails.
    const nlohmann::json report = Json("--block 242", 3);
    EXPECT_EQ(report["status"], "Filter too Long");
    EXPECT_EQ(report["statusText"], "Filter too Long");
    EXPECT_EQ(report["statusEnabled"], true);
    // Both remedies name the smallest value that works, 243, which is the tap count itself.
    EXPECT_EQ(report["fit"], nlohmann::json::parse(R"({"taps": 243, "capacity": 242, "varLen": false,
        "varLenLength": 243, "blockSize": 243,
        "text": "N = 243 taps, the pin carries 242: choose VarLen with Length ≥ 243, or a block size ≥ 243"})"));
    // With VarLen already chosen the advice starts from the Length field and names PlayBuffer
    // second, the reverse of the case above.
    const Result plain = Run("design --format varlen --length 100");
    EXPECT_EQ(plain.exitCode, 3);
    EXPECT_NE(plain.out.find("status:    Filter too Long\nfit:       N = 243 taps, the pin carries 100: set Length ≥ "
                             "243, or choose PlayBuffer with a block size ≥ 243\n"),
              std::string::npos)
        << plain.out;
    // Invalid input in a fresh process leaves no earlier design to count, so the report says so
    // and gives no number.
    const Result invalid = Run("design --f1 0");
    EXPECT_NE(invalid.out.find("taps:      none designed yet\nstatus:    Invalid Parameters !!\n"), std::string::npos)
        << invalid.out;
}

TEST_F(DesignCommand, LoadShowsTheProjectsDesign) {
    nlohmann::json saved = Json("--type bandstop --f1 1000 --f2 2000 --f3 5000 --f4 6000 --astop 60 --fs 44100 "
                                "--format varlen --length 600 --save p.vdx");
    const Result plain = Run("design --load p.vdx");
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    // A sample of lines, each one a setting away from its default, so a load that fell back to the
    // defaults would show.
    for (const char* line : {"type:      Band Stop\n", "f4:        6000 Hz, pass-band edge\n", "Astop:     60 dB\n",
                             "fs:        44100 Hz, typed\n", "output:    VarLen, 600 samples\n"}) {
        EXPECT_NE(plain.out.find(line), std::string::npos) << line << plain.out;
    }
    const nlohmann::json loaded = Json("--load p.vdx");
    // The whole design part is compared, including that the rate was typed and is not the host's.
    EXPECT_EQ(loaded["design"], saved["design"]);
    EXPECT_EQ(loaded["taps"], saved["taps"]);
}

TEST_F(DesignCommand, ADesignThatDoesNotStandWritesNoFile) {
    const Result invalid = Run("design --json --f1 0 --graph g.png --ir-file ir.txt");
    EXPECT_EQ(invalid.exitCode, 3);
    EXPECT_FALSE(std::filesystem::exists(dir / "g.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "ir.txt"));
    const nlohmann::json files = nlohmann::json::parse(invalid.out)["files"];
    // A file that was asked for but not written is still listed, with written set to false.
    ASSERT_EQ(files.size(), 2u);
    for (const auto& file : files) EXPECT_EQ(file["written"], false) << file;
    // The list has an order of its own: --graph came first on the command line, yet --ir-file is
    // reported first.
    EXPECT_EQ(files[0]["option"], "--ir-file");
    EXPECT_EQ(files[1]["option"], "--graph");
    EXPECT_EQ(files[1]["note"], "the design does not stand (Invalid Parameters !!)");

    // Too long for the pin: the plug-in still writes its text file, the host writes no picture;
    // a picture already there stays as it was.
    std::ofstream(dir / "g.png") << "earlier";
    // 100 samples cannot hold the 243 taps, but unlike the invalid case above there are taps to
    // write as text.
    const Result tooLong = Run("design --block 100 --graph g.png --ir-file ir.txt");
    EXPECT_EQ(tooLong.exitCode, 3);
    std::ifstream kept(dir / "g.png");
    std::string text;
    std::getline(kept, text);
    // The picture must keep its earlier text: the host has to decide against writing before it
    // opens or truncates the file.
    EXPECT_EQ(text, "earlier");
    EXPECT_TRUE(std::filesystem::exists(dir / "ir.txt"));
    // The plain report lists both outcomes: what was written with its option, then what was
    // skipped with the reason.
    EXPECT_NE(tooLong.out.find("written:   ir.txt (--ir-file)\nskipped:   g.png (--graph): not written, the design does "
                               "not stand (Filter too Long)\n"),
              std::string::npos)
        << tooLong.out;
}

TEST_F(DesignCommand, EveryOutputThatCannotBeWrittenExitsTwoBeforeAnythingIsDesigned) {
    std::filesystem::create_directory(dir / "folder");
    std::ofstream(dir / "plain.txt") << "x";
    for (const char* option : {"--ir-file", "--graph", "--response", "--save", "--project"}) {
        // Four ways to fail: a folder that is missing, a target that is itself a folder, a path
        // that goes through a regular file, and an empty path.
        for (const char* path : {"missing/out.x", "folder", "plain.txt/out.x", ""}) {
            // kept.vdx could be written without trouble, so its absence below shows that all
            // outputs are checked before any is written.
            const std::string args = std::string("design ") + option + " " + Quoted(path) + " --save kept.vdx";
            const Result result = Run(args);
            EXPECT_EQ(result.exitCode, 2) << args;
            EXPECT_TRUE(OneLineNaming(result, option)) << args << ": " << result.err;
            EXPECT_FALSE(std::filesystem::exists(dir / "kept.vdx")) << args;
        }
    }
    // The plug-in keeps a path of at most 1023 bytes: a longer one is refused first.
    std::string deep;
    while (deep.size() < 1100) deep += "a/";
    // deep is 1100 bytes long and names folders that do not exist. The message has to speak of the
    // limit of 1023, which shows that the length is checked before the folder.
    const Result tooLongPath = Run("design --ir-file " + deep + "ir.txt --save kept.vdx");
    EXPECT_EQ(tooLongPath.exitCode, 2);
    EXPECT_TRUE(OneLineNaming(tooLongPath, "1023")) << tooLongPath.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "kept.vdx"));
}

TEST_F(DesignCommand, HelpGivesDefaultsRolesExitCodesAndExamplesThatRun) {
    for (const char* command : {"design", "info", "run", "serve"}) {
        // Each command's own help text is read, and its examples are then run as printed, so a
        // renamed option cannot leave a stale example behind.
        const Result help = Run(std::string(command) + " --help");
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_NE(help.out.find("Exit codes: 0 "), std::string::npos) << command;
        EXPECT_NE(help.out.find("(default 512)"), std::string::npos) << command;  // --block
        const size_t examples = help.out.find("Examples:\n");
        ASSERT_NE(examples, std::string::npos) << command;
        std::istringstream lines(help.out.substr(examples));
        std::string line;
        int count = 0;
        while (std::getline(lines, line)) {
            // From the heading on, only lines that begin with two spaces and the program's name
            // are commands; the others are text around them.
            if (line.rfind("  vardex-host ", 0) != 0) continue;
            ++count;
            if (std::string(command) == "serve") continue;  // a server runs until it is stopped
            // The printed program name is cut off because Run puts the path of the built program
            // there. The redirection works because the arguments pass through the shell, and files
            // an example writes land in the scratch folder.
            const Result example = Run(line.substr(std::string("  vardex-host ").size()) + " >/dev/null");
            EXPECT_EQ(example.exitCode, 0) << line << ": " << example.err;
        }
        // Each command has exactly two examples, so adding one means changing this number. Those
        // of serve are counted although they are not run.
        EXPECT_EQ(count, 2) << command;
    }
    const Result design = Run("design --help");
    for (const char* text : {"(default 2000)", "(default 1000)", "(default 0.1)", "(default 80)", "--as-typed",
                             "lowpass         f1, f2: the lower is the pass-band edge, the higher the stop-band edge",
                             "differentiator  f1: the band edge", "3 the status line shows"}) {
        EXPECT_NE(design.out.find(text), std::string::npos) << text;
    }
}

TEST_F(DesignCommand, TheAnalysisMeasuresThePinsTapsAgainstTheDialogsBands) {
    const nlohmann::json analysis = Json("")["analysis"];
    ASSERT_TRUE(analysis.is_object());
    EXPECT_EQ(analysis["taps"], 243);
    // A symmetric filter delays by half its length less one: (243 - 1) / 2 = 121 samples. At 48
    // samples per millisecond that is 2.521 ms, the figure the plain report rounds to.
    EXPECT_EQ(analysis["delay"]["samples"], 121.0);
    EXPECT_NEAR(analysis["delay"]["ms"].get<double>(), 121.0 / 48.0, 1e-12);
    EXPECT_GE(analysis["grid"]["points"].get<int>(), 65537);
    ASSERT_EQ(analysis["bands"].size(), 2u);
    const nlohmann::json& pass = analysis["bands"][0];
    const nlohmann::json& stop = analysis["bands"][1];
    EXPECT_EQ(pass["kind"], "pass");
    // The pass band ends at 1000 Hz and the stop band begins at 2000. What lies between belongs to
    // neither and is listed as a transition.
    EXPECT_EQ(pass["toHz"], 1000.0);
    EXPECT_EQ(pass["measure"], "ripple");
    EXPECT_LT(pass["valueDb"].get<double>(), 0.1);
    EXPECT_EQ(pass["verdict"], "met");
    EXPECT_EQ(stop["kind"], "stop");
    EXPECT_EQ(stop["fromHz"], 2000.0);
    EXPECT_EQ(stop["toHz"], 24000.0);
    // The limit lies 10 dB under the default Astop of 80, so this checks the size of the figure
    // and not its verdict.
    EXPECT_GT(stop["valueDb"].get<double>(), 70.0);
    ASSERT_EQ(analysis["halfAmplitudeHz"].size(), 1u);
    // The response falls to half midway through the transition, at (1000 + 2000) / 2 = 1500 Hz,
    // with 1 Hz allowed for the measurement.
    EXPECT_NEAR(analysis["halfAmplitudeHz"][0].get<double>(), 1500.0, 1.0);
    EXPECT_EQ(analysis["transitions"], nlohmann::json::parse(R"([{"fromHz": 1000.0, "toHz": 2000.0}])"));
    // The same figures in the plain report.
    const Result plain = Run("design");
    EXPECT_NE(plain.out.find("delay:     121.0 samples, 2.521 ms\n"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("pass band: 0 .. 1000 Hz: ripple "), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("stop band: 2000 .. 24000 Hz: attenuation "), std::string::npos) << plain.out;
    // A three-tap Hilbert transformer misses its band by about Astop; a design that does not stand has none.
    const nlohmann::json hilbert = Json("--type hilbert --f1 24000")["analysis"];
    ASSERT_EQ(hilbert["bands"].size(), 1u);
    EXPECT_EQ(hilbert["bands"][0]["kind"], "hilbert");
    // The band to be met starts at 1200 Hz and not at 0.
    EXPECT_EQ(hilbert["bands"][0]["fromHz"], 1200.0);
    EXPECT_FALSE(hilbert["met"].get<bool>());
    // Only the start of the verdict is compared, so its further decimals and the words after them
    // may change.
    EXPECT_EQ(hilbert["bands"][0]["verdict"].get<std::string>().rfind("missed by 80.0", 0), 0u);
    // The taps of a design that is too long are counted in the report, but the analysis is left
    // out.
    EXPECT_TRUE(Json("--block 242", 3)["analysis"].is_null());
}

TEST_F(DesignCommand, ResponseWritesTheMaskedPlotAtTheChosenSize) {
    // The report is not looked at here; the call still checks that the command ends with 0.
    Json("--response r.png --response-size 640x320");
    std::ifstream png(dir / "r.png", std::ios::binary);
    unsigned char header[24] = {};
    // 24 bytes reach just far enough: 8 of signature, 4 of chunk length, 4 of chunk name, then the
    // width at byte 16 and the height at byte 20.
    png.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    // PNG stores numbers with the highest byte first. The header is unsigned so that a byte above
    // 127 does not turn negative before it is shifted.
    const auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    EXPECT_EQ(word(16), 640);
    EXPECT_EQ(word(20), 320);
    // The ending decides the format, and capitals count the same as small letters.
    Json("--response R.SVG");
    std::ifstream svg(dir / "R.SVG");
    std::stringstream text;
    text << svg.rdbuf();
    EXPECT_EQ(text.str().rfind("<?xml", 0), 0u);
    EXPECT_NE(text.str().find("<svg"), std::string::npos);
    // An ending that is not a supported picture type, a size that is well formed but not accepted,
    // one without a height, and one with a stray x at its end.
    for (const char* args : {"--response r.jpg", "--response r.png --response-size 100x100",
                             "--response r.png --response-size 640x", "--response r.png --response-size 640x320x"}) {
        const Result refused = Run(std::string("design ") + args);
        EXPECT_EQ(refused.exitCode, 2) << args;
        // Searching for --response also matches --response-size, so the message may name either
        // option.
        EXPECT_TRUE(OneLineNaming(refused, "--response")) << args << ": " << refused.err;
    }
}

TEST_F(DesignCommand, InfoNamesEveryWord) {
    const Result info = Run("info");
    EXPECT_EQ(info.exitCode, 0);
    // The labels and their spacing are part of the check. Word 2 has no number because the effect
    // does not set it.
    for (const char* line : {"effect name:    Vardex\n", "effect number:  95\n", "info word 0 (byte 0):  0\n",
                             "info word 1 (byte 4):  1\n", "info word 2 (byte 8):  left as the host passed it\n",
                             "info word 4 (byte 16): 1\n", "input pins:     0\n", "output pins:    1\n"}) {
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
    }
}

}  // namespace
