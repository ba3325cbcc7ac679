// WebSocketConnection: the upgrade, the token, requests in order on the
// workers, and a send queue in which a newer state replaces one not yet sent.
#include "hostapp/serve/WebSocketConnection.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <nlohmann/json.hpp>

#include "hostapp/serve/RequestChecks.h"
#include "hostapp/serve/WebApi.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

namespace {

// A message before the token: {"type":"auth","token":"..."} and little more.
constexpr size_t kAuthMessageBytes = 1024;
// Requests a page may have waiting for the workers before it is dropped.
constexpr size_t kMaxRequestsInFlight = 1024;

// Apart from the API calls, which run on the workers through m_requests, everything here happens
// on the io thread, so the queue and counters need no lock. The core's map holds only a weak
// pointer: what keeps the object alive is the Self() captured by each pending operation, and it
// goes away once the last of them completes.
class WebSocketConnection final : public Connection {
public:
    WebSocketConnection(WebServer::Core& core, beast::tcp_stream stream)
        : m_core(core),
          m_ws(std::move(stream)),
          m_requests(asio::make_strand(m_core.workers)),
          m_authTimer(m_core.io) {}

    void Start(http::request<http::string_body> request, bool tokenShown) {
        const bool offeredProtocol = request.count(http::field::sec_websocket_protocol) != 0;
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = m_core.limits.requestTimeout;
        timeout.idle_timeout = std::chrono::seconds(60);
        // Pings let a quiet page outlast the idle timeout as long as its end still answers.
        timeout.keep_alive_pings = true;
        m_ws.set_option(timeout);
        // Each message in one frame: a picture in 4 KiB frames took a write of its own for each.
        m_ws.auto_fragment(false);
        // A client must fail the handshake if the reply names a protocol it did not offer, so the
        // header is set only in answer to an offer.
        m_ws.set_option(websocket::stream_base::decorator([offeredProtocol](websocket::response_type& response) {
            if (offeredProtocol) response.set(http::field::sec_websocket_protocol, "vardex");
        }));
        // Until the token is accepted a message may have 1024 bytes; Authenticate raises this to
        // messageBytes.
        m_ws.read_message_max(tokenShown ? m_core.limits.messageBytes : kAuthMessageBytes);
        m_ws.async_accept(request, [self = Self(), tokenShown](beast::error_code ec) {
            if (ec) return self->Finish();
            if (tokenShown) {
                self->Authenticate();
            } else {
                self->m_authTimer.expires_after(self->m_core.limits.authTimeout);
                // Held weakly so that the timer does not keep a finished connection alive. The
                // check of authenticated is needed besides timerError, because a timer that has
                // already expired when it is cancelled still reports no error.
                self->m_authTimer.async_wait([weak = std::weak_ptr<WebSocketConnection>(self)](beast::error_code timerError) {
                    const auto connection = weak.lock();
                    if (!timerError && connection && !connection->authenticated) connection->Finish();
                });
            }
            self->Read();
        });
    }

    // Cuts the TCP connection without a WebSocket closing handshake. Pending reads and writes then
    // complete with an error, and their handlers call Finish. The queue is left untouched because
    // a write in progress may still refer to its front.
    void Close() override {
        if (m_closed) return;
        m_closed = true;
        m_authTimer.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(m_ws).socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(m_ws).close();
    }

    void Send(std::shared_ptr<const std::string> text, std::string_view kind, bool binary) override {
        if (m_closed) return;
        if (!kind.empty()) {
            // The message being written (the front, while writing) stays; a waiting one of this kind is replaced.
            for (size_t i = m_writing ? 1 : 0; i < m_queue.size(); ++i) {
                if (m_queue[i].kind == kind) {
                    // The unsigned difference may wrap, but the sum comes out right: 100 queued
                    // bytes with a 40-byte message replaced by a 30-byte one give 90. It must be
                    // computed before text is moved from.
                    m_queuedBytes += text->size() - m_queue[i].text->size();
                    m_queue[i].text = std::move(text);
                    m_queue[i].binary = binary;
                    return;
                }
            }
        }
        m_queuedBytes += text->size();
        m_queue.push_back({std::move(text), std::string(kind), binary});
        // The total includes the message being written, whose bytes are subtracted only when its
        // write completes.
        if (m_queuedBytes > m_core.limits.queuedBytes) return Finish();  // a page that does not read
        if (!m_writing) Write();
    }

private:
    struct Outgoing {
        std::shared_ptr<const std::string> text;
        std::string kind;
        bool binary = false;
    };

