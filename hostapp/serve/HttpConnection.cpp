// HttpConnection: reads one request at a time within the limits, refuses it on
// its headers before any body is read, and hands it to WebApi on a worker.
#include <array>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "hostapp/serve/RequestChecks.h"
#include "hostapp/serve/ServerCore.h"
#include "hostapp/serve/WebApi.h"
#include "hostapp/serve/WebSocketConnection.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// What a refused client may still send after its answer before the connection is closed.
constexpr size_t kMaxDrainBytes = 1 << 20;

// Returns -1 for anything but a hex digit, so a caller can test both digits of an escape before
// combining them.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns '+' into a space and "%41" into 4 * 16 + 1 = 65, 'A'. An incomplete or invalid escape is
// kept as it stands, so "100%" and "%zz" pass through unchanged.
std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The target's path and its query parameters (the first of each name).
void SplitTarget(std::string_view target, std::string& path, std::map<std::string, std::string>& query) {
    const size_t mark = target.find('?');
    // Without a '?' mark is npos, and substr then takes the whole target as the path.
    path = Unescape(target.substr(0, mark));
    if (mark == std::string_view::npos) return;
    std::string_view rest = target.substr(mark + 1);
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const size_t eq = pair.find('=');
        // Names and values are unescaped after the split, so an escaped '&' or '=' stays part of
        // its value. emplace keeps the first of a repeated name: "a=1&a=2" gives 1. A name without
        // '=' gets an empty value, and "a=b=c" gives "b=c".
        query.emplace(Unescape(pair.substr(0, eq)), eq == std::string_view::npos ? "" : Unescape(pair.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
}

// The view points into the fields and is valid only while they are. A missing header gives
// nullopt, which callers can tell from an empty one.
std::optional<std::string_view> Header(const http::fields& fields, std::string_view name) {
    const auto it = fields.find(beast::string_view(name.data(), name.size()));
    if (it == fields.end()) return std::nullopt;
    return std::string_view(it->value().data(), it->value().size());
}

// The token a WebSocket upgrade offers as a subprotocol, or empty.
std::string_view ProtocolToken(const http::fields& fields) {
    const std::string_view offered = Header(fields, "Sec-WebSocket-Protocol").value_or("");
    const size_t at = offered.find(kTokenProtocolPrefix);
    if (at == std::string_view::npos) return {};
    std::string_view token = offered.substr(at + kTokenProtocolPrefix.size());
    // The header is a comma-separated list, so the token ends at the first comma or space, or at
    // the end of the text.
    return token.substr(0, token.find_first_of(", "));
}

// One client connection, as a chain of asynchronous steps: ReadHeader, OnHeader, Dispatch, Answer,
// Write, and then ReadHeader again for keep-alive or Linger and Finish. Each handler captures
// Self(), which keeps the object alive while its operation is pending. A step starts the next one
// as its last act, so reads and writes do not overlap.
class HttpConnection final : public Connection {
public:
    HttpConnection(WebServer::Core& core, tcp::socket socket)
        : m_core(core), m_stream(std::move(socket)), m_buffer(m_core.limits.headerBytes + 4096) {}

    void Start() { ReadHeader(m_core.limits.requestTimeout); }
    void Close() override {
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        m_stream.close();
    }

private:
    using Parser = http::request_parser<http::string_body>;

    void ReadHeader(std::chrono::milliseconds timeout) {
        // A Beast parser serves a single message, so each request gets a new one. m_buffer is
        // kept, as it may already hold the start of the next request.
        m_parser.emplace();
        m_parser->header_limit(static_cast<uint32_t>(m_core.limits.headerBytes));
        m_parser->body_limit(m_core.limits.bodyBytes);
        m_stream.expires_after(timeout);
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = Self()](beast::error_code ec, size_t) { self->OnHeader(ec); });
    }

    // Runs its checks in order: header size and count, origin, token. The body is read only after
    // they have passed, so a refused request costs no more than its headers.
    void OnHeader(beast::error_code ec) {
        if (ec == http::error::header_limit) return Refuse(http::status::request_header_fields_too_large, "headers too large");
        // Covers a client that closed or timed out; there is no request to answer, so the
        // connection just ends.
        if (ec) return Finish();
        const auto& request = m_parser->get();
        if (static_cast<size_t>(std::distance(request.begin(), request.end())) > m_core.limits.headerCount) {
            return Refuse(http::status::request_header_fields_too_large, "too many header lines");
        }
        m_request = {};
        m_request.method = std::string(request.method_string());
        SplitTarget(std::string_view(request.target().data(), request.target().size()), m_request.path, m_request.query);
        const auto queryToken = m_request.query.find("token");
        // Views the string inside m_request.query, so the token may be erased from the map only
        // after the comparisons below.
        const std::string_view given = queryToken == m_request.query.end() ? std::string_view() : queryToken->second;
        const bool upgrade = beast::websocket::is_upgrade(request);
        // A browser's WebSocket API cannot set headers of its own but can offer subprotocols, so
        // an upgrade carries its token there.
        const std::string_view headerToken =
            upgrade ? ProtocolToken(request) : Header(request, "X-Vardex-Token").value_or("");
        const std::string originRefusal = OriginRefusal(m_core.port, Header(request, "Host").value_or(""),
                                                        Header(request, "Origin"), Header(request, "Sec-Fetch-Site"));
        if (!originRefusal.empty()) return Refuse(http::status::forbidden, "forbidden: " + originRefusal);
        const bool tokenShown = SameToken(given, m_core.token) || SameToken(headerToken, m_core.token);
        if (upgrade) {
            // A page may show its token in its first message instead; a wrong one shown here is refused.
            if (!tokenShown && (!given.empty() || !headerToken.empty())) {
                return Refuse(http::status::forbidden, "forbidden: missing or wrong token");
            }
            if (m_request.path != "/api/ws") return Refuse(http::status::not_found, "no WebSocket at " + m_request.path);
            m_stream.expires_never();
            // Hands over the stream together with the parsed upgrade request, so m_stream and
            // m_parser must not be used after this. tokenShown tells the WebSocket side whether
            // the token has already been given.
            ServeWebSocket(m_core, serial, std::move(m_stream), m_parser->release(), tokenShown);
            return;
        }
        if (!tokenShown) return Refuse(http::status::forbidden, "forbidden: missing or wrong token");
        authenticated = true;
        // Keeps the token out of the parameters that the routes see.
        m_request.query.erase("token");
        // A request without a body is complete with its header and needs no second read.
        if (m_parser->is_done()) return Dispatch();
        m_stream.expires_after(m_core.limits.requestTimeout);
        http::async_read(m_stream, m_buffer, *m_parser, [self = Self()](beast::error_code readError, size_t) {
            if (readError == http::error::body_limit) return self->Refuse(http::status::payload_too_large, "body too large");
            if (readError) return self->Finish();
            self->Dispatch();
        });
    }

    void Dispatch() {
        // Body and keep-alive flag are taken from the parser now, since ReadHeader replaces it for
        // the next request.
        m_request.body = std::move(m_parser->get().body());
        m_keepAlive = m_parser->get().keep_alive();
        // No deadline runs while the worker computes; Write sets a new one for sending the answer.
        m_stream.expires_never();
        // The handler runs on the worker pool so that a slow analysis does not hold up the other
        // connections. The answer is posted back to the io context, where the stream is used. No
        // read is pending meanwhile, so m_request does not change under the worker.
        asio::post(m_core.workers, [self = Self()] {
            auto answer = std::make_shared<WebResponse>(self->m_core.api.Handle(self->m_request));
            asio::post(self->m_core.io, [self, answer] { self->Answer(*answer); });
        });
    }

    void Answer(const WebResponse& answer) {
        Write(static_cast<http::status>(answer.status), answer.contentType, answer.body, m_keepAlive);
    }

    // Answers and closes: nothing more is read from this connection.
    void Refuse(http::status status, const std::string& reason) {
        Write(status, "text/plain; charset=utf-8", reason + "\n", false);
    }

    void Write(http::status status, const std::string& contentType, std::string body, bool keepAlive) {
        // async_write keeps only a reference to the message, so the handler shares ownership of it
        // until the write has finished. The 11 is HTTP/1.1.
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::content_type, contentType);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Referrer-Policy", "no-referrer");
        response->set("X-Frame-Options", "DENY");
        response->set("Content-Security-Policy", m_core.securityPolicy);
        response->body() = std::move(body);
        response->keep_alive(keepAlive);
        // Sets the Content-Length from the body, so it must come after the body is in place.
        response->prepare_payload();
        m_stream.expires_after(m_core.limits.requestTimeout);
        http::async_write(m_stream, *response, [self = Self(), response, keepAlive](beast::error_code ec, size_t) {
            if (ec) return self->Finish();
            if (!keepAlive) return self->Linger();
            // Waiting for a further request has its own limit, the idle timeout, whereas the first
            // header is held to the request timeout.
            self->ReadHeader(self->m_core.limits.idleTimeout);
        });
    }

    // After the last answer: stop sending and read what the client still sends,
    // a bounded amount for a bounded time, so that it sees the answer instead of
    // a reset; then close.
    void Linger() {
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Set once for the whole drain; DrainSome does not renew it, so a client that keeps
        // sending still gets one second in total.
        m_stream.expires_after(std::chrono::seconds(1));
        DrainSome(0);
    }

    void DrainSome(size_t drained) {
        // Checked between reads of at most 4096 bytes, so the total can pass the limit by less
        // than one read.
        if (drained > kMaxDrainBytes) return Finish();
        m_stream.async_read_some(asio::buffer(m_drain), [self = Self(), drained](beast::error_code ec, size_t n) {
            if (ec) return self->Finish();
            self->DrainSome(drained + n);
        });
    }

    // Closes first and then drops the connection from the core. The calling handler's self keeps
    // this object alive through Forget.
    void Finish() {
        Close();
        m_core.Forget(*this);
    }

    std::shared_ptr<HttpConnection> Self() { return std::static_pointer_cast<HttpConnection>(shared_from_this()); }

    // Must stay the first member: m_buffer's size is read through it during construction.
    WebServer::Core& m_core;
    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    WebRequest m_request;
    bool m_keepAlive = false;
    std::array<char, 4096> m_drain{};
};

}  // namespace

void ServeHttp(WebServer::Core& core, tcp::socket socket) {
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    auto connection = std::make_shared<HttpConnection>(core, std::move(socket));
    // A connection the core does not admit is closed without an answer.
    if (!core.Admit(connection)) return connection->Close();
    // Called after make_shared has finished, because Self() needs an owning shared_ptr and would
    // throw inside the constructor.
    connection->Start();
}
