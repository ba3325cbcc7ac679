// ServeSession: host controls, the path prompt and the input worker of `vardex-host serve`.
#include "hostapp/serve/ServeSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "hostapp/core/HostOptions.h"
#include "hostapp/core/ProjectFile.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Snapshot.h"
#include "platform/window/Window.h"

namespace fs = std::filesystem;

namespace {

// Runs the plug-in's dialog for requests that arrive on other threads. Changes to the host go
// through RunOnUi to the dialog's thread, then Touch raises a version that WaitForChange watches
// together with the window system's own. Input is handed over one at a time, by the caller when
// nothing is ahead and otherwise by the worker, which lets the dialog's queue empty before the
// next. A path prompt stops host changes and input until AnswerPrompt or CancelPrompt takes its
// answer. m_mutex guards the prompt, the jobs, the project path and the notice, and m_changed
// announces changes to them.
constexpr int32_t kMaxBlockSize = 1 << 20;
constexpr int32_t kMaxSampleRate = 100000000;

struct UiTask {
    const std::function<void()>* task;
    std::exception_ptr failure;
};

// Catches whatever the task throws so that it does not unwind through the window thread's
// callback; RunOnUi throws it again on the caller's thread.
void RunUiTask(void* context) {
    auto* ui = static_cast<UiTask*>(context);
    try {
        (*ui->task)();
    } catch (...) {
        ui->failure = std::current_exception();
    }
}

// The initial folder and file name of a query as one path. The folder may be
// the whole current path (a file name with its folder), written with either
// separator.
std::string SuggestedPath(const SaveFileQuery& query) {
    std::error_code error;
    const fs::path cwd = fs::current_path(error);
    std::string dir = query.initialDir;
    if (dir.empty()) return (cwd / query.initialFile).string();
    if (fs::is_directory(dir, error)) return (fs::path(dir) / query.initialFile).string();
    const size_t slash = dir.find_last_of("/\\");
    // Handles a folder and name joined by a backslash, which the file system takes as part of one
    // name. With "/home/a\out.txt" and an existing /home/a, the result is "/home/a/out.txt"; a
    // backslash at the very start stands for the root.
    if (slash != std::string::npos && dir[slash] == '\\') {
        const std::string folder = dir.substr(0, slash);
        if (fs::is_directory(folder.empty() ? "/" : folder, error)) {
            return (fs::path(folder.empty() ? "/" : folder) / dir.substr(slash + 1)).string();
        }
    }
    return dir;
}

}  // namespace

struct ServeSession::Job {
    std::function<bool()> inject;
    bool delivered = false;  // handed straight to the dialog's thread: inject ran there, or never will
    // Set under m_mutex once the input has run and the dialog's queue has been waited for, or when
    // the job is refused. Input may read taken and refused only after this.
    bool done = false;
    bool taken = false;
    bool refused = false;
};

ServeSession::ServeSession(HostSession& session, HostInstance& instance, std::string projectPath)
    : m_session(session),
      m_instance(instance),
      m_dialog(instance.Effect()->GetPropertyWindow()),
      m_engine(instance, session.Values()),
      m_projectPath(std::move(projectPath)) {
    if (m_dialog == nullptr || !IsWindow(m_dialog)) throw CommandError{"the plug-in has no property dialog", 1};
}

ServeSession::~ServeSession() { Close(); }

bool ServeSession::IsDialogWindow(HWND hwnd) const {
    return hwnd != nullptr && IsWindow(hwnd) && (hwnd == m_dialog || IsChild(m_dialog, hwnd));
}

bool ServeSession::OnFocusedWindow(const std::function<bool(HWND)>& input) const {
    struct Visit {
        const ServeSession* session;
        const std::function<bool(HWND)>* input;
        bool taken = false;
    } visit{this, &input};
    // GetFocus answers for the calling thread, so the focus has to be read on the dialog's thread.
    // Input goes to the dialog itself when the focus is nowhere or outside it. The visit lives on
    // this stack frame, and its result counts only if the call ran.
    const BOOL ran = RunOnWindowThread(
        m_dialog,
        [](void* context) {
            auto* v = static_cast<Visit*>(context);
            const HWND focus = GetFocus();
            v->taken = (*v->input)(v->session->IsDialogWindow(focus) ? focus : v->session->m_dialog);
        },
        &visit);
    return ran != FALSE && visit.taken;
}

