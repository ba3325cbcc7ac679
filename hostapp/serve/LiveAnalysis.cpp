// LiveAnalysis: watcher and analyser threads, newest design first.
#include "hostapp/serve/LiveAnalysis.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "hostapp/analysis/DialogBands.h"
#include "platform/window/Snapshot.h"

namespace {

// A design the dialog shows reaches the pin with the next block. Until it does, or this long,
// the watcher waits for it rather than hand on the old taps against the new requirements, an
// analysis that the pin's change would cancel once its transforms are done.
constexpr auto kPinCatchUp = std::chrono::milliseconds(250);
// While waiting for the pin the watcher looks again after at most this long, or m_pollMs if that
// is shorter.
constexpr int kCatchUpPollMs = 2;

// Compares numbers exactly, so the smallest edit of a requirement counts as a new design.
bool SameSpecification(const ResponseSpecification& a, const ResponseSpecification& b) {
    if (a.fs != b.fs || a.aPass != b.aPass || a.aStop != b.aStop || a.bands.size() != b.bands.size()) return false;
    for (size_t i = 0; i < a.bands.size(); ++i) {
        const SpecifiedBand &x = a.bands[i], &y = b.bands[i];
        if (x.kind != y.kind || x.lo != y.lo || x.hi != y.hi || x.edge != y.edge) return false;
    }
    return true;
}

bool SameHint(const std::optional<FitHint>& a, const std::optional<FitHint>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->taps == b->taps && a->capacity == b->capacity && a->varLen == b->varLen);
}

}  // namespace

LiveAnalysis::LiveAnalysis(Source source, int pollMs) : m_source(std::move(source)), m_pollMs(pollMs) {
    m_watcher = std::thread([this] { Watch(); });
    m_analyser = std::thread([this] { Analyse(); });
}

// Sets the stop flag under the mutex, so the analyser cannot miss it between testing its condition
// and going to sleep. Cancelling the running job keeps the join short. Both threads use the
// members, so they must end before these are destroyed.
LiveAnalysis::~LiveAnalysis() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        if (m_running) m_running->store(true);
    }
    m_wake.notify_all();
    m_watcher.join();
    m_analyser.join();
}

// Returns a copy. The analysis in it is shared and const, so a caller can go on reading it after a
// newer one has been published.
LiveResult LiveAnalysis::Current() const {
    std::lock_guard lock(m_mutex);
    return m_result;
}

void LiveAnalysis::Watch() {
    std::optional<Job> last;  // what was last handed to the analyser
    bool waiting = false;  // for the pin to catch up with the dialog, since:
    std::chrono::steady_clock::time_point waitingSince;
    // Read before the first call of m_source, so a change made during that call is still newer
    // than seen.
    uint64_t seen = GetWindowSystemVersion();
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) return;
        }
        const LiveInput input = m_source();
        Job job;
        job.taps = PinTaps(input.block, input.dialog.taps);
        job.spec = SpecificationFromDialog(input.dialog);
        job.fit = FitHintFor(input.dialog, input.capacity);
        // Judged by the count alone: a dialog showing 101 taps needs 101 taps taken from the pin.
        job.pinHoldsDialogDesign = input.dialog.status == DesignStatus::Ok && input.dialog.taps &&
                                   static_cast<size_t>(*input.dialog.taps) == job.taps.size();
        job.dialog = input.dialog;
        // Compared with the job last handed over, not with the previous round, so a change stays
        // pending for as long as the watcher waits for the pin.
        const bool changed = !last || job.taps != last->taps || !SameSpecification(job.spec, last->spec) ||
                             !SameHint(job.fit, last->fit) || job.dialog.status != last->dialog.status ||
                             job.pinHoldsDialogDesign != last->pinHoldsDialogDesign;
        const bool pinBehind = job.dialog.status == DesignStatus::Ok && !job.pinHoldsDialogDesign;
        if (changed && pinBehind) {
            const auto now = std::chrono::steady_clock::now();
            if (!waiting) waitingSince = now;
            waiting = true;
            // If the pin catches up after 10 ms, pinBehind turns false and the job goes on at
            // once; after 250 ms it goes on as it is, with pinHoldsDialogDesign false.
            if (now - waitingSince < kPinCatchUp) {
                seen = WaitForWindowSystemChange(seen, std::min(m_pollMs, kCatchUpPollMs));
                continue;
            }
        }
        if (changed) {
            waiting = false;
            job.cancel = std::make_shared<std::atomic<bool>>(false);
            // last shares the job's cancel flag and must be copied before job is moved away below.
            last = job;
            {
                std::lock_guard lock(m_mutex);
                // Stops the analysis under way and overwrites a job not yet started, so of several
                // quick edits only the newest is carried through.
                if (m_running) m_running->store(true);
                m_pending = std::move(job);
                m_result.busy = true;
            }
            m_wake.notify_all();
        }
        seen = WaitForWindowSystemChange(seen, m_pollMs);
    }
}

// Holds the mutex except during the computation, so the watcher and Current() are not blocked by a
// long transform.
void LiveAnalysis::Analyse() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || m_pending.has_value(); });
        if (m_stop) return;
        Job job = std::move(*m_pending);
        m_pending.reset();
        // Done under the same lock as emptying m_pending, so the watcher finds a job either
        // pending or running, with no gap in which it could not be cancelled.
        m_running = job.cancel;
        // New requirements for the taps already analysed (a field being typed in) keep their response.
        const std::shared_ptr<const FilterAnalysis> previous = m_result.analysis;
        lock.unlock();

        ++m_started;
        const auto start = std::chrono::steady_clock::now();
        std::shared_ptr<const FilterAnalysis> analysis;
        std::string refusal;
        bool cancelled = false;
        try {
            // An empty result means the cancel flag was seen; a design that cannot be analysed
            // arrives as an exception and is published as a refusal with no analysis.
            std::optional<FilterAnalysis> result = previous && previous->taps == job.taps
                                                       ? ReanalyseFilter(*previous, job.spec, job.cancel.get())
                                                       : AnalyseFilter(job.taps, job.spec, job.cancel.get());
            if (result) analysis = std::make_shared<const FilterAnalysis>(std::move(*result));
            cancelled = !result;
        } catch (const std::invalid_argument& e) {
            refusal = e.what();
        } catch (const std::bad_alloc&) {
            refusal = "not enough memory for the analysis";
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Publish locks the mutex itself, so it must run before this thread takes it again.
        if (cancelled) ++m_cancelled;
        else Publish(job, std::move(analysis), std::move(refusal), ms);

        lock.lock();
        m_running.reset();
    }
}

void LiveAnalysis::Publish(const Job& job, std::shared_ptr<const FilterAnalysis> analysis, std::string refusal, double ms) {
    std::lock_guard lock(m_mutex);
    // Looks again under the lock, because a newer job may have come in after the computation
    // ended. busy stays true then, as the newer job is still to be done.
    if (job.cancel->load()) {
        ++m_cancelled;
        return;
    }
    // Raised under the same lock as the fields below, so one version stands for one set of
    // figures.
    m_result.version += 1;
    m_result.busy = m_pending.has_value();
    m_result.analysis = std::move(analysis);
    m_result.dialog = job.dialog;
    m_result.fit = job.fit;
    m_result.pinHoldsDialogDesign = job.pinHoldsDialogDesign;
    m_result.refusal = std::move(refusal);
    m_result.milliseconds = ms;
}
