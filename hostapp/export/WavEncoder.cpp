// The WAV export: the impulse response as one channel of 32-bit floats at the design's
// sampling frequency (libsndfile, into memory), with the metadata in the INFO comment.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "hostapp/export/Encoders.h"
#include "hostapp/export/ExportFormat.h"
#include "hostapp/export/NumberText.h"
#include "hostapp/core/LoadedLibrary.h"
#include "hostapp/sndfile/SndfileLibrary.h"

namespace {

// Encodes the taps as a WAV file without touching the disk: libsndfile works through callbacks on
// a MemoryFile, whose bytes are returned. EncodeWav checks the rate, gets the library, opens the
// virtual file, sets the strings, writes the samples and closes, in that order. The callbacks find
// their MemoryFile through the user pointer, so it must outlive the open handle. Failures found on
// the way are thrown as ExportError.
struct MemoryFile {
    std::string bytes;
    sf_count_t position = 0;
};

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? Length(user) : 0;
    // Only the lower end is limited: a position before the start becomes 0, while one past the end
    // is kept.
    file->position = std::max<sf_count_t>(0, base + offset);
    return file->position;
}

sf_count_t Read(void* to, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(Length(user) - file->position, 0, count);
    std::memcpy(to, file->bytes.data() + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}

sf_count_t Write(const void* from, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const size_t end = static_cast<size_t>(file->position + count);
    // Grows only when needed, so going back to fill in the header overwrites those bytes and keeps
    // the data after them. A gap left by a seek past the end is filled with zeros by resize.
    if (end > file->bytes.size()) file->bytes.resize(end);
    std::memcpy(file->bytes.data() + file->position, from, static_cast<size_t>(count));
    file->position += count;
    return count;
}

sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->position; }

}  // namespace

std::string EncodeWav(std::span<const double> taps, const ExportMetadata& metadata) {
    const double rate = std::round(metadata.fs);
    // The negated test refuses a NaN rate too. The upper limit is the largest 32-bit int, as
    // samplerate is an int; 44100.4 Hz is stored as 44100.
    if (!(rate >= 1 && rate <= 2147483647.0)) throw ExportError{"a WAV file needs a sampling frequency of at least 1 Hz"};
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    const SndfileLibrary* library = nullptr;
    try {
        library = &Sndfile();
    } catch (const LoadedLibrary::Unavailable& e) {
        throw ExportError{"cannot encode WAV: " + e.message};
    }
    const SndfileLibrary& sf = *library;
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    MemoryFile file;
    SNDFILE* sound = sf.open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sound) throw ExportError{std::string("cannot encode WAV: ") + sf.strerror(nullptr)};
    std::string comment;
    for (const MetadataItem& item : MetadataItems(metadata, taps.size())) {
        comment += (comment.empty() ? "" : "; ") + item.key + "=" + MetadataValueText(item.value);
    }
    // The strings are set before the samples so that libsndfile can put them ahead of the audio
    // data.
    sf.set_string(sound, SF_STR_TITLE, "FIR impulse response");
    sf.set_string(sound, SF_STR_SOFTWARE, ("vardex-host " + metadata.version).c_str());
    sf.set_string(sound, SF_STR_DATE, metadata.time.c_str());
    sf.set_string(sound, SF_STR_COMMENT, comment.c_str());
    std::vector<float> samples(taps.begin(), taps.end());
    const sf_count_t written = sf.write_float(sound, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Copied before the close, which frees the handle this message belongs to.
    const std::string error = sf.strerror(sound);
    // Closing completes the header through the callbacks, so file.bytes is final only after it. It
    // also comes before the throw, so that the handle is released when the write fell short.
    sf.close(sound);
    if (written != static_cast<sf_count_t>(samples.size())) throw ExportError{"cannot encode WAV: " + error};
    return file.bytes;
}
