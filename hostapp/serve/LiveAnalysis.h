// LiveAnalysis: the analysis of the streamed filter, kept current on two threads of its own.
// A watcher reads the dialog's specification and the output pin's coefficients whenever the
// window system changes (and a few times a second besides, for the pin follows a design one
// block later); when either differs from what was last handed on, it cancels the analysis
// of the older design and hands the new one to the analyser, which publishes its result.
// A design the dialog shows and the pin does not carry yet is waited for a little first.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hostapp/analysis/FilterAnalysis.h"
#include "hostapp/core/DialogSpecification.h"
#include "hostapp/core/FitHint.h"

// What the watcher reads: the dialog as shown, and the pin's last block with its capacity.
struct LiveInput {
    DialogSpecification dialog;
    std::vector<double> block;
    int32_t capacity = 0;
};

struct LiveResult {
    uint64_t version = 0;  // grows with every published result
    bool busy = false;     // a newer design is being analysed
    std::shared_ptr<const FilterAnalysis> analysis;  // none before the first result, or when refused
    DialogSpecification dialog;                     // the dialog as read for this result
    std::optional<FitHint> fit;                     // for "Filter too Long"
    bool pinHoldsDialogDesign = false;              // the pin carries the design the dialog shows
    std::string refusal;                            // why there is no analysis
    double milliseconds = 0.0;                      // the analysis's time
};

class LiveAnalysis {
public:
    using Source = std::function<LiveInput()>;
    // Starts both threads; source is called on the watcher's thread.
    explicit LiveAnalysis(Source source, int pollMs = 25);
    ~LiveAnalysis();
    LiveAnalysis(const LiveAnalysis&) = delete;
    LiveAnalysis& operator=(const LiveAnalysis&) = delete;

    // Any thread.
    LiveResult Current() const;
    // Analyses started, and those cancelled by a newer design (for tests).
    uint64_t Started() const { return m_started.load(); }
    uint64_t Cancelled() const { return m_cancelled.load(); }

private:
    struct Job {
        std::vector<double> taps;
        ResponseSpecification spec;
        DialogSpecification dialog;
        std::optional<FitHint> fit;
        bool pinHoldsDialogDesign = false;
        std::shared_ptr<std::atomic<bool>> cancel;
    };
    void Watch();
    void Analyse();
    void Publish(const Job& job, std::shared_ptr<const FilterAnalysis> analysis, std::string refusal, double ms);

    Source m_source;
    int m_pollMs;
    mutable std::mutex m_mutex;  // guards everything below
    std::condition_variable m_wake;
    bool m_stop = false;
    std::optional<Job> m_pending;
    std::shared_ptr<std::atomic<bool>> m_running;  // the cancel flag of the analysis in progress
    LiveResult m_result;
    std::atomic<uint64_t> m_started{0};
    std::atomic<uint64_t> m_cancelled{0};
    std::thread m_watcher;
    std::thread m_analyser;
};
