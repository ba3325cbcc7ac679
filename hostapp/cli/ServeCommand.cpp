// vardex-host serve: one instance processing live, its dialog as a web page on 127.0.0.1.
#include <pthread.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <thread>

#include "hostapp/cli/Commands.h"
#include "hostapp/serve/RequestChecks.h"
#include "hostapp/serve/ServeSession.h"
#include "hostapp/serve/StatePublisher.h"
#include "hostapp/serve/WebApi.h"
#include "hostapp/serve/WebServer.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"

namespace {

// The signals that end the server; SIGUSR1 only wakes the waiting thread.
sigset_t ServeSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGUSR1);
    return set;
}

// Runs stop on a thread of its own while this (the UI) thread keeps handling
// its queue, for what stop waits for may need the UI thread.
template <typename Stop>
void StopWhilePumping(Stop stop) {
    std::atomic<bool> done{false};
    std::thread stopper([&] {
        stop();
        done = true;
    });
    while (!done.load()) {
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stopper.join();
}

}  // namespace

void AddServeOptions(CLI::App& command, ServeOptions& serve) {
    command.add_option("--port", serve.port, "TCP port on 127.0.0.1 (0: one the system chooses)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    command.add_option("--project", serve.project,
                       "Project file: loaded at start when it exists, the default of the page's save and load");
    command.add_flag("--stopped", serve.stopped, "Do not start processing at start");
}

int RunServe(const HostOptions& options, const ServeOptions& serve) {
    // Every thread started from here on leaves these signals to the waiting thread.
    const sigset_t signals = ServeSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    HostSession host(options);
    HostInstance& instance = host.CreateInstance();
    ServeSession session(host, instance, serve.project);
    session.Open(!serve.stopped);

    const std::string token = NewToken();
    WebApi api(session, token);
    WebServer server(api, token);
    const int port = server.Start(serve.port);
    StatePublisher publisher(session, api, server);

    const DWORD uiThread = GetCurrentThreadId();
    std::thread signalWaiter([&session, signals, uiThread] {
        int received = 0;
        sigwait(&signals, &received);
        if (received == SIGUSR1) return;
        // An open path prompt would hold the UI thread in its modal loop.
        session.CancelPrompt();
        session.Interrupt();
        PostThreadMessage(uiThread, WM_QUIT, 0, 0);
    });

    std::printf("Vardex is served at http://127.0.0.1:%d/?token=%s\n", port, token.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "vardex-host serve: open the address above in a browser; Ctrl+C stops\n");

    RunMessageLoop();

    session.Interrupt();
    session.CancelPrompt();
    publisher.Stop();
    StopWhilePumping([&server] { server.Stop(); });
    session.Close();
    pthread_kill(signalWaiter.native_handle(), SIGUSR1);
    signalWaiter.join();
    std::fprintf(stderr, "vardex-host serve: stopped\n");
    return 0;
}
