// AudioInput and AudioOutput on libsndfile.
#include "hostapp/audio/AudioFile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "hostapp/core/LoadedLibrary.h"
#include "hostapp/sndfile/SndfileLibrary.h"

namespace {

// Carries audio between files and memory by wrapping libsndfile handles, which the two stream
// classes hold as void* and File casts back for the library calls. Opening an input fills an
// AudioStreamInfo, and an output built from that struct takes over its container, sample format,
// channels and rate. integerBits then picks the path in both directions: 0 passes doubles through
// unchanged, any other value goes by way of 32-bit integers. An output counts the frames it has
// written, because Close treats an empty stream differently. Errors from opening, reading, writing
// and Close are thrown as AudioError, while the destructors report nothing.
SNDFILE* File(void* file) { return static_cast<SNDFILE*>(file); }

// Turns a library that cannot be loaded into an AudioError, so that Probe and RunApply need to
// catch only one type.
const SndfileLibrary& Sf() {
    try {
        return Sndfile();
    } catch (const LoadedLibrary::Unavailable& e) {
        throw AudioError{"cannot read or write audio files: " + e.message};
    }
}

// Bits of the integer grid a sample format stores, 0 for floating-point and lossy formats.
int IntegerBits(int format) {
    // The mask removes the container and byte-order bits first: SF_FORMAT_WAV | SF_FORMAT_PCM_24
    // is compared as SF_FORMAT_PCM_24 and gives 24.
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return 8;
    case SF_FORMAT_DWVW_12: return 12;
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_DWVW_24:
    case SF_FORMAT_ALAC_24: return 24;
    case SF_FORMAT_ALAC_20: return 20;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_ALAC_32: return 32;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III: return 0;
    default: return 16;  // 16-bit PCM and the companded and ADPCM formats, which libsndfile codes from 16 bits
    }
}

// The name libsndfile gives a container (mask SF_FORMAT_TYPEMASK) or a sample format (SF_FORMAT_SUBMASK).
std::string FormatName(int format, int mask) {
    SF_FORMAT_INFO info{};
    info.format = format & mask;
    // The name serves only the description, so a failed lookup gives a placeholder instead of an
    // error.
    if (Sf().command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name) return "unknown";
    return info.name;
}

}  // namespace

AudioInput::AudioInput(const std::string& path) : m_path(path) {
    SF_INFO info{};
    // info has to be zeroed for a read: libsndfile expects an empty format field unless the file
    // is headerless.
    SNDFILE* file = Sf().open(path.c_str(), SFM_READ, &info);
    // There is no handle to ask after a failed open, so the null handle is used, which yields the
    // library's last open error.
    if (!file) throw AudioError{path + " is not an audio file that can be read: " + Sf().strerror(nullptr)};
    m_file = file;
    // RunApply relies on -1 failing its length test, so a stream of unknown length gets no
    // progress bar.
    m_info.frames = info.frames == SF_COUNT_MAX ? -1 : info.frames;  // a stream that does not say its length
    m_info.channels = info.channels;
    m_info.sampleRate = info.samplerate;
    m_info.format = info.format;
    m_info.integerBits = IntegerBits(info.format);
    m_info.description = FormatName(info.format, SF_FORMAT_TYPEMASK) + ", " + FormatName(info.format, SF_FORMAT_SUBMASK);
}

AudioInput::~AudioInput() { Sf().close(File(m_file)); }

