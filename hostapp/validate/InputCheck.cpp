// The input check: random and garbage input through the dialog's input path under the C and a comma-decimal locale.
#include <clocale>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>

#include "hostapp/core/DialogControls.h"
#include "hostapp/core/DialogDriver.h"
#include "hostapp/validate/Checks.h"
#include "hostapp/validate/EffectLibrary.h"
#include "hostapp/validate/IsolatedRun.h"
#include "hostapp/validate/SavedStates.h"
#include "hostapp/validate/ValidationHost.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/SaveFile.h"
#include "platform/window/Window.h"

namespace dc = dialog_controls;

namespace {

// Drives the effect's property window with seeded random actions and, after each one, looks for
// numbers that are not finite in the output pin, the dialog texts and the impulse-response file.
// CheckInput creates the effect, points its file output at a scratch folder and starts processing;
// an InputRun then runs the same number of cycles per locale. In a cycle Act performs one action
// and Inspect looks at the outcome, and the first fault ends the run. The locale is process-wide
// state, so the functions that change it set it back to C before they return.
constexpr const char* kName = "input";
constexpr int kGang12 = 6028;
constexpr int kGang34 = 6029;
constexpr int kNumericFields[] = {dc::kF1, dc::kF2, dc::kF3, dc::kF4, dc::kAPass, dc::kAStop, dc::kFs, dc::kLength};
constexpr int kTypeButtons[] = {dc::kLowPass, dc::kHighPass, dc::kBandPass, dc::kBandStop, dc::kDifferentiator, dc::kHilbert};

// Act draws from this list by index. It mixes empty and malformed text, values beyond the range of
// a double such as 1e400 or 4096 sevens, spellings that strtod reads as NaN or infinity, and 1,5,
// whose meaning depends on the locale.
const std::vector<std::string>& GarbageTexts() {
    static const std::vector<std::string> texts = {
        "", "1e400", "nan", "inf", "0x1p4", "1,5", "12abc", std::string(4096, '7'), "-inf", "-1e400", "1e-400", "   ",
        "-0", "99999999999999999999999", "NaN(123)", "+", ".", "1e", "infinity", "1.5e+308", "-", "0,0001",
    };
    return texts;
}

// Draws the exponent rather than the value, so small and large magnitudes are equally likely: from
// 0.001 to about 3.16 million, with one in five made negative. An exponent of -3 gives 0.001000.
std::string RandomNumber(std::mt19937_64& random, char decimal) {
    std::uniform_real_distribution<double> exponent(-3.0, 6.5);
    double value = std::pow(10.0, exponent(random));
    if (random() % 5 == 0) value = -value;
    std::string text = std::to_string(value);
    for (char& ch : text) {
        // std::to_string follows the current locale, so either separator can stand here; both
        // become the one asked for.
        if (ch == '.' || ch == ',') ch = decimal;
    }
    return text;
}

// Locales whose decimal separator is a comma, if one is installed.
std::string CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "es_ES.UTF-8",
                             "it_IT.UTF-8", "ru_RU.UTF-8", "de_DE"}) {
        // setlocale returns null and changes nothing when a locale is not installed. An installed
        // one must still prove that its separator is a comma.
        if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
            std::setlocale(LC_ALL, "C");
            return name;
        }
    }
    std::setlocale(LC_ALL, "C");
    return {};
}

