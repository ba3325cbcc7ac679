// StatePublisher: waits for a change of version, builds the state once, broadcasts it; a new
// picture goes out from the thread that painted it, as soon as the window system has it.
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
    : m_session(session), m_api(api), m_server(server) {
    m_listener.onPixels = &StatePublisher::OnPixels;
    m_listener.context = this;
    SetWindowPixelsListener(&m_listener);
    m_listening = true;
    m_thread = std::thread([this] { Run(); });
}

void StatePublisher::Stop() {
    if (m_listening) {
        SetWindowPixelsListener(nullptr);
        m_listening = false;
    }
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

void StatePublisher::PushNewPicture() {
    std::lock_guard lock(m_pictureMutex);
    std::string picture = m_api.GraphMessage(m_pictureSeen);
    if (!picture.empty()) m_server.Broadcast(std::move(picture), "graph", true);
}

// A picture painted while the dialog handles an input goes out at once, not after the rest of
// the input: the state that names it still comes after it. The painting thread packs it from the
// pixels it has just drawn (no wake of another thread, no copy); only a newer version than the
// last one sent goes out, so a picture the state thread sent meanwhile is not sent again or
// followed by an older one.
void StatePublisher::OnPixels(void* context, const WindowPixelsView& pixels) {
    auto* self = static_cast<StatePublisher*>(context);
    if (self->m_stop.load() || self->m_server.PageCount() == 0 || pixels.hwnd != self->m_api.GraphWindow()) return;
    std::lock_guard lock(self->m_pictureMutex);
    if (pixels.version <= self->m_pictureSeen) return;
    // What SetWindowPixels read: every row but the last in full, of the last its pixels.
    const size_t words = pixels.height > 0 && pixels.width > 0
                             ? static_cast<size_t>(pixels.strideBytes / 4) * static_cast<size_t>(pixels.height - 1) +
                                   static_cast<size_t>(pixels.width)
                             : 0;
    std::string picture = self->m_api.PictureMessage(pixels.hwnd, pixels.version, static_cast<const uint32_t*>(pixels.data),
                                                     pixels.width, pixels.height, pixels.strideBytes, words);
    if (picture.empty()) return;
    self->m_pictureSeen = pixels.version;
    self->m_server.Broadcast(std::move(picture), "graph", true);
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