void ServeSession::Open(bool startProcessing) {
    // The project is loaded before processing starts, so the first block already has its settings.
    // Passing true lets a project that writes an impulse response load here with a notice, where a
    // request would have to agree first.
    if (!m_projectPath.empty() && fs::exists(m_projectPath)) LoadProjectOnUi(m_projectPath, true);
    SetSaveFileProvider([this](const SaveFileQuery& query, SaveFileAnswer answer) { OnSaveFileQuery(query, answer); });
    ShowWindow(m_dialog, SW_SHOW);
    if (startProcessing) {
        m_engine.Start(true);
        m_processing = true;
    }
    m_session.PumpUi();
    // Started last, when the dialog is shown and the prompt provider is in place.
    m_worker = std::thread([this] { InputWorker(); });
}

void ServeSession::Close() {
    // The prompt goes first: its modal loop holds the input that opened it, and the worker cannot
    // finish while that input is held. Interrupt then releases the callers of WaitForChange and
    // WaitForInputIdle.
    CancelPrompt();
    Interrupt();
    if (m_worker.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stopWorker = true;
        }
        m_changed.notify_all();
        // The worker may wait for this thread to handle its input: keep pumping.
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                if (m_workerDone) break;
            }
            PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_worker.join();
    }
    SetSaveFileProvider({});
    // The exchange and the joinable test above let Close run twice, as it does when the destructor
    // follows an explicit call, without stopping the engine again.
    if (m_processing.exchange(false)) m_engine.Stop();
    m_session.PumpUi();
}

void ServeSession::Interrupt() {
    {
        std::lock_guard lock(m_mutex);
        m_interrupted = true;
    }
    m_changed.notify_all();
}

// Waits for the task, so it may capture the caller's locals by reference. A ServeError thrown
// inside it reaches the caller as if thrown here.
void ServeSession::RunOnUi(const std::function<void()>& task) {
    UiTask ui{&task, nullptr};
    if (!RunOnWindowThread(m_dialog, &RunUiTask, &ui)) throw ServeError{503, "the dialog's window is gone", ""};
    if (ui.failure) std::rethrow_exception(ui.failure);
}

void ServeSession::Touch() {
    {
        std::lock_guard lock(m_mutex);
        ++m_hostVersion;
    }
    m_changed.notify_all();
}

uint64_t ServeSession::HostVersion() const {
    std::lock_guard lock(m_mutex);
    return m_hostVersion;
}

// The sum moves when either counter does: 40 window changes and 3 host changes give 43, and one
// Touch makes it 44.
uint64_t ServeSession::Version() const { return GetWindowSystemVersion() + HostVersion(); }

uint64_t ServeSession::WaitForChange(uint64_t seen, int timeoutMs) const {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Read before the test and handed to the wait below, so that a window change in between is
        // measured against this value and not slept through.
        const uint64_t window = GetWindowSystemVersion();
        {
            std::lock_guard lock(m_mutex);
            if (window + m_hostVersion != seen || m_interrupted) return window + m_hostVersion;
        }
        const auto now = Clock::now();
        if (now >= deadline) return Version();
        // Window changes wake this at once; host changes and closing within a slice.
        const auto slice = std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(25));
        // Rounded up, since a remainder of 0.4 ms cut to 0 would make the loop spin until the
        // deadline.
        WaitForWindowSystemChange(window, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count()));
    }
}

HostState ServeSession::Host() const {
    HostState state;
    state.running = m_processing.load();
    state.blocks = m_engine.BlocksProcessed();
    state.blockSize = m_session.Values().blockSize.load();
    state.sampleRate = m_session.Values().sampleRate.load();
    state.dialogVisible = IsWindowVisible(m_dialog) != FALSE;
    std::lock_guard lock(m_mutex);
    state.projectPath = m_projectPath;
    state.notice = m_notice;
    return state;
}

OutputBlock ServeSession::Output() const {
    OutputBlock block;
    block.values = m_instance.LastBlock(&block.count);
    // The count is brought within the values actually held: 600 with 512 values becomes 512, and a
    // negative count becomes 0, so the resize only ever shortens.
    block.count = std::clamp<int32_t>(block.count, 0, static_cast<int32_t>(block.values.size()));
    block.values.resize(static_cast<size_t>(block.count));
    block.format = m_instance.OutputFormat();
    block.blocks = m_engine.BlocksProcessed();
    block.running = m_processing.load();
    return block;
}