size_t AudioInput::Read(std::span<double> interleaved) {
    const size_t channels = static_cast<size_t>(m_info.channels);
    // Whole frames only: a span of 1000 values with 6 channels asks for 166 frames and leaves the
    // last 4 values alone.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / channels);
    if (m_info.integerBits == 0) {
        const sf_count_t got = Sf().readf_double(File(m_file), interleaved.data(), frames);
        // A count of 0 means either the end or a failure, and only the error state tells them
        // apart. A short count above 0 is returned as it is.
        if (got < 0 || (got == 0 && Sf().error(File(m_file)) != SF_ERR_NO_ERROR)) {
            throw AudioError{"cannot read " + m_path + ": " + Sf().strerror(File(m_file))};
        }
        return static_cast<size_t>(got);
    }
    // readf_int scales each integer format up to the full 32 bits, so a 16-bit sample of 1 arrives
    // as 65536. A double holds every 32-bit integer exactly, so the copy below loses nothing.
    std::vector<int32_t> samples(static_cast<size_t>(frames) * channels);
    const sf_count_t got = Sf().readf_int(File(m_file), samples.data(), frames);
    if (got < 0 || (got == 0 && Sf().error(File(m_file)) != SF_ERR_NO_ERROR)) {
        throw AudioError{"cannot read " + m_path + ": " + Sf().strerror(File(m_file))};
    }
    // Only the frames actually read are copied; the rest of the span keeps its old contents.
    std::copy_n(samples.begin(), static_cast<size_t>(got) * channels, interleaved.begin());
    return static_cast<size_t>(got);
}

AudioOutput::AudioOutput(int fd, const AudioStreamInfo& like) : m_info(like) {
    SF_INFO info{};
    info.channels = like.channels;
    info.samplerate = like.sampleRate;
    info.format = like.format;
    // SF_FALSE tells libsndfile not to close fd together with the handle, which leaves the
    // descriptor to the caller.
    SNDFILE* file = Sf().open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!file) throw AudioError{"cannot write " + like.description + ": " + Sf().strerror(nullptr)};
    m_file = file;
}

AudioOutput::~AudioOutput() {
    // Close sets the handle to null, so a finished file is not closed a second time here.
    if (m_file) Sf().close(File(m_file));
}

int64_t AudioOutput::Write(std::span<const double> interleaved) {
    const size_t channels = static_cast<size_t>(m_info.channels);
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / channels);
    sf_count_t written = 0;
    int64_t clipped = 0;
    if (m_info.integerBits == 0) {
        written = Sf().writef_double(File(m_file), interleaved.data(), frames);
    } else {
        // Round to the format's grid, left-aligned in 32 bits, and keep within its range.
        const double step = std::ldexp(1.0, 32 - m_info.integerBits);
        // For 16 bits the step is 65536, the top 32767 and the bottom -32768; for 32 bits the step
        // is 1 and the range is that of int32_t.
        const double top = std::ldexp(1.0, m_info.integerBits - 1) - 1.0;
        const double bottom = -std::ldexp(1.0, m_info.integerBits - 1);
        std::vector<int32_t> samples(interleaved.size());
        for (size_t i = 0; i < interleaved.size(); ++i) {
            // In the default rounding mode ties go to the even level: with 16 bits, 32768 is half
            // a step and becomes 0, while 98304 is one and a half and becomes 2.
            double level = std::nearbyint(interleaved[i] / step);
            // Negated so that a NaN, which fails every comparison, also lands here and is counted;
            // casting it to an integer would be undefined.
            if (!(level <= top)) {
                ++clipped;
                level = top;
            } else if (level < bottom) {
                ++clipped;
                level = bottom;
            }
            // After the clipping the product fits: the 16-bit extremes give 32767 * 65536 =
            // 2147418112 and -32768 * 65536 = -2^31.
            samples[i] = static_cast<int32_t>(level * step);
        }
        written = Sf().writef_int(File(m_file), samples.data(), frames);
    }
    if (written != frames) throw AudioError{std::string("cannot write the output: ") + Sf().strerror(File(m_file))};
    m_framesWritten += written;
    return clipped;
}

void AudioOutput::Close() {
    // FLAC writes its header with the first frames: a stream of none needs it asked for (only
    // there: the Vorbis encoder, asked the same, starts and is never freed).
    const bool flac = (m_info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC;
    if (flac && m_framesWritten == 0) Sf().command(File(m_file), SFC_UPDATE_HEADER_NOW, nullptr, 0);
    const int result = Sf().close(File(m_file));
    // Cleared before the throw below, since the handle is gone whatever the result and the
    // destructor must not close it again.
    m_file = nullptr;
    // The message comes from the returned code because there is no longer a handle to ask.
    if (result != 0) throw AudioError{std::string("cannot finish the output: ") + Sf().error_number(result)};
}
