// WebApi: the routes of `vardex-host serve`, between plain request and response
// records (the HTTP server and its checks are in WebServer).
//
//   GET  /                 the page (the token written into it)
//   GET  /app.js, ...      the page's scripts and style sheet
//   GET  /api/state        the dialog's snapshot, the host's state and the open
//                          path prompt; ?since=V waits (up to ?timeout= ms) until
//                          the version differs from V
//   GET  /api/graph.png    the graph window's pixels (?h=: another window's of the dialog)
//   GET  /api/output       the block that the last processing call produced
//   POST /api/input        one user input to a window of the dialog
//   POST /api/prompt       the answer to the path prompt
//   POST /api/host/show, /api/host/start, /api/host/stop, /api/host/values
//   POST /api/project/save, /api/project/load
//
// Any thread; several requests may be handled at once.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class ServeSession;

struct WebRequest {
    std::string method;  // "GET" or "POST"
    std::string path;
    std::map<std::string, std::string> query;
    std::string body;
};

struct WebResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

class WebApi {
public:
    WebApi(ServeSession& session, std::string token) : m_session(session), m_token(std::move(token)) {}
    WebResponse Handle(const WebRequest& request);

private:
    WebResponse Route(const WebRequest& request);
    WebResponse Page(const std::string& path) const;
    WebResponse State(const WebRequest& request) const;
    WebResponse Graph(const WebRequest& request) const;
    WebResponse Output() const;
    WebResponse Input(const std::string& body);
    WebResponse AnswerPrompt(const std::string& body);
    WebResponse HostControl(const std::string& action, const std::string& body);
    WebResponse ProjectControl(const std::string& action, const std::string& body);

    ServeSession& m_session;
    std::string m_token;
};