std::optional<PromptState> ServeSession::Prompt() const {
    std::lock_guard lock(m_mutex);
    return m_prompt;
}

void ServeSession::RefuseWhilePrompt() const {
    std::lock_guard lock(m_mutex);
    if (m_prompt) throw ServeError{409, "the dialog's path prompt is open: answer it first", "prompt"};
}

void ServeSession::ShowDialog() {
    RefuseWhilePrompt();
    RunOnUi([this] { ShowWindow(m_dialog, SW_SHOW); });
    Touch();
}

void ServeSession::StartProcessing() {
    RefuseWhilePrompt();
    // The flag is tested on the dialog's thread, where stopping tests it too. Two start requests
    // therefore run one after the other, and the second finds nothing to do.
    RunOnUi([this] {
        if (m_processing) return;
        m_engine.Start(true);
        m_processing = true;
    });
    Touch();
}

void ServeSession::StopProcessing() {
    RefuseWhilePrompt();
    RunOnUi([this] {
        if (!m_processing) return;
        m_engine.Stop();
        m_processing = false;
    });
    Touch();
}

void ServeSession::SetBlockSize(int32_t blockSize) {
    if (blockSize < 1 || blockSize > kMaxBlockSize) {
        throw ServeError{400, "the block size must be between 1 and " + std::to_string(kMaxBlockSize), ""};
    }
    RefuseWhilePrompt();
    RunOnUi([this, blockSize] {
        // The staging buffer is sized when processing starts: restart around the change.
        const bool wasRunning = m_processing.load();
        if (wasRunning) m_engine.Stop();
        m_session.Values().blockSize = blockSize;
        m_instance.FollowBlockSize();
        if (wasRunning) m_engine.Start(true);
    });
    Touch();
}

void ServeSession::SetSampleRate(int32_t hz) {
    if (hz < 1 || hz > kMaxSampleRate) {
        throw ServeError{400, "the sampling frequency must be between 1 and " + std::to_string(kMaxSampleRate) + " Hz", ""};
    }
    RefuseWhilePrompt();
    RunOnUi([this, hz] {
        // The new rate is stored before the engine and the effect are told, so either finds it if
        // it reads the shared values. Processing goes on without a restart, unlike a change of
        // block size.
        m_session.Values().sampleRate = hz;
        m_engine.ValuesChanged();
        m_instance.Effect()->HostValueChanged(hz, 1);
    });
    Touch();
}

void ServeSession::SaveProject(const std::string& path, bool overwrite) {
    RefuseWhilePrompt();
    const std::string current = Host().projectPath;
    std::string target = path;
    if (target.empty()) target = current;
    if (target.empty()) throw ServeError{400, "no project file named", ""};
    std::error_code error;
    // Saving over the project's own file needs no consent. The comparison is by file and not by
    // text, so "a.prj" and "./a.prj" count as the same; if it fails, the file counts as another
    // one.
    const bool same = !current.empty() && fs::equivalent(target, current, error);
    // symlink_status does not follow a link, so a link whose target is gone still counts as
    // existing.
    if (!overwrite && !same && fs::exists(fs::symlink_status(target, error))) {
        throw ServeError{409, target + " already exists", "exists"};
    }
    RunOnUi([this, &target] {
        Project project;
        project.instances.push_back({m_instance.OutputFormat(), m_instance.SaveSettings()});
        try {
            SaveProjectFile(target, project);
        } catch (const CommandError& e) {
            // Translated inside the task, so that RunOnUi passes on an error the caller can answer
            // with.
            throw ServeError{400, e.message, ""};
        }
    });
    {
        std::lock_guard lock(m_mutex);
        // Reached only after a successful save, so a failed one leaves the former project path in
        // place.
        m_projectPath = target;
    }
    Touch();
}

