// PluginChoice: the effect library that --plugin names: a path, an effect's name, or by default the program's own.
#pragma once

#include <string>

#include "hostapp/core/EffectSearchPath.h"

// The path of the library to load for `choice`:
//   - empty: the effect that ships with this program (built beside it or installed with it);
//   - a path (it holds a '/' or names an existing file): that path;
//   - otherwise an effect's name (as GetInfoEffect gives it, any letter case) or a library's
//     file name: the first such library on the search path.
// Throws CommandError (exit code 2) when there is none.
std::string ChoosePlugin(const std::string& choice, const EffectSearchPath& searchPath,
                         const std::filesystem::path& programDir);
std::string ChoosePlugin(const std::string& choice);
