// vardex-host apply: checks, the design, the filtering with a progress bar on a terminal, the report.
#include "hostapp/cli/ApplyCommand.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "hostapp/audio/ApplyFilter.h"

namespace {

// Files shorter than this are filtered too quickly for a progress bar to help.
constexpr double kProgressSeconds = 30.0;

void CheckOutputFolder(const std::string& path) {
    // Made absolute first, because the parent of a bare name such as out.wav would be an empty
    // path.
    const std::filesystem::path dir = std::filesystem::absolute(path).parent_path();
    if (!std::filesystem::is_directory(dir) || access(dir.c_str(), W_OK) != 0) {
        throw CommandError{"cannot write --out " + path + ": no writable folder " + dir.string(), 2};
    }
}

AudioStreamInfo Probe(const std::string& path) {
    try {
        // Info returns a reference into the temporary AudioInput; returning by value copies it
        // before that object closes the file.
        return AudioInput(path).Info();
    } catch (const AudioError& error) {
        throw CommandError{error.message, 2};
    }
}

// A bar on stderr, redrawn when the whole percentage changes.
class ProgressBar {
public:
    void operator()(double fraction) {
        const int percent = static_cast<int>(std::floor(fraction * 100.0));
        // The caller may report progress far more often than the bar can change, so equal
        // percentages are dropped. This also means that the line break at 100 is printed once.
        if (percent == m_shown) return;
        m_shown = percent;
        constexpr int kWidth = 40;
        const int filled = percent * kWidth / 100;
        // The precision takes the filled part from the 40 signs and the width pads the rest with
        // blanks: 0.256 gives 25%, 10 signs and 30 blanks.
        std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "########################################", kWidth - filled, "",
                     percent);
        if (percent >= 100) std::fputc('\n', stderr);
        std::fflush(stderr);
    }

private:
    // Starts below any real percentage so that 0% is drawn.
    int m_shown = -1;
};

}  // namespace

void AddApplyOptions(CLI::App& command, ApplyOptions& apply) {
    command.add_option("--in", apply.in, "Audio file to filter (WAV, FLAC, AIFF, ... any channel count)")->required();
    command.add_option("--out", apply.out, "File to write, in the input's container and sample format")->required();
    command.add_option("--project", apply.project, "Use the design of this project (else the design options)");
    AddDesignParameterOptions(command, apply.design);
}

int RunApply(const HostOptions& options, const ApplyOptions& apply) {
    // The input and the output folder are checked before the design, so that a wrong path fails at
    // once.
    const AudioStreamInfo input = Probe(apply.in);
    CheckOutputFolder(apply.out);
    if (apply.project && !std::filesystem::exists(*apply.project)) {
        throw CommandError{"no project " + *apply.project, 2};
    }
    DesignOptions design = apply.design;
    // The project is loaded as --load would be, and design options given besides it are then typed
    // over its settings.
    design.load = apply.project;
    const DesignedFilter filter = DesignFilter(options, design);

    const double designFs = filter.specification.fs;
    // A relative tolerance, 0.000048 Hz at 48000 Hz, lets rounding pass. A real difference only
    // warns, but it moves the edges: 2000 Hz designed at 48000 Hz falls at 1837.5 Hz in a 44100 Hz
    // file.
    if (std::fabs(designFs - input.sampleRate) > 1e-9 * designFs) {
        std::fprintf(stderr, "vardex-host: warning: %s is sampled at %d Hz, the filter is designed for %g Hz; the output keeps %d Hz\n",
                     apply.in.c_str(), input.sampleRate, designFs, input.sampleRate);
    }
    ProgressBar bar;
    const bool showProgress =
        isatty(STDERR_FILENO) && input.sampleRate > 0 && input.frames >= kProgressSeconds * input.sampleRate;
    ApplyReport report;
    try {
        // std::ref lets the callback work on bar itself instead of a copy; without a bar the
        // function is empty.
        report = ApplyFilterToFile(apply.in, apply.out, filter.taps,
                                   showProgress ? std::function<void(double)>(std::ref(bar)) : nullptr);
    } catch (const AudioError& error) {
        // Code 1, whereas the same error type from Probe becomes 2: by now the input has been
        // opened once and the options have been accepted.
        throw CommandError{error.message, 1};
    }
    // The delay is that of a symmetric filter, 50 samples for 101 taps. The frame count is taken
    // from the report because input.frames may be -1.
    std::printf("%s: %zu taps (delay %zu samples) on %lld frames, %d channel%s at %d Hz (%s) into %s\n", apply.in.c_str(),
                filter.taps.size(), (filter.taps.size() - 1) / 2, static_cast<long long>(report.frames),
                input.channels, input.channels == 1 ? "" : "s", input.sampleRate, input.description.c_str(),
                apply.out.c_str());
    std::printf("clipped: %lld samples\n", static_cast<long long>(report.clipped));
    return 0;
}
