// PluginChoice: resolving --plugin against the effect search path.
#include "hostapp/core/PluginChoice.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "hostapp/core/EffectProbe.h"
#include "hostapp/core/HostOptions.h"

namespace fs = std::filesystem;

namespace {

// The casts matter: tolower is undefined for a negative char, which a byte above 127 can be.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string ChoosePlugin(const std::string& choice, const EffectSearchPath& searchPath, const fs::path& programDir) {
    if (choice.empty()) {
        const fs::path own = OwnEffectLibrary(programDir);
        if (own.empty()) {
            throw CommandError{"no " + std::string(kEffectLibraryName) + " beside vardex-host nor in " +
                                   InstalledEffectsDir(programDir).string() + "; name one with --plugin",
                               2};
        }
        return own.string();
    }
    // With the error_code overload, a failed lookup counts as "no such file" instead of throwing.
    // A text with a '/' is returned unchecked, and an existing file wins over an effect of the
    // same name.
    std::error_code error;
    if (choice.find('/') != std::string::npos || fs::exists(choice, error)) return choice;
    // Search order decides between duplicates: the first candidate that matches by file name or by
    // effect name is taken. The file name must match exactly and is compared first, which spares
    // probing that library.
    for (const fs::path& candidate : searchPath.Candidates()) {
        if (candidate.filename() == choice) return candidate.string();
        const EffectProbeResult probe = ProbeEffect(candidate);
        if (probe.isEffect && SameIgnoringCase(probe.name, choice)) return candidate.string();
    }
    throw CommandError{"no effect named \"" + choice + "\" on the effect search path (vardex-host list shows them)", 2};
}

std::string ChoosePlugin(const std::string& choice) {
    return ChoosePlugin(choice, EffectSearchPath::OfThisProgram(), ProgramDir());
}
