// Reading, filtering and writing in chunks.
#include "hostapp/audio/ApplyFilter.h"

#include <vector>

#include "hostapp/audio/MultichannelFilter.h"
#include "hostapp/core/AtomicFile.h"

// One buffer is read, filtered in place and written, chunk after chunk in file order through a
// single filter, until a read gives no frames; only then is the output closed and committed.
ApplyReport ApplyFilterToFile(const std::string& in, const std::string& out, std::span<const double> taps,
                              const std::function<void(double)>& progress) {
    AudioInput input(in);
    ApplyReport report;
    report.input = input.Info();
    const size_t channels = static_cast<size_t>(report.input.channels);

    AtomicFileWriter file(out);
    if (file.Descriptor() < 0) throw AudioError{file.Error()};
    AudioOutput output(file.Descriptor(), report.input);

    MultichannelFilter filter(taps, channels);
    std::vector<double> chunk(filter.PieceFrames() * channels);
    while (const size_t frames = input.Read(chunk)) {
        // A read may fill only part of the buffer, so just the frames it gave are filtered and
        // written.
        filter.Process(std::span(chunk).first(frames * channels));
        report.clipped += output.Write(std::span(chunk).first(frames * channels));
        report.frames += static_cast<int64_t>(frames);
        // Without a positive frame count there is no fraction to report, and progress is not
        // called.
        if (progress && report.input.frames > 0) {
            progress(static_cast<double>(report.frames) / static_cast<double>(report.input.frames));
        }
    }
    output.Close();
    const std::string failure = file.Commit();
    if (!failure.empty()) throw AudioError{failure};
    return report;
}
