// CommandRun: runs a shell command line and keeps its exit code, standard output and standard error.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct CommandResult {
    int exitCode = -1;  // -1 when the command did not exit normally
    std::string out, err;
};

inline CommandResult RunCommandLine(const std::string& commandLine) {
    const std::filesystem::path errPath =
        std::filesystem::temp_directory_path() / ("vardex-stderr-" + std::to_string(getpid()) + ".txt");
    CommandResult result;
    FILE* pipe = popen((commandLine + " 2>'" + errPath.string() + "'").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    result.err = text.str();
    std::filesystem::remove(errPath);
    return result;
}
