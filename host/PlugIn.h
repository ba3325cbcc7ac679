// PlugIn: the effect instance, its design state, its dialog and its output stream.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "dialog/PropDialog.h"
#include "host/PinBlockWrite.h"
#include "host/QVEffect.h"

class PlugIn final : public QVEffect {
public:
    // Filter-type codes held in m_filterType.
    static constexpr int32_t kLowPass = 1;
    static constexpr int32_t kHighPass = -1;
    static constexpr int32_t kBandPass = 2;
    static constexpr int32_t kBandStop = 3;
    static constexpr int32_t kDifferentiator = 4;
    static constexpr int32_t kHilbert = 5;
    // m_bypass while the output is bypassed.
    static constexpr int32_t kBypassed = 26;
    // m_irPath holds at most this many bytes.
    static constexpr size_t kMaxPathLength = 1023;

    PlugIn(HostCallback callback, uint32_t secondWord, uint32_t thirdWord);
    ~PlugIn() override;

    // Host slots.
    void GetEffectName(char* name) override;
    void StartProcessing() override;
    int32_t Process(uint32_t word, PinBuffer** outputs, uint32_t word2) override;
    void StopProcessing() override;
    bool GetPinName(int32_t index, int32_t direction, char* text) override;
    int32_t GetPinFormat(int32_t index, int32_t direction, PinBuffer* record) override;
    HWND GetPropertyWindow() override;
    void SaveSettings() override;
    void LoadSettings() override;
    void HostValueChanged(int32_t value, int32_t index) override;

    // Output staging.
    bool FreeBuffers();
    void AllocateOutput();

    // One design's arrays before it becomes the instance's: window, ideal response and
    // coefficients of `length` doubles each, and the window's beta.
    struct DesignDraft {
        std::unique_ptr<double[]> window;
        std::unique_ptr<double[]> ideal;
        std::unique_ptr<double[]> impulse;
        int32_t length = 0;
        double beta = 0.0;
    };

    // Window and length estimation: beta, N and fresh arrays of N (not cleared: the design
    // writes every element), or nothing when the tap count is beyond what the instance can
    // hold. The current design stays as it is.
    std::optional<DesignDraft> EstimateLength(double df, double attenuationDb);
    // Replaces the three arrays by zero-filled arrays of n, leaving m_length; false, with the
    // arrays there are kept, when they cannot be allocated.
    bool AllocateBuffers(int32_t n);
    // Makes a finished draft the current design: the three arrays, m_beta and m_length.
    void InstallDesign(DesignDraft&& draft);

    // The design driver. The design steps compute into fresh arrays and install them only when
    // the design is whole and finite; they return false, with the previous design left
    // everywhere, when it could not be held (tap count beyond the bound, or no memory).
    void UpdateDesign(int32_t type);
    bool DesignLowHigh(int32_t s, double fs, double fa, double fb, double aPass, double aStop);
    bool DesignBand(int32_t s, double fs, double c, double d, double e, double f, double aPass, double aStop);
    bool DesignDifferentiator(double fs, double f, double aStop);
    bool DesignHilbert(double fs, double f, double aStop);
    void ReadParameters(int32_t which, int32_t type);

    // Forms m_impulse, writes the text file when asked, updates the graph.
    void PublishResponse();

    // Host requests used throughout.
    int32_t HostValue(int32_t index);
    PinBuffer QueryOutputPin();

    PropDialog m_dialog;
    std::atomic<int32_t> m_bypass{0};
    // Whether Process writes its blocks with AVX2 (the library's choice, kept beside the fields
    // Process reads, so that it costs no load from elsewhere).
    bool m_writeBlocksWithAvx2 = vardex::host::kWriteBlocksWithAvx2;
    double* m_outBuffer = nullptr;
    double* m_window = nullptr;
    double* m_impulse = nullptr;
    double* m_ideal = nullptr;
    std::atomic<int32_t> m_length{0};
    double m_beta = 0.0;
    int32_t m_filterType = 0;
    double m_f2 = 0.0;
    double m_f4 = 0.0;
    double m_f1 = 0.0;
    double m_f3 = 0.0;
    double m_aPass = 0.0;
    double m_aStop = 0.0;
    double m_fs = 0.0;
    std::string m_irPath;
    uint8_t m_gang34 = 0;
    uint8_t m_gang12 = 0;
    uint8_t m_running = 0;

    // Elements that m_outBuffer holds, and the tap count of the coefficients it
    // holds now. Process copies that many, so a block never pairs a new length
    // with the coefficients of an older design.
    int32_t m_outBufferSize = 0;
    std::atomic<int32_t> m_outLength{0};
    // Elements that the three design arrays hold.
    int32_t m_arraySize = 0;
    // Whether the user chose m_irPath in "Set Path" (which asks before
    // replacing a file); false for the default and a restored path.
    bool m_irPathChosen = false;

private:
    // Stages the current design's `length` coefficients for a pin of `capacity`. For a "VarLen"
    // pin a staging buffer shorter than the design is replaced by one of `capacity`. False,
    // with the staging buffer left alone, when the design does not fit a "PlayBuffer" block or
    // the new buffer cannot be allocated.
    bool StageOutput(int32_t length, int32_t capacity, bool varLen);
    // Copies up to `elements` staged taps to the pin's start; returns how many.
    int32_t CopyToPin(PinBuffer& pin, int32_t elements) const;
    // How many staged taps a "VarLen" pin of doubles takes (setting its count).
    int32_t VarLenTaps(PinBuffer& pin) const;
    int32_t WholeStagedTaps(int32_t capacity, int32_t room) const;
    // What the pin's format takes from the staging buffer; returns the taps copied.
    int32_t StageIntoPin(PinBuffer& pin, uint32_t blockType, uint32_t sampleFormat) const;
    // Process for every pin but the two design formats of doubles: bypassed, or of another
    // format, or without memory. Out of line, so that the common path stays short.
    [[gnu::noinline]] int32_t ProcessOtherPin(PinBuffer& pin);
    // Process for the two design formats of doubles: the taps to copy and the capacity (setting
    // a "VarLen" pin's count).
    struct DesignBlock {
        size_t copied;
        size_t capacity;
    };
    DesignBlock StageDesignBlock(PinBuffer& pin) const;
};
