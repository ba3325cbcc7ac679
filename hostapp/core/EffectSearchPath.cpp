// EffectSearchPath: folders from the environment, the user's home and the program's own installation.
#include "hostapp/core/EffectSearchPath.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <string_view>
#include <system_error>

#ifndef VARDEX_EFFECTS_FROM_BIN
#error "VARDEX_EFFECTS_FROM_BIN: the effects folder relative to the program's folder, set by the build"
#endif

namespace fs = std::filesystem;

namespace {

// Empty entries are dropped: "/a::/b:" gives "/a" and "/b". Without another colon, substr takes
// the rest of the list and the loop ends.
std::vector<fs::path> SplitPathList(std::string_view list) {
    std::vector<fs::path> folders;
    while (!list.empty()) {
        const size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        if (!entry.empty()) folders.emplace_back(entry);
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return folders;
}

// The entries of one folder, sorted by name, without hidden ones; none when it cannot be read.
std::vector<fs::path> FolderEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return entries;
    // The error_code form of increment keeps an unreadable folder from throwing; entries gathered
    // before the error are still returned.
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.') entries.push_back(it->path());
    }
    // Directory iteration has no defined order, so sorting makes the candidate order repeatable.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// One identity per file, so a folder named twice (or a link to a listed file) is looked at once.
std::string Identity(const fs::path& entry) {
    // weakly_canonical resolves symbolic links, which gives a link and its target the same key. If
    // that fails, the path is only normalised as text.
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(entry, error);
    return error ? entry.lexically_normal().string() : canonical.string();
}

}  // namespace

// The order of the push_back calls is the search order. An unset or empty home adds nothing, and
// an empty programDir leaves out both the installation's folder and the plug-in beside the
// program.
EffectSearchPath EffectSearchPath::For(const char* effectPathVariable, const char* home, const fs::path& programDir) {
    EffectSearchPath path;
    if (effectPathVariable != nullptr) path.folders = SplitPathList(effectPathVariable);
    if (home != nullptr && *home != '\0') path.folders.push_back(fs::path(home) / ".local/lib/vardex/effects");
    if (!programDir.empty()) {
        path.folders.push_back(InstalledEffectsDir(programDir));
        path.besideProgram = programDir / kEffectLibraryName;
    }
    return path;
}

EffectSearchPath EffectSearchPath::OfThisProgram() {
    return For(std::getenv("VARDEX_EFFECT_PATH"), std::getenv("HOME"), ProgramDir());
}

std::vector<fs::path> EffectSearchPath::Candidates() const {
    std::vector<fs::path> candidates;
    std::set<std::string> seen;
    // The resolved identity serves only for comparison; the candidate keeps the path by which it
    // was first reached.
    const auto add = [&](const fs::path& entry) {
        if (seen.insert(Identity(entry)).second) candidates.push_back(entry);
    };
    std::error_code error;
    for (const fs::path& folder : folders) {
        if (fs::is_directory(folder, error)) {
            for (const fs::path& entry : FolderEntries(folder)) add(entry);
        } else if (fs::exists(fs::symlink_status(folder, error))) {
            // symlink_status does not follow links, so a dangling link named in the path still
            // becomes a candidate, while a name that does not exist is skipped.
            add(folder);
        }
    }
    if (!besideProgram.empty() && fs::is_regular_file(besideProgram, error)) add(besideProgram);
    return candidates;
}

fs::path ProgramDir() {
    char self[PATH_MAX];
    // readlink writes no terminating zero, so one byte is held back for it. On failure the result
    // is an empty path, which For accepts.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = '\0';
    return fs::path(self).parent_path();
}

// The path is normalised as text only, without touching the disk, so the folder need not exist.
fs::path InstalledEffectsDir(const fs::path& programDir) {
    return (programDir / VARDEX_EFFECTS_FROM_BIN).lexically_normal();
}

// The library beside the program wins over the installed one.
fs::path OwnEffectLibrary(const fs::path& programDir) {
    std::error_code error;
    for (const fs::path& candidate : {programDir / kEffectLibraryName, InstalledEffectsDir(programDir) / kEffectLibraryName}) {
        if (fs::is_regular_file(candidate, error)) return candidate;
    }
    return {};
}
