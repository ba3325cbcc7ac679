// ServeSession: what `vardex-host serve` keeps between web requests: the one
// instance, its processing, the host's values, the project file, the open path
// prompt, and the input worker that delivers a user's input to the dialog (an
// input with nothing ahead of it goes to the dialog's thread from its caller,
// the worker then waiting for what it posted).
//
// Threads: the constructor, Run and the destructor run on the UI thread (the
// main thread, which owns the dialog). Every other member may be called from
// any thread (the web server's); calls into the effect are marshalled to the
// UI thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hostapp/core/HostSession.h"
#include "hostapp/core/ProcessingEngine.h"
#include "platform/window/SaveFile.h"
#include "platform/window/Types.h"

// A refusal to report to the web page: an HTTP status and one line.
struct ServeError {
    int status = 400;
    std::string message;
    std::string code;  // a word the page acts on ("exists", "prompt"), or empty
};

struct HostState {
    bool running = false;
    int64_t blocks = 0;
    int32_t blockSize = 0;
    int32_t sampleRate = 0;
    bool dialogVisible = false;
    std::string projectPath;
    std::string notice;  // the last thing the host told the user of its own accord
};

struct OutputBlock {
    int32_t count = 0;
    PinFormat format;
    int64_t blocks = 0;
    bool running = false;
    std::vector<double> values;  // the block's first `count` elements
};

// The path prompt that the dialog's "Set Path" opened, as the page shows it.
struct PromptState {
    SaveFileQuery query;
    std::string suggestedPath;  // the initial folder and file name joined
};

class ServeSession {
public:
    // Throws CommandError when the instance has no dialog window.
    ServeSession(HostSession& session, HostInstance& instance, std::string projectPath);
    ~ServeSession();
    ServeSession(const ServeSession&) = delete;
    ServeSession& operator=(const ServeSession&) = delete;

    HWND Dialog() const { return m_dialog; }
    // A window that input may go to: the dialog or one of its descendants.
    bool IsDialogWindow(HWND hwnd) const;
    // Calls input, on the UI thread and in one visit of it, with the UI thread's focus window
    // when it lies in the dialog, else the dialog (the window system's input functions then run
    // there at once); false when the input was not taken or the dialog's thread is gone. Not on
    // the UI thread's behalf while it waits for this thread.
    bool OnFocusedWindow(const std::function<bool(HWND)>& input) const;

    // UI thread, before the server starts: loads the project file when it
    // exists (CommandError when it cannot), shows the dialog, starts processing.
    void Open(bool startProcessing);
    // UI thread: answers an open prompt with Cancel, stops processing and the input worker.
    void Close();

    // Grows with every change of host state that the window system does not
    // see (processing started, values, prompt); added to its version for the page's state.
    uint64_t HostVersion() const;
    uint64_t Version() const;
    // Waits until Version() differs from seen or timeoutMs passes; returns Version().
    uint64_t WaitForChange(uint64_t seen, int timeoutMs) const;

    HostState Host() const;
    OutputBlock Output() const;
    std::optional<PromptState> Prompt() const;

    // Host controls. Each throws ServeError with a one-line reason on refusal.
    void ShowDialog();
    void StartProcessing();
    void StopProcessing();
    void SetBlockSize(int32_t blockSize);
    void SetSampleRate(int32_t hz);
    // Asks (ServeError 409, code "exists") before replacing a file that is not
    // the session's project already, unless overwrite confirms it.
    void SaveProject(const std::string& path, bool overwrite);
    // Asks (ServeError 409, code "writes-ir") before loading a project that
    // writes an impulse-response file, unless writeIr confirms it; the file is
    // named on stderr before it is written.
    void LoadProject(const std::string& path, bool writeIr);

    // Delivers one input (a call of the window system's input path, run on the
    // input worker, or on the dialog's thread when no input is ahead of it) and
    // waits until the dialog has handled it and what it posted, or until a path
    // prompt opens because of it. Inputs are handled one at a time, in the order
    // they came. Returns whether the window took the input. ServeError 409 while
    // a prompt is open. Not on the dialog's thread.
    bool Input(std::function<bool()> inject);

    // Answers the open prompt. A relative path is taken from the current
    // folder. ServeError when no prompt is open, the folder does not exist, or
    // the file exists and overwrite was not confirmed (status 409).
    std::string AnswerPrompt(const std::string& path, bool overwrite);
    // Any thread; without effect when no prompt is open.
    void CancelPrompt();
    // Waits until the input worker has finished every input given to it (the
    // one that opened an answered prompt included), a prompt is open, the
    // session is interrupted, or timeoutMs passes. Not on the UI thread.
    void WaitForInputIdle(int timeoutMs) const;
    // Makes waits (WaitForChange) return at once, now and later: the server is closing.
    void Interrupt();

private:
    struct Job;
    void RunOnUi(const std::function<void()>& task);
    void Touch();
    void RefuseWhilePrompt() const;
    void OnSaveFileQuery(const SaveFileQuery& query, SaveFileAnswer answer);
    void InputWorker();
    void Deliver(const std::shared_ptr<Job>& job);
    void LoadProjectOnUi(const std::string& path, bool writeIr);

    HostSession& m_session;
    HostInstance& m_instance;
    HWND m_dialog = nullptr;
    ProcessingEngine m_engine;

    mutable std::mutex m_mutex;  // guards everything below
    mutable std::condition_variable m_changed;
    uint64_t m_hostVersion = 0;
    std::string m_projectPath;
    std::string m_notice;
    std::optional<PromptState> m_prompt;
    std::optional<SaveFileAnswer> m_answer;
    std::deque<std::shared_ptr<Job>> m_jobs;
    std::shared_ptr<Job> m_delivering;  // the input handed to the dialog's thread by its caller
    bool m_stopWorker = false;
    bool m_workerDone = false;
    bool m_jobRunning = false;
    bool m_interrupted = false;
    std::thread m_worker;
    std::atomic<bool> m_processing{false};
};