    // Only one read is pending at a time, and the buffer is emptied before the next. If handling a
    // message closed the connection, the following read fails and ends the loop.
    void Read() {
        m_ws.async_read(m_buffer, [self = Self()](beast::error_code ec, size_t) {
            if (ec) return self->Finish();
            std::string text = beast::buffers_to_string(self->m_buffer.data());
            self->m_buffer.consume(self->m_buffer.size());
            if (!self->authenticated) {
                if (!self->CheckToken(text)) return self->Finish();
                self->Authenticate();
            } else {
                self->Handle(std::move(text));
            }
            self->Read();
        });
    }

    bool CheckToken(const std::string& text) const {
        // With exceptions turned off, text that is not JSON parses to a discarded value, which
        // is_object() rejects.
        const nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
        if (!message.is_object() || message.value("type", "") != "auth") return false;
        const auto token = message.find("token");
        return token != message.end() && token->is_string() && SameToken(token->get<std::string>(), m_core.token);
    }

    void Authenticate() {
        m_authTimer.cancel();
        m_ws.read_message_max(m_core.limits.messageBytes);
        m_core.SetPage(*this);
        // The page's first state, then whatever is pushed after it.
        ++m_inFlight;
        // Posted to the strand before any request of this page can be, so the welcome messages are
        // queued ahead of the first reply.
        asio::post(m_requests, [self = Self()] {
            auto messages = std::make_shared<std::vector<std::string>>(self->m_core.api.WelcomeMessages());
            asio::post(self->m_core.io, [self, messages] {
                --self->m_inFlight;
                for (std::string& message : *messages) {
                    // The empty kind keeps these from being replaced by a later push.
                    self->Send(std::make_shared<const std::string>(std::move(message)), "", false);
                }
            });
        });
    }

    // Requests run one after another on the workers, in the order they came.
    void Handle(std::string text) {
        // The welcome counts as one until it is delivered. Reaching 1024 is allowed; the next
        // request drops the page.
        if (++m_inFlight > kMaxRequestsInFlight) return Finish();
        asio::post(m_requests, [self = Self(), text = std::move(text)] {
            auto reply = std::make_shared<const std::string>(self->m_core.api.HandleMessage(text));
            // Back to the io thread, which owns the queue and the socket. If the page has closed
            // meanwhile, Send discards the reply.
            asio::post(self->m_core.io, [self, reply] {
                --self->m_inFlight;
                self->Send(reply, "", false);
            });
        });
    }

    // The stream allows one write at a time, so m_writing stays true until the queue is empty and
    // Send starts a write only when it is false. The buffer points into the front message, which
    // therefore stays in place until the handler pops it.
    void Write() {
        m_writing = true;
        m_ws.binary(m_queue.front().binary);
        m_ws.async_write(asio::buffer(*m_queue.front().text), [self = Self()](beast::error_code ec, size_t) {
            if (ec) return self->Finish();
            self->m_queuedBytes -= self->m_queue.front().text->size();
            self->m_queue.pop_front();
            if (self->m_queue.empty() || self->m_closed) {
                self->m_writing = false;
            } else {
                self->Write();
            }
        });
    }

    // May run several times for one connection, as when a read and a write both fail: Close
    // returns early and Forget finds no entry.
    void Finish() {
        Close();
        m_core.Forget(*this);
    }

    // Needs an owning shared_ptr to exist already, so it cannot be used in the constructor; that
    // is why Start is a separate call.
    std::shared_ptr<WebSocketConnection> Self() {
        return std::static_pointer_cast<WebSocketConnection>(shared_from_this());
    }

    // Must stay declared before m_requests and m_authTimer, which are initialised from it.
    WebServer::Core& m_core;
    websocket::stream<beast::tcp_stream> m_ws;
    beast::flat_buffer m_buffer;
    asio::strand<asio::thread_pool::executor_type> m_requests;
    asio::steady_timer m_authTimer;
    std::deque<Outgoing> m_queue;
    size_t m_queuedBytes = 0;
    size_t m_inFlight = 0;
    bool m_writing = false;
    bool m_closed = false;
};

}  // namespace

void ServeWebSocket(WebServer::Core& core, uint64_t serial, beast::tcp_stream stream,
                    http::request<http::string_body> request, bool authenticated) {
    auto connection = std::make_shared<WebSocketConnection>(core, std::move(stream));
    connection->serial = serial;
    // Takes over the entry of the HTTP connection with this serial, so an upgrade does not count
    // twice towards the cap. The pointer stored is weak; after this function returns, the pending
    // accept keeps the connection alive.
    core.connections[serial] = connection;
    connection->Start(std::move(request), authenticated);
}