void ServeSession::LoadProject(const std::string& path, bool writeIr) {
    RefuseWhilePrompt();
    std::string source = path;
    if (source.empty()) source = Host().projectPath;
    if (source.empty()) throw ServeError{400, "no project file named", ""};
    RunOnUi([this, &source, writeIr] {
        try {
            LoadProjectOnUi(source, writeIr);
        } catch (const CommandError& e) {
            throw ServeError{400, e.message, ""};
        }
    });
    {
        std::lock_guard lock(m_mutex);
        m_projectPath = source;
    }
    Touch();
}

void ServeSession::LoadProjectOnUi(const std::string& path, bool writeIr) {
    // Read and check the whole file before anything changes.
    const Project project = LoadProjectFile(path);
    if (project.instances.empty()) throw CommandError{"the project holds no instance: " + path, 1};
    if (const auto irFile = ImpulseResponseFileOf(project.instances.front().settings)) {
        // Thrown before the engine or the instance is touched: a caller that gets this 409 still
        // has its old settings and can ask again with writeIr set.
        if (!writeIr) throw ServeError{409, "the project writes the impulse response to " + *irFile, "writes-ir"};
        std::fprintf(stderr, "vardex-host serve: the project %s writes the impulse response to %s\n", path.c_str(),
                     irFile->c_str());
        std::lock_guard lock(m_mutex);
        m_notice = "The project " + path + " writes the impulse response to " + *irFile;
        ++m_hostVersion;
    }
    const bool wasRunning = m_processing.load();
    if (wasRunning) m_engine.Stop();
    m_instance.RestoreOutputFormat(project.instances.front().outputFormat);
    m_instance.LoadSettings(project.instances.front().settings);
    if (wasRunning) m_engine.Start(true);
}

void ServeSession::OnSaveFileQuery(const SaveFileQuery& query, SaveFileAnswer answer) {
    {
        std::lock_guard lock(m_mutex);
        // Only one prompt is kept, so an older one still unanswered is cancelled rather than
        // dropped. m_prompt and m_answer are set together here and cleared together when answered.
        if (m_answer) m_answer->Cancel();
        m_prompt = PromptState{query, SuggestedPath(query)};
        m_answer = answer;
        ++m_hostVersion;
    }
    // Wakes Input, whose job cannot finish while the prompt is open, so that its caller returns
    // and can go on to answer the prompt.
    m_changed.notify_all();
}

std::string ServeSession::AnswerPrompt(const std::string& path, bool overwrite) {
    if (path.empty()) throw ServeError{400, "no file name given", ""};
    std::error_code error;
    // Made absolute and tidied as text: "/tmp/x/../a.txt" becomes "/tmp/a.txt". "/tmp/" has no
    // file name and is refused. These checks come before the answer is taken, so a refused path
    // leaves the prompt open for another try.
    const fs::path full = fs::absolute(fs::path(path), error).lexically_normal();
    if (error || !full.has_filename()) throw ServeError{400, "not a file name: " + path, ""};
    const fs::path folder = full.parent_path();
    if (!fs::is_directory(folder, error)) throw ServeError{400, "the folder " + folder.string() + " does not exist", ""};
    if (fs::is_directory(full, error)) throw ServeError{400, full.string() + " is a folder", ""};

    std::optional<SaveFileAnswer> answer;
    {
        std::lock_guard lock(m_mutex);
        if (!m_answer) throw ServeError{409, "no path prompt is open", ""};
        if ((m_prompt->query.flags & OFN_OVERWRITEPROMPT) && !overwrite && fs::exists(full, error)) {
            throw ServeError{409, full.string() + " already exists", "exists"};
        }
        // Swapping the answer out under the lock gives it to a single caller; a second one finds
        // m_answer empty and gets the 409. Confirm follows after the unlock, so the dialog does
        // not resume with m_mutex held by this thread.
        answer.swap(m_answer);
        m_prompt.reset();
        ++m_hostVersion;
    }
    m_changed.notify_all();
    answer->Confirm(full.string());
    return full.string();
}

void ServeSession::CancelPrompt() {
    std::optional<SaveFileAnswer> answer;
    {
        std::lock_guard lock(m_mutex);
        // With no prompt open this does nothing, which lets Close call it unconditionally.
        if (!m_answer) return;
        answer.swap(m_answer);
        m_prompt.reset();
        ++m_hostVersion;
    }
    m_changed.notify_all();
    answer->Cancel();
}

