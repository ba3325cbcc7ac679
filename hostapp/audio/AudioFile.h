// Audio files through libsndfile: reading any container and channel count, and writing
// another file in the same container and sample format (integers rounded, clipped and counted).
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct AudioStreamInfo {
    int64_t frames = 0;   // -1 when the file does not say (a FLAC stream may not)
    int channels = 0;
    int sampleRate = 0;
    int format = 0;       // libsndfile's container | sample format word
    int integerBits = 0;  // bits of an integer sample format; 0 for floating-point (and lossy) ones
    std::string description;  // "WAV, 16 bit PCM", for reports
};

struct AudioError {
    std::string message;
};

// Samples travel interleaved as doubles: floating-point formats as stored, integer
// formats as left-aligned 32-bit integers (a 16-bit sample s is s * 65536).
class AudioInput {
public:
    // Throws AudioError when path is not a sound file libsndfile can read.
    explicit AudioInput(const std::string& path);
    ~AudioInput();
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    const AudioStreamInfo& Info() const { return m_info; }
    // Reads up to interleaved.size() / channels frames; returns the frames read (0 at the end).
    size_t Read(std::span<double> interleaved);

private:
    void* m_file = nullptr;
    AudioStreamInfo m_info;
    std::string m_path;
};

class AudioOutput {
public:
    // Writes to the open descriptor fd (which stays open) a file like `like`.
    // Throws AudioError when libsndfile cannot write that format.
    AudioOutput(int fd, const AudioStreamInfo& like);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Writes whole frames; integer formats are rounded to their sample grid and
    // clipped to their range. Returns how many samples were clipped; throws AudioError.
    int64_t Write(std::span<const double> interleaved);
    // Finishes the file (its header); throws AudioError.
    void Close();

private:
    void* m_file = nullptr;
    AudioStreamInfo m_info;
    int64_t m_framesWritten = 0;
};
