// WebApi: the routes of `vardex-host serve`, between plain request and response
// records (the HTTP server and its checks are in WebServer).
//
//   GET  /                 the page (the token written into it)
//   GET  /app.js, ...      the page's scripts and style sheet
//   GET  /api/state        the dialog's snapshot, the host's state and the open
//                          path prompt
//   GET  /api/graph.png    the graph window's pixels (?h=: another window's of the dialog)
//   GET  /api/output       the block that the last processing call produced
//   GET  /api/export/F     the pin's filter as a file to download (ExportRoute.h)
//   POST /api/input        one user input to a window of the dialog
//   POST /api/prompt       the answer to the path prompt
//   POST /api/host/show, /api/host/start, /api/host/stop, /api/host/values
//   POST /api/project/save, /api/project/load
//   GET  /api/analysis, /api/analysis/series   the response viewer's (AnalysisRoutes)
//   GET  /api/quantisation, /api/quantisation/series   its quantised overlay (QuantisationRoutes)
//   GET  /api/ws           the page's WebSocket (WebServer): every route above
//                          but the picture and the exports, as messages, and the state pushed
//
// Messages on the WebSocket, as JSON objects:
//   page to host   {"type":"auth","token":T} first, unless the upgrade carried the token;
//                  then {"id":N,"method":"POST","path":"/api/input","body":{...}}
//   host to page   {"type":"reply","id":N,"status":S,"body":{...}} for each, in order;
//                  {"type":"state","body":...} and {"type":"output","body":...} pushed
//
// Inputs ({"action":...} to /api/input) name their window by "h" or "id", or
// with "focused":true the window that has the focus when the input's turn
// comes, so keys typed after a Tab reach the field that the Tab focused.
//
// Any thread; several requests may be handled at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/Types.h"

class AnalysisRoutes;
class QuantisationRoutes;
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
    WebApi(ServeSession& session, std::string token);
    ~WebApi();
    WebResponse Handle(const WebRequest& request);
    // One WebSocket message: the reply to send back.
    std::string HandleMessage(const std::string& text);
    // What a page gets first when its WebSocket is authenticated: the state and the output.
    std::vector<std::string> WelcomeMessages() const;
    // The pushed messages.
    std::string StateMessage() const;
    std::string OutputMessage() const;
    // The graph's picture as a binary message, when its pixels' version differs from `seen` (which
    // then becomes theirs); empty otherwise: the length of a JSON head as 4 bytes, least significant
    // first, the head {"type":"graph","h","v","width","height","channels"}, then the pixels as the PNG
    // of /api/graph.png holds them before compression (PackPixels: grey, RGB or straight RGBA
    // bytes) in PackRuns's groups, which a page paints from without decoding a PNG. A
    // page shows a picture pushed before the state that names its version without asking for it.
    std::string GraphMessage(uint64_t& seen) const;
    // The same message for pixels at hand (ARGB32 words, rows strideBytes apart, `words` of them
    // readable) of version `version` of `window`; empty when they make no picture.
    std::string PictureMessage(HWND window, uint64_t version, const uint32_t* argb, int width, int height,
                               int strideBytes, size_t words) const;
    // The dialog's graph, whose pictures are pushed; null when it has none.
    HWND GraphWindow() const;

private:
    WebResponse Route(const WebRequest& request);
    WebResponse Page(const std::string& path) const;
    WebResponse State() const;
    WebResponse Graph(const WebRequest& request) const;
    WebResponse Output() const;
    WebResponse Input(const std::string& body);
    WebResponse AnswerPrompt(const std::string& body);
    WebResponse HostControl(const std::string& action, const std::string& body);
    WebResponse ProjectControl(const std::string& action, const std::string& body);

    ServeSession& m_session;
    std::string m_token;
    std::unique_ptr<AnalysisRoutes> m_analysis;
    std::unique_ptr<QuantisationRoutes> m_quantisation;  // reads m_analysis's live analysis
};