// Finds the letters nan or inf anywhere in the text, so -INF and NaN(123) both count. Folding
// ASCII case by hand keeps the answer independent of the locale under test.
bool NonFiniteText(const std::string& text) {
    std::string lower;
    for (char ch : text) lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

// One random sequence of actions on an effect that is already created and processing. The
// generator is seeded once, so a second locale continues the sequence instead of repeating it, and
// reproducing a late fault needs the earlier cycles too.
class InputRun {
public:
    InputRun(const CheckContext& context, ValidationHost& host, const std::string& file)
        : m_context(context), m_host(host), m_dialog(host.Effect()->GetPropertyWindow()), m_file(file),
          m_random(context.seed) {}

    // Cycles under one locale; the fault, if any.
    std::string Cycles(const std::string& locale, int64_t cycles);
    int64_t Inputs() const { return m_inputs; }
    int64_t Garbage() const { return m_garbage; }
    int64_t Blocks() const { return m_blocks; }
    int64_t FileLines() const { return m_fileLines; }

private:
    std::string Act(char decimal);
    std::string Inspect();

    const CheckContext& m_context;
    ValidationHost& m_host;
    DialogDriver m_dialog;
    std::string m_file;
    std::mt19937_64 m_random;
    // Mirrors whether the effect is processing; true at first because CheckInput calls
    // StartProcessing before it builds the run.
    bool m_running = true;
    int64_t m_inputs = 0;
    int64_t m_garbage = 0;
    int64_t m_blocks = 0;
    int64_t m_fileLines = 0;
};

// Performs one action and returns its description for the fault message. The ranges of pick are
// weights in percent: 70 typing, 10 type buttons, 6 wheel, 5 host-Fs box, 4 gang boxes and 5 start
// or stop. A pick of 83, for example, turns the wheel.
std::string InputRun::Act(char decimal) {
    const uint64_t pick = m_random() % 100;
    if (pick < 70) {
        const int field = kNumericFields[m_random() % std::size(kNumericFields)];
        std::string text;
        if (m_random() % 2 == 0) {
            text = GarbageTexts()[m_random() % GarbageTexts().size()];
            ++m_garbage;
        } else {
            text = RandomNumber(m_random, decimal);
        }
        m_dialog.TypeAndEnter(field, text);
        // Cutting long texts to 24 bytes leaves room in the case record for the cycle, locale and
        // seed that follow.
        return "type \"" + (text.size() > 24 ? text.substr(0, 24) + "...(" + std::to_string(text.size()) + " bytes)" : text) +
               "\" into field " + std::to_string(field);
    }
    if (pick < 80) {
        const int button = kTypeButtons[m_random() % std::size(kTypeButtons)];
        m_dialog.Click(button);
        return "click type " + std::to_string(button);
    }
    if (pick < 86) {
        const int field = kNumericFields[m_random() % std::size(kNumericFields)];
        const int delta = m_random() % 2 ? 120 : -360;
        InputWheel(m_dialog.Control(field), delta);
        PumpMessages();
        return "wheel " + std::to_string(delta) + " on field " + std::to_string(field);
    }
    if (pick < 91) {
        m_dialog.Click(dc::kHostFs);
        return "click the host-Fs box";
    }
    if (pick < 95) {
        const int box = m_random() % 2 ? kGang12 : kGang34;
        m_dialog.Click(box);
        return "click gang " + std::to_string(box);
    }
    if (m_running) {
        m_host.Effect()->StopProcessing();
    } else {
        m_host.Effect()->StartProcessing();
    }
    // Flipped before the return below, which therefore names the call just made.
    m_running = !m_running;
    PumpMessages();
    return m_running ? "StartProcessing" : "StopProcessing";
}

// Returns the first fault, or an empty string. While the effect is stopped no block is processed,
// but the dialog texts and the file are still checked.
std::string InputRun::Inspect() {
    if (m_running) {
        std::string fault;
        m_host.Process([&](auto call) {
            call();
            const PinBuffer& pin = m_host.Pin().Record();
            for (int32_t i = 0; i < pin.count && fault.empty(); ++i) {
                if (!std::isfinite(m_host.Pin().Doubles()[i])) fault = "pin element " + std::to_string(i) + " is not finite";
            }
        });
        ++m_blocks;
        if (!fault.empty()) return fault;
    }
    for (int field : kNumericFields) {
        const std::string text = m_dialog.Text(field);
        if (NonFiniteText(text)) return "field " + std::to_string(field) + " shows \"" + text.substr(0, 40) + "\"";
    }
    for (int shown : {dc::kFiltLen, dc::kStatus}) {
        const std::string text = m_dialog.Text(shown);
        if (NonFiniteText(text)) return "control " + std::to_string(shown) + " shows \"" + text.substr(0, 40) + "\"";
    }
    // Opened afresh in each cycle to see what the effect has written since. A file that cannot be
    // opened yields no lines and no fault, and m_fileLines counts a line again whenever it is
    // reread.
    std::ifstream file(m_file);
    std::string line;
    for (int64_t n = 1; std::getline(file, line); ++n) {
        ++m_fileLines;
        if (NonFiniteText(line)) return "line " + std::to_string(n) + " of the impulse-response file reads \"" + line + "\"";
    }
    return {};
}

std::string InputRun::Cycles(const std::string& locale, int64_t cycles) {
    std::setlocale(LC_ALL, locale.c_str());
    // Read back because the runtime may spell the name its own way, and copied because a later
    // setlocale call may overwrite the returned string.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char decimal = std::localeconv()->decimal_point[0];
    for (int64_t i = 0; i < cycles; ++i) {
        // Recorded before the action is chosen, so a crash inside Act still names the cycle; the
        // second record adds the action for a crash inside Inspect.
        CaseTracker::Enter("input cycle " + std::to_string(i) + " under locale " + locale + ", seed " + std::to_string(m_context.seed));
        const std::string action = Act(decimal);
        ++m_inputs;
        CaseTracker::Enter("after \"" + action + "\" (cycle " + std::to_string(i) + ", locale " + locale + ", seed " +
                           std::to_string(m_context.seed) + ")");
        std::string fault = Inspect();
        // With a null name setlocale only queries. This catches an effect that switches the
        // process-wide locale and leaves it switched.
        if (fault.empty() && std::setlocale(LC_ALL, nullptr) != before) {
            fault = std::string("the process locale changed to ") + std::setlocale(LC_ALL, nullptr);
        }
        if (fault.empty() && std::localeconv()->decimal_point[0] != decimal) fault = "the locale's decimal point changed";
        if (!fault.empty()) {
            std::setlocale(LC_ALL, "C");
            return fault + " after " + action + " (cycle " + std::to_string(i) + ", locale " + locale + ", seed " +
                   std::to_string(m_context.seed) + ")";
        }
    }
    std::setlocale(LC_ALL, "C");
    return {};
}

}  // namespace

