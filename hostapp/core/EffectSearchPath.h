// EffectSearchPath: the folders and files where vardex-host looks for effect libraries, in order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Where effect libraries are looked for, first to last:
//   1. each folder of VARDEX_EFFECT_PATH (colon-separated; empty entries are skipped),
//   2. ~/.local/lib/vardex/effects,
//   3. the effects folder of the installation the program belongs to (relative to the program),
//   4. in a build tree, the plug-in built beside the program.
struct EffectSearchPath {
    std::vector<std::filesystem::path> folders;  // 1 to 3, in order; a file named here stands for itself
    std::filesystem::path besideProgram;         // 4: a file, used only when it exists

    // The search path for these inputs; null pointers stand for unset variables.
    static EffectSearchPath For(const char* effectPathVariable, const char* home,
                                const std::filesystem::path& programDir);
    // The search path of this process: its environment and its executable's folder.
    static EffectSearchPath OfThisProgram();

    // Every entry to look at, in search order: the entries of each existing
    // folder (sorted by name, hidden ones left out) or the file named in its
    // place, then the build tree's
    // plug-in. An entry reached twice (same file) is kept the first time only.
    std::vector<std::filesystem::path> Candidates() const;
};

// The folder holding the running executable.
std::filesystem::path ProgramDir();

// The effect library that ships with this program: the one built beside it, or
// the one in its installation's effects folder. Empty when neither exists.
std::filesystem::path OwnEffectLibrary(const std::filesystem::path& programDir);

// The effects folder of the installation whose bin/ holds the program.
std::filesystem::path InstalledEffectsDir(const std::filesystem::path& programDir);

// The file name of the Vardex effect library.
inline constexpr const char* kEffectLibraryName = "libvardex.so";
