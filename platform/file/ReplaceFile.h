// Replacing a file whole: symbolic links followed to the file they name, a fresh temporary file beside it, fsync, rename.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace vardex::platform {

// What is at a path once its symbolic links are followed.
enum class PathKind { Missing, RegularFile, Other };

struct ResolvedPath {
    std::string path;  // the file that the links lead to (the path itself when it is no link)
    PathKind kind = PathKind::Missing;
};

// Follows the symbolic links of `path` (the link itself and each one it leads
// to, at most 40) to the name they end at. A link that leads nowhere ends at
// the missing name it points to; a loop, or a path that cannot be examined,
// gives kind Other.
ResolvedPath ResolveLinks(const std::string& path);

// Writes a new file through `write` and puts it in place of `target` in one
// rename, so `target` is either as it was or the complete new file. The new
// file is made with mkstemp beside `target` (a name that no other file holds),
// is synced before the rename, and takes the permissions of the file it
// replaces (of a new file: what the process's umask allows). When `write`
// returns false, or any step fails, the temporary file is removed and `target`
// is left alone. `target` should already be resolved (ResolveLinks), or a link
// at it is replaced by the file. Returns whether `target` now holds the file.
bool ReplaceFileWhole(const std::string& target, const std::function<bool(std::FILE*)>& write);

}  // namespace vardex::platform