CheckResult CheckInput(const CheckContext& context) {
    const auto started = std::chrono::steady_clock::now();
    EffectLibrary library(context.plugin);
    if (!library.Loaded()) return Failed(kName, "", library.Error());
    ValidationHost host({}, context.seed);
    host.FollowAnnouncedFormat(false);
    if (!host.Create(library.Load())) return Failed(kName, "", "LoadEffect returned null");
    PumpMessages();
    // Skipped rather than failed, because the actions address controls by fixed numbers that
    // another dialog need not have.
    if (!HasKnownDialog(host.Effect())) {
        host.Destroy();
        return Skipped(kName, "the effect has no property window with the numeric fields this host drives");
    }
    const std::string scratch = MakeScratchFolder();
    const std::string file = scratch + "/ir.txt";
    DialogDriver dialog(host.Effect()->GetPropertyWindow());
    ShowWindow(dialog.Dialog(), SW_SHOWNORMAL);
    // Answers the save query without a user. The provider stays installed just for this click, and
    // the path has to be the one InputRun reads.
    SetSaveFileProvider([file](const SaveFileQuery&, SaveFileAnswer answer) { answer.Confirm(file); });
    dialog.Click(dc::kSetPath);
    SetSaveFileProvider({});
    dialog.Click(dc::kWriteIr);
    host.Effect()->StartProcessing();
    PumpMessages();

    InputRun run(context, host, file);
    const int64_t cycles = context.Scaled(300);
    std::vector<std::string> locales = {"C"};
    const std::string comma = CommaLocale();
    if (!comma.empty()) locales.push_back(comma);
    std::string fault;
    for (const std::string& locale : locales) {
        fault = run.Cycles(locale, cycles);
        if (!fault.empty()) break;
    }
    // The effect goes before the folder it was told to write into. After this point run is used
    // for its counters, not for its dialog.
    host.Destroy();
    PumpMessages();
    RemoveScratchFolder(scratch);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::string figure = Count(run.Inputs()) + " inputs (" + Count(run.Garbage()) + " garbage texts) under " +
                         (comma.empty() ? "C only (no comma-decimal locale installed)" : "C and " + comma) + "; " +
                         Count(run.Blocks()) + " blocks, " + Count(run.FileLines()) + " file lines checked; " + Seconds(seconds);
    if (!fault.empty()) return Failed(kName, figure, fault);
    return Passed(kName, figure);
}
