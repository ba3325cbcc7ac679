// StatePublisher: waits for a change of version, builds the state once, broadcasts it; a new
// picture goes out as soon as the window system has it.
#include "hostapp/serve/StatePublisher.h"

#include <chrono>
#include <string>

#include "hostapp/serve/ServeSession.h"
#include "hostapp/serve/WebApi.h"
#include "hostapp/serve/WebServer.h"
#include "platform/window/Snapshot.h"

namespace {

// How long one wait for a change lasts, and how often the output pin is looked at.
constexpr int kSliceMs = 50;
// How long a change made while the dialog handles an input waits for the rest of that input:
// an edit changes fields, the graph and the status one after another, and the pages get them
// in one state, after the new picture, instead of a state for each step.
constexpr int kInputHoldMs = 100;
constexpr auto kOutputPeriod = std::chrono::milliseconds(200);

}  // namespace

StatePublisher::StatePublisher(ServeSession& session, WebApi& api, WebServer& server)
    : m_session(session), m_api(api), m_server(server), m_thread([this] { Run(); }), m_pictures([this] { PushPictures(); }) {}

void StatePublisher::Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_pictures.joinable()) m_pictures.join();
}

void StatePublisher::PushNewPicture() {
    std::lock_guard lock(m_pictureMutex);
    std::string picture = m_api.GraphMessage(m_pictureSeen);
    if (!picture.empty()) m_server.Broadcast(std::move(picture), "graph", true);
}

// A picture painted while the dialog handles an input goes out at once, not after the rest of
// the input: the state that names it still comes after it.
void StatePublisher::PushPictures() {
    uint64_t seen = GetWindowSystemVersion();
    while (!m_stop.load()) {
        const uint64_t version = WaitForWindowSystemChange(seen, kSliceMs);
        if (m_stop.load()) break;
        if (version == seen) continue;
        seen = version;
        if (m_server.PageCount() > 0) PushNewPicture();
    }
}

void StatePublisher::Run() {
    using Clock = std::chrono::steady_clock;
    uint64_t seen = m_session.Version();
    std::string lastOutput;
    Clock::time_point nextOutput = Clock::now();
    while (!m_stop.load()) {
        const uint64_t version = m_session.WaitForChange(seen, kSliceMs);
        if (m_stop.load()) break;
        const bool changed = version != seen;
        seen = version;
        // A page that connects now gets the current state in its welcome.
        if (m_server.PageCount() == 0) continue;
        if (changed) {
            m_session.WaitForInputIdle(kInputHoldMs);
            if (m_stop.load()) break;
            // What the held input changed goes out with this state.
            seen = m_session.Version();
            // A new picture first (unless pushed already), so that the state naming it finds it
            // at the page.
            PushNewPicture();
            m_server.Broadcast(m_api.StateMessage(), "state");
        }
        const Clock::time_point now = Clock::now();
        if (changed || now >= nextOutput) {
            nextOutput = now + kOutputPeriod;
            std::string output = m_api.OutputMessage();
            if (output != lastOutput) {
                lastOutput = output;
                m_server.Broadcast(std::move(output), "output");
            }
        }
    }
}
