// BuiltFile: the path of a program or library built beside the running test.
#pragma once

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

inline std::string BuiltFile(const std::string& name) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return name;
    self[n] = '\0';
    return (std::filesystem::path(self).parent_path() / name).string();
}
