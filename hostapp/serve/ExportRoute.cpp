// The export route: the pin's taps, the dialog's specification, one encoder.
#include "hostapp/serve/ExportRoute.h"

#include "hostapp/analysis/DialogBands.h"
#include "hostapp/analysis/FilterAnalysis.h"
#include "hostapp/core/DialogSpecification.h"
#include "hostapp/export/ExportFormat.h"
#include "hostapp/serve/ServeSession.h"

namespace {

const char* ContentType(ExportFormat format) {
    switch (format) {
    case ExportFormat::Csv: return "text/csv; charset=utf-8";
    case ExportFormat::Json: return "application/json";
    case ExportFormat::Npy: return "application/octet-stream";
    case ExportFormat::Mat: return "application/x-matlab-data";
    case ExportFormat::CHeader: return "text/x-c; charset=utf-8";
    case ExportFormat::Wav: return "audio/wav";
    case ExportFormat::Text: return "text/plain; charset=utf-8";
    }
    return "application/octet-stream";
}

}  // namespace

// Checks the format and the fixed parameter before it reads the session, so a malformed request is
// refused whatever the pin holds. Then it takes the dialog and the pin's block, measures the
// filter where that is possible, and encodes it.
WebResponse ExportResponse(const ServeSession& session, const std::string& format, const WebRequest& request) {
    const std::optional<ExportFormat> named = ExportFormatNamed(format);
    if (!named) throw ServeError{404, "no export format " + format + ": use " + ExportFormatNames(), ""};
    ExportRequest export_;
    export_.format = *named;
    export_.path = "vardex-filter." + format;  // names the C header's arrays
    if (const auto fixed = request.query.find("fixed"); fixed != request.query.end()) {
        const std::optional<SampleFormat> sample = SampleFormatNamed(fixed->second);
        // Float32 is a known sample format but not a fixed-point one, so it is refused like an
        // unknown name.
        if (!sample || *sample == SampleFormat::Float32) throw ServeError{400, "fixed is q15, q23 or q31", ""};
        export_.fixed = *sample;
    }
    const HostState host = session.Host();
    const DialogSpecification spec = ReadDialogSpecification(session.Dialog(), {host.blockSize, host.sampleRate});
    const OutputBlock block = session.Output();
    // The order matters: the count must exist before it is read, and be positive before the cast,
    // since a negative one would turn into a huge size_t.
    if (spec.statusEnabled || !spec.taps || *spec.taps <= 0 || block.values.size() < static_cast<size_t>(*spec.taps)) {
        throw ServeError{409, "no design on the output pin to export", "nodesign"};
    }
    // The block may be longer than the filter, so only its first taps are taken. This is a view
    // into block, which must live until the encoding is done.
    const std::span<const double> taps(block.values.data(), static_cast<size_t>(*spec.taps));
    ExportMetadata metadata = MetadataFor(spec);
    const std::vector<double> values(taps.begin(), taps.end());
    const ResponseSpecification bands = SpecificationFromDialog(spec);
    // A design the analysis refuses is still exported, just without measured figures. Asking first
    // is also what allows the result to be dereferenced.
    if (AnalysisRefusal(values, bands).empty()) AddMeasuredFigures(metadata, AnalyseFilter(values, bands)->figures);
    if (export_.fixed) metadata.quantisation = SampleFormatName(*export_.fixed);
    try {
        return {200, ContentType(*named), EncodeExport(export_, taps, metadata)};
    } catch (const ExportError& error) {
        throw ServeError{409, error.message, ""};
    }
}
