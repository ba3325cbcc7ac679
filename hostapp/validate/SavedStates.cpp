// SavedStates: the states a validator saves and restores, entered as a user would.
#include "hostapp/validate/SavedStates.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "hostapp/core/DialogControls.h"
#include "hostapp/core/DialogDriver.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/SaveFile.h"
#include "platform/window/Window.h"

namespace dc = dialog_controls;

namespace {

// Controls of the dialog that the shared table does not name.
constexpr int kBypass = 6008;
constexpr int kGang12 = 6028;
constexpr int kGang34 = 6029;

struct DialogStep {
    const char* name;
    std::function<void(DialogDriver&, const std::string& scratch)> enter;
};

// Each step changes the dialog from the state before it, so the table covers
// both record sizes, every type and every option.
std::vector<DialogStep> DialogSteps() {
    return {
        {"defaults", [](DialogDriver&, const std::string&) {}},
        {"low pass 3000/2500 Hz, 0.5/60 dB",
         [](DialogDriver& d, const std::string&) {
             d.TypeAndEnter(dc::kF1, "3000");
             d.TypeAndEnter(dc::kF2, "2500");
             d.TypeAndEnter(dc::kAPass, "0.5");
             d.TypeAndEnter(dc::kAStop, "60");
         }},
        {"band pass with gangs",
         [](DialogDriver& d, const std::string&) {
             d.Click(dc::kBandPass);
             d.TypeAndEnter(dc::kF2, "1000");
             d.TypeAndEnter(dc::kF1, "2000");
             d.TypeAndEnter(dc::kF3, "6000");
             d.TypeAndEnter(dc::kF4, "7000");
             d.Click(kGang12);
             d.Click(kGang34);
         }},
        {"band stop, own sampling frequency 22050 Hz",
         [](DialogDriver& d, const std::string&) {
             d.Click(dc::kBandStop);
             d.Click(dc::kHostFs);
             d.TypeAndEnter(dc::kFs, "22050");
         }},
        {"high pass, bypassed, impulse response file",
         [](DialogDriver& d, const std::string& scratch) {
             d.Click(dc::kHighPass);
             const std::string path = scratch + "/ir.txt";
             SetSaveFileProvider([path](const SaveFileQuery&, SaveFileAnswer answer) { answer.Confirm(path); });
             d.Click(dc::kSetPath);
             SetSaveFileProvider({});
             d.Click(dc::kWriteIr);
             d.Click(kBypass);
         }},
        {"differentiator, host sampling frequency, no file", [](DialogDriver& d, const std::string&) {
             d.Click(kBypass);
             d.Click(dc::kWriteIr);
             d.Click(dc::kHostFs);
             d.Click(dc::kDifferentiator);
         }},
        {"Hilbert, own sampling frequency 96000 Hz", [](DialogDriver& d, const std::string&) {
             d.Click(dc::kHilbert);
             d.Click(dc::kHostFs);
             d.TypeAndEnter(dc::kFs, "96000");
         }},
    };
}

}  // namespace

bool HasKnownDialog(QVEffect* effect) {
    HWND dialog = effect->GetPropertyWindow();
    return dialog != nullptr && GetDlgItem(dialog, dc::kF1) != nullptr && GetDlgItem(dialog, dc::kHostFs) != nullptr;
}

std::vector<SavedState> MakeSavedStates(ValidationHost& host, const std::string& scratchDir) {
    std::vector<SavedState> states;
    QVEffect* effect = host.Effect();
    if (HasKnownDialog(effect)) {
        DialogDriver driver(effect->GetPropertyWindow());
        ShowWindow(driver.Dialog(), SW_SHOWNORMAL);
        for (const DialogStep& step : DialogSteps()) {
            step.enter(driver, scratchDir);
            PumpMessages();
            states.push_back({step.name, host.Save(), host.SampleRate()});
        }
        return states;
    }
    for (int32_t fs : {48000, 8000, 44100, 96000}) {
        host.SetHostValues(host.BlockSize(), fs);
        effect->HostValueChanged(fs, 1);
        PumpMessages();
        states.push_back({"host sampling frequency " + std::to_string(fs) + " Hz", host.Save(), fs});
    }
    return states;
}

std::string MakeScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardex-validate-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return std::filesystem::temp_directory_path().string();
    return pattern;
}

void RemoveScratchFolder(const std::string& path) {
    std::error_code ignored;
    if (path.find("vardex-validate-") != std::string::npos) std::filesystem::remove_all(path, ignored);
}
