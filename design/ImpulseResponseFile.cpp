// The impulse-response text file, written to a temporary file and renamed into place.
#include "design/ImpulseResponseFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vardex::design {

std::string ImpulseResponseTempPath(const std::string& path) { return path + ".vardex-tmp"; }

bool WriteImpulseResponseFile(const std::string& path, std::span<const double> taps) {
    if (path.empty()) return false;
    const std::string temp = ImpulseResponseTempPath(path);
    std::FILE* file = std::fopen(temp.c_str(), "w");
    if (file == nullptr) return false;
    bool written = true;
    for (const double tap : taps) {
        if (std::fprintf(file, "%23.20f\n", tap) < 0) {
            written = false;
            break;
        }
    }
    if (std::fflush(file) != 0 || std::ferror(file)) written = false;
    if (std::fclose(file) != 0) written = false;
    std::error_code error;
    if (written) {
        std::filesystem::rename(temp, path, error);
        if (!error) return true;
    }
    std::filesystem::remove(temp, error);
    return false;
}

}  // namespace vardex::design
