// WebSocketConnection: one page's WebSocket: the token in its first message
// (or its subprotocol), its requests run in order, and the state pushed to it.
#pragma once

#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>

#include "hostapp/serve/ServerCore.h"

// The subprotocol a page may offer to carry its token: "vardex-token." then the token.
inline constexpr std::string_view kTokenProtocolPrefix = "vardex-token.";

// I/O thread: completes the upgrade that the HTTP connection read and checked.
// The WebSocket takes the connection's place (serial) in the registry.
// authenticated: the upgrade request carried the token already.
void ServeWebSocket(WebServer::Core& core, uint64_t serial, boost::beast::tcp_stream stream,
                    boost::beast::http::request<boost::beast::http::string_body> request, bool authenticated);