void ServeSession::WaitForInputIdle(int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    // Also ends when a prompt opens, as the running input then waits for its answer. The caller is
    // not told whether idleness, a prompt, closing or the timeout ended the wait.
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                       [&] { return (m_jobs.empty() && !m_jobRunning) || m_stopWorker || m_prompt.has_value() || m_interrupted; });
}

bool ServeSession::Input(std::function<bool()> inject) {
    auto job = std::make_shared<Job>();
    job->inject = std::move(inject);
    std::unique_lock lock(m_mutex);
    if (m_prompt) throw ServeError{409, "the dialog's path prompt is open: answer it first", "prompt"};
    if (m_stopWorker) throw ServeError{503, "the server is closing", ""};
    if (!m_jobRunning && m_jobs.empty()) {
        // Nothing ahead of it: this thread hands the input to the dialog's thread itself, and the
        // worker, woken meanwhile, waits for what the input posted before the next one goes.
        m_jobRunning = true;
        m_delivering = job;
        m_changed.notify_all();
        lock.unlock();
        Deliver(job);
        lock.lock();
    } else {
        m_jobs.push_back(job);
        m_changed.notify_all();
    }
    m_changed.wait(lock, [&] { return job->done || m_prompt.has_value() || m_stopWorker; });
    if (job->refused) throw ServeError{409, "the dialog's path prompt is open: answer it first", "prompt"};
    // When the input opened the prompt, the worker goes on waiting for its answer.
    return job->done ? job->taken : true;
}

// Runs the job's input on the dialog's thread, from a task queued there without waiting for it.
// The input may open the path prompt, whose modal loop holds the task until it is answered.
void ServeSession::Deliver(const std::shared_ptr<Job>& job) {
    // Holds its own reference to the job, which must outlive Input: that call may return at a
    // prompt while the task is still in its modal loop.
    const auto finish = [this, job](bool taken) {
        {
            std::lock_guard lock(m_mutex);
            job->taken = taken;
            job->delivered = true;
        }
        m_changed.notify_all();
    };
    // Each way out has to reach finish, whether the task runs, is given up or was never queued,
    // because the worker waits for delivered without a timeout or a stop test.
    const BOOL queued = PostTaskToWindowThread(
        m_dialog,
        [job, finish] {
            bool taken = false;
            try {
                taken = job->inject();
            } catch (...) {
                taken = false;
            }
            finish(taken);
        },
        [finish] { finish(false); });
    if (!queued) finish(false);
}

void ServeSession::InputWorker() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopWorker || !m_jobs.empty() || m_delivering != nullptr; });
        if (m_delivering) {
            // An input handed to the dialog's thread directly: once it has run, what it posted is
            // handled before the input is done and the next one goes.
            const std::shared_ptr<Job> job = m_delivering;
            m_changed.wait(lock, [&] { return job->delivered; });
            // Released while the queue empties, because handling a posted message may open the
            // prompt, and OnSaveFileQuery takes m_mutex.
            lock.unlock();
            try {
                WaitForQueueIdle(m_dialog);
            } catch (...) {
            }
            lock.lock();
            m_delivering.reset();
            m_jobRunning = false;
            job->done = true;
            m_changed.notify_all();
            continue;
        }
        // The worker leaves only with an empty queue. Jobs still queued at closing pass through
        // the refusal below first, so each is marked done.
        if (m_jobs.empty()) break;  // stopping, nothing left
        auto job = m_jobs.front();
        m_jobs.pop_front();
        // Tested when the job's turn comes, since an earlier input may have opened the prompt
        // after this one was queued.
        if (m_prompt || m_stopWorker) {
            job->refused = true;
            job->done = true;
            m_changed.notify_all();
            continue;
        }
        m_jobRunning = true;
        lock.unlock();
        bool taken = false;
        try {
            taken = job->inject();
            // Part of the job: done is set only after the messages the input posted are handled,
            // so the next input meets their effects.
            WaitForQueueIdle(m_dialog);
        } catch (...) {
            taken = false;
        }
        lock.lock();
        m_jobRunning = false;
        job->taken = taken;
        job->done = true;
        m_changed.notify_all();
    }
    // Set with the lock held, as Close reads it under m_mutex; it pumps messages until it sees
    // this and only then joins.
    m_workerDone = true;
}
