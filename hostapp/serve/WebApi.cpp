// WebApi: JSON views of the dialog's snapshot and the host, and the actions the page sends.
#include "hostapp/serve/WebApi.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>

#include "hostapp/core/DialogControls.h"
#include "hostapp/image/GraphImage.h"
#include "hostapp/serve/AnalysisRoutes.h"
#include "hostapp/serve/ExportRoute.h"
#include "hostapp/serve/PictureRuns.h"
#include "hostapp/serve/QuantisationRoutes.h"
#include "hostapp/serve/ServeSession.h"
#include "hostapp/serve/WebAssets.h"
#include "platform/gfx/Png.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Pixels.h"
#include "platform/window/Snapshot.h"
#include "platform/window/Window.h"

using nlohmann::json;

namespace {

// Blocks longer than this are sent as per-bucket minima and maxima.
constexpr size_t kMaxOutputValues = 4096;
// Has to stay below kMaxOutputValues: Output only splits blocks longer than that, so a bucket
// holds at least two values and minmax_element never gets an empty range to dereference.
constexpr size_t kOutputBuckets = 2048;
// Counted in bytes of UTF-8, not in characters.
constexpr size_t kMaxTypedText = 4096;

// The replace handler turns invalid UTF-8, such as a window text in another encoding, into U+FFFD;
// the default handler would throw and lose the whole answer.
WebResponse Json(const json& value, int status = 200) {
    return {status, "application/json", value.dump(-1, ' ', false, json::error_handler_t::replace)};
}

// The code is left out of the body when empty, so the page can test for its presence.
WebResponse Error(int status, const std::string& message, const std::string& code = "") {
    json body = {{"error", message}};
    if (!code.empty()) body["code"] = code;
    return Json(body, status);
}

// No default label, so that a compiler can warn when a kind is added; the return after the switch
// covers a value outside the enumeration.
const char* KindName(WindowKind kind) {
    switch (kind) {
    case WindowKind::Dialog: return "dialog";
    case WindowKind::PushButton: return "button";
    case WindowKind::CheckBox: return "checkbox";
    case WindowKind::RadioButton: return "radio";
    case WindowKind::GroupBox: return "groupbox";
    case WindowKind::Edit: return "edit";
    case WindowKind::ComboBox: return "combobox";
    case WindowKind::Static: return "static";
    case WindowKind::Custom: return "custom";
    }
    return "custom";
}

// A handle travels as a decimal string, because a JavaScript number loses precision above 2^53.
// TargetWindow parses the same form back.
std::string HandleText(HWND hwnd) { return std::to_string(reinterpret_cast<uintptr_t>(hwnd)); }

json Rect(const RECT& r) { return json::array({r.left, r.top, r.right, r.bottom}); }

// Recurses through the children, so one call gives the whole tree below w. A picture appears only
// as its version, or null when the window has none; the pixels themselves travel separately.
json WindowJson(const WindowSnapshot& w) {
    json items = json::array();
    for (const ComboItemSnapshot& item : w.items) items.push_back({{"text", item.text}, {"data", item.data}});
    json children = json::array();
    for (const WindowSnapshot& child : w.children) children.push_back(WindowJson(child));
    return {
        {"h", HandleText(w.hwnd)},
        {"kind", KindName(w.kind)},
        {"className", w.className},
        {"style", w.style},
        {"exStyle", w.exStyle},
        {"id", w.id},
        {"text", w.text},
        {"rect", Rect(w.rect)},
        {"screen", Rect(w.screenRect)},
        {"client", Rect(w.clientRect)},
        {"enabled", w.enabled},
        {"visible", w.visible},
        {"focused", w.focused},
        {"check", w.check},
        {"items", std::move(items)},
        {"selection", w.selection},
        {"droppedHeight", w.droppedHeight},
        {"textLimit", w.textLimit},
        {"readOnly", w.readOnly},
        {"sel", json::array({w.selStart, w.selEnd})},
        {"pixels", w.hasPixels ? json(w.pixelsVersion) : json(nullptr)},
        {"children", std::move(children)},
    };
}

json StateJson(const ServeSession& session) {
    // The host's version is read first: a change after it shows in the next poll.
    const uint64_t hostVersion = session.HostVersion();
    // The tree, the host values and the prompt are read one after another, not under one lock, so
    // a change can fall between them.
    const std::optional<WindowTreeSnapshot> tree = SnapshotWindowTree(session.Dialog());
    const HostState host = session.Host();
    const std::optional<PromptState> prompt = session.Prompt();
    json state;
    // The sum of two counters, as the session's Version is: window system 40 and host 7 give 47.
    // Without a tree the window system's own version stands in, so the number still moves when the
    // dialog is gone.
    state["version"] = (tree ? tree->version : GetWindowSystemVersion()) + hostVersion;
    state["dialog"] = tree ? WindowJson(tree->root) : json(nullptr);
    state["host"] = {
        {"running", host.running},     {"blocks", host.blocks},         {"blockSize", host.blockSize},
        {"sampleRate", host.sampleRate}, {"dialogVisible", host.dialogVisible},
        {"projectPath", host.projectPath}, {"notice", host.notice},
    };
    if (prompt) {
        state["prompt"] = {
            {"title", prompt->query.title},
            {"initialDir", prompt->query.initialDir},
            {"initialFile", prompt->query.initialFile},
            {"overwritePrompt", (prompt->query.flags & OFN_OVERWRITEPROMPT) != 0},
            {"path", prompt->suggestedPath},
        };
    } else {
        state["prompt"] = nullptr;
    }
    return state;
}

// An empty body counts as an empty object, so an action without parameters needs no body. Parsing
// runs without exceptions: bad syntax gives a discarded value, which ends in the same 400 as an
// array or a bare number.
json ParseBody(const std::string& body) {
    if (body.empty()) return json::object();
    json value = json::parse(body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) throw ServeError{400, "the request body is not a JSON object", ""};
    return value;
}

// A missing field and null both read as an empty string; a value of another type is refused and
// not converted.
std::string StringField(const json& body, const char* name) {
    const auto it = body.find(name);
    if (it == body.end() || it->is_null()) return {};
    if (!it->is_string()) throw ServeError{400, std::string(name) + " must be a string", ""};
    return it->get<std::string>();
}

// Only JSON integers pass: 3 is taken, 3.0 and "3" are refused. Missing and null give the
// fallback.
int64_t IntField(const json& body, const char* name, int64_t fallback) {
    const auto it = body.find(name);
    if (it == body.end() || it->is_null()) return fallback;
    if (!it->is_number_integer()) throw ServeError{400, std::string(name) + " must be a whole number", ""};
    return it->get<int64_t>();
}

// Unlike the other two readers this one does not refuse a wrong type: 1 or "true" reads as false.
// A confirmation such as overwrite therefore needs a literal true.
bool BoolField(const json& body, const char* name) {
    const auto it = body.find(name);
    return it != body.end() && it->is_boolean() && it->get<bool>();
}

// The window an input names: "h" (the handle from the snapshot) or "id" (a control id).
HWND TargetWindow(const ServeSession& session, const json& body) {
    // A non-empty "h" wins over "id", and with neither the dialog itself is the target.
    HWND hwnd = nullptr;
    const std::string handle = StringField(body, "h");
    if (!handle.empty()) {
        uintptr_t value = 0;
        const auto [end, error] = std::from_chars(handle.data(), handle.data() + handle.size(), value);
        // The whole text must be one decimal number that fits a pointer: "12x", " 12", "-1" and an
        // overflowing value are all refused, not read in part.
        if (error != std::errc() || end != handle.data() + handle.size()) throw ServeError{400, "h is not a window", ""};
        hwnd = reinterpret_cast<HWND>(value);
    } else if (body.contains("id")) {
        hwnd = GetDlgItem(session.Dialog(), static_cast<int>(IntField(body, "id", 0)));
    } else {
        hwnd = session.Dialog();
    }
    // Until this check a parsed handle is just a number. It runs for all three ways of naming a
    // window, so a handle from an old snapshot or of a window outside the dialog ends in a 404.
    if (!session.IsDialogWindow(hwnd)) throw ServeError{404, "no such window in the dialog", ""};
    return hwnd;
}

// Names are matched exactly, so "enter" is refused. Printable text goes through the "type" action
// instead.
UINT KeyCode(const std::string& key) {
    if (key == "Enter") return VK_RETURN;
    if (key == "Escape") return VK_ESCAPE;
    if (key == "Tab") return VK_TAB;
    if (key == "Space") return VK_SPACE;
    if (key == "Backspace") return VK_BACK;
    throw ServeError{400, "unknown key " + key + " (Enter, Escape, Tab, Space or Backspace)", ""};
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// m_quantisation is built from m_analysis->Live(), so m_analysis must be declared before it.
WebApi::WebApi(ServeSession& session, std::string token)
    : m_session(session),
      m_token(std::move(token)),
      m_analysis(std::make_unique<AnalysisRoutes>(session)),
      m_quantisation(std::make_unique<QuantisationRoutes>(m_analysis->Live())) {}

// Defaulted here because deleting through the unique_ptr members needs the complete route types,
// which this file includes.
WebApi::~WebApi() = default;

// Turns exceptions into answers, so routes and helpers can simply throw. ServeError does not
// derive from std::exception and needs its own catch, which keeps its status and code; standard
// exceptions become a 500.
WebResponse WebApi::Handle(const WebRequest& request) {
    try {
        return Route(request);
    } catch (const ServeError& e) {
        return Error(e.status, e.message, e.code);
    } catch (const std::exception& e) {
        return Error(500, e.what());
    }
}

// The first match wins. Below /api/ a known path with the wrong method falls through to the 404 at
// the end, not to a 405.
WebResponse WebApi::Route(const WebRequest& request) {
    const std::string& path = request.path;
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    // rfind with position 0 looks only at the start of the string, so this is a prefix test.
    if (path.rfind("/api/", 0) != 0) {
        if (!get) return Error(405, "only GET serves the page");
        return Page(path == "/" ? "/index.html" : path);
    }
    if (get && path == "/api/state") return State();
    if (get && path == "/api/graph.png") return Graph(request);
    if (get && path == "/api/output") return Output();
    // The substr offsets here and below are the lengths of the prefixes: "/api/export/" has 12
    // characters, "/api/host/" 10 and "/api/project/" 13. Change a prefix and its offset together.
    if (get && path.rfind("/api/export/", 0) == 0) return ExportResponse(m_session, path.substr(12), request);
    // These two receive the request whatever its method, so refusing one is up to them.
    if (AnalysisRoutes::Serves(path)) return m_analysis->Handle(request);
    if (QuantisationRoutes::Serves(path)) return m_quantisation->Handle(request);
    if (post && path == "/api/input") return Input(request.body);
    if (post && path == "/api/prompt") return AnswerPrompt(request.body);
    if (post && path.rfind("/api/host/", 0) == 0) return HostControl(path.substr(10), request.body);
    if (post && path.rfind("/api/project/", 0) == 0) return ProjectControl(path.substr(13), request.body);
    return Error(404, "no such route: " + request.method + " " + path);
}

WebResponse WebApi::Page(const std::string& path) const {
    const WebAsset* asset = FindWebAsset(path);
    if (asset == nullptr) return Error(404, "no such page: " + path);
    // A copy, since the token is written into it and the asset must stay as it is for the next
    // request.
    std::string body(reinterpret_cast<const char*>(asset->data), asset->size);
    if (path == "/index.html") {
        // The page carries its token to its own requests.
        static constexpr std::string_view kMark = "__VARDEX_TOKEN__";
        // The search goes on behind the inserted token, so a token that held the mark itself could
        // not make the loop endless. With a mark at 100 and a token of 32 characters, it resumes
        // at 132.
        for (size_t at = body.find(kMark); at != std::string::npos; at = body.find(kMark, at + m_token.size())) {
            body.replace(at, kMark.size(), m_token);
        }
    }
    return {200, std::string(asset->contentType), std::move(body)};
}

WebResponse WebApi::State() const { return Json(StateJson(m_session)); }

WebResponse WebApi::Graph(const WebRequest& request) const {
    HWND window = GetDlgItem(m_session.Dialog(), dialog_controls::kGraph);
    const auto handle = request.query.find("h");
    // The query value is wrapped as a one-field object to reuse TargetWindow and its check. An
    // empty "h" therefore selects the dialog, not the graph.
    if (handle != request.query.end()) window = TargetWindow(m_session, {{"h", handle->second}});
    const std::string png = GraphPng(window);
    if (png.empty()) return Error(404, "the graph has no picture");
    return {200, "image/png", png};
}

WebResponse WebApi::Output() const {
    const OutputBlock block = m_session.Output();
    json out = {
        {"count", block.count},        {"flags", block.format.flags}, {"capacity", block.format.capacity},
        {"blocks", block.blocks},      {"running", block.running},
    };
    // Counted over the whole block, also when only buckets are sent. NaN differs from 0.0 and so
    // counts, although JSON output writes it as null.
    size_t nonZero = 0;
    for (double v : block.values) nonZero += v != 0.0;
    out["nonZero"] = nonZero;
    if (block.values.size() <= kMaxOutputValues) {
        out["values"] = block.values;
    } else {
        json lows = json::array();
        json highs = json::array();
        const size_t n = block.values.size();
        // Multiplying before dividing spreads the remainder over the buckets, and each one starts
        // where the last ended. With 5000 values the first three are [0,2), [2,4) and [4,7), and
        // the last ends at exactly 5000.
        for (size_t b = 0; b < kOutputBuckets; ++b) {
            const auto first = block.values.begin() + static_cast<ptrdiff_t>(b * n / kOutputBuckets);
            const auto last = block.values.begin() + static_cast<ptrdiff_t>((b + 1) * n / kOutputBuckets);
            const auto [lo, hi] = std::minmax_element(first, last);
            lows.push_back(*lo);
            highs.push_back(*hi);
        }
        out["min"] = std::move(lows);
        out["max"] = std::move(highs);
    }
    return Json(out);
}

// Fields are read and checked before anything is handed to the session, so a malformed request
// never takes a place among the waiting inputs.
WebResponse WebApi::Input(const std::string& text) {
    const json body = ParseBody(text);
    const std::string action = StringField(body, "action");
    // Captures are by value throughout: the session's Input can return as soon as a path prompt
    // opens, while this function object is still at work on the dialog's thread, so it must not
    // refer to locals.
    std::function<bool()> inject;
    if (action == "close") {
        // Goes to the dialog itself; "h", "id" and "focused" are not looked at.
        HWND dialog = m_session.Dialog();
        inject = [dialog] { return InputClose(dialog) != FALSE; };
    } else {
        // The window: named now, or the focus as it is when the input's turn comes (found on the
        // dialog's thread in the same visit that delivers the input).
        const bool focused = BoolField(body, "focused");
        HWND hwnd = focused ? nullptr : TargetWindow(m_session, body);
        std::function<bool(HWND)> deliver;
        if (action == "focus") {
            deliver = [](HWND target) { return InputFocus(target) != FALSE; };
        } else if (action == "click") {
            deliver = [](HWND target) { return InputClick(target) != FALSE; };
        } else if (action == "type" || action == "setText") {
            std::string typed = StringField(body, "text");
            if (typed.size() > kMaxTypedText) throw ServeError{400, "the text is too long", ""};
            if (typed.find('\0') != std::string::npos) throw ServeError{400, "the text holds a NUL character", ""};
            if (action == "type") {
                deliver = [typed](HWND target) { return InputType(target, typed.c_str()) != FALSE; };
            } else {
                deliver = [typed](HWND target) { return InputSetEditText(target, typed.c_str()) != FALSE; };
            }
        } else if (action == "key") {
            const UINT vk = KeyCode(StringField(body, "key"));
            const UINT modifiers = BoolField(body, "shift") ? static_cast<UINT>(MOD_SHIFT) : 0u;
            deliver = [vk, modifiers](HWND target) { return InputKey(target, vk, modifiers) != FALSE; };
        } else if (action == "wheel") {
            // Clamped as 64 bits before narrowing, so a huge delta becomes 12000 and does not wrap
            // into a scroll the other way.
            const int delta = static_cast<int>(std::clamp<int64_t>(IntField(body, "delta", 0), -120 * 100, 120 * 100));
            deliver = [delta](HWND target) { return InputWheel(target, delta) != FALSE; };
        } else if (action == "select") {
            // A missing index and any negative one become -1. The upper bound only keeps the cast
            // in range; it is not compared with the number of items in the combo box.
            const int index = static_cast<int>(std::clamp<int64_t>(IntField(body, "index", -1), -1, 1 << 20));
            deliver = [index](HWND target) { return InputSelectCombo(target, index) != FALSE; };
        } else {
            throw ServeError{400, "unknown action " + action, ""};
        }
        // A named window was checked above, on the calling thread; the focused one is looked up
        // only when the input runs, so it follows focus changes made by inputs ahead of it.
        if (focused) {
            ServeSession* session = &m_session;
            inject = [session, deliver] { return session->OnFocusedWindow(deliver); };
        } else {
            inject = [hwnd, deliver] { return deliver(hwnd); };
        }
    }
    // Blocks until the dialog is done with the input or a prompt opens, so the state read next
    // shows its effect. An input the window did not take is still a 200, with "taken" false.
    const bool taken = m_session.Input(std::move(inject));
    json out = StateJson(m_session);
    out["taken"] = taken;
    return Json(out);
}

WebResponse WebApi::AnswerPrompt(const std::string& text) {
    const json body = ParseBody(text);
    // Cancel wins over a path sent along with it. It does nothing when no prompt is open, whereas
    // an answer without a prompt is an error.
    if (BoolField(body, "cancel")) {
        m_session.CancelPrompt();
    } else {
        m_session.AnswerPrompt(StringField(body, "path"), BoolField(body, "overwrite"));
    }
    // The dialog finishes "Set Path" once the answer is in.
    m_session.WaitForInputIdle(5000);
    // The wait is bounded, so the dialog may still be busy here; whatever it changes later raises
    // the version and reaches the pages with a later state.
    return Json(StateJson(m_session));
}

WebResponse WebApi::HostControl(const std::string& action, const std::string& text) {
    const json body = ParseBody(text);
    if (action == "show") {
        m_session.ShowDialog();
    } else if (action == "start") {
        m_session.StartProcessing();
    } else if (action == "stop") {
        m_session.StopProcessing();
    } else if (action == "values") {
        // 0 or a missing field means leave this value alone, so the page can send either one by
        // itself.
        const int64_t blockSize = IntField(body, "blockSize", 0);
        const int64_t sampleRate = IntField(body, "sampleRate", 0);
        const HostState host = m_session.Host();
        if (blockSize != 0 && blockSize != host.blockSize) {
            // Clamping before the cast keeps 5000000000 from wrapping to 705032704; it becomes
            // INT32_MAX. Negative values become -1, and the setter decides what it accepts.
            m_session.SetBlockSize(static_cast<int32_t>(std::clamp<int64_t>(blockSize, -1, INT32_MAX)));
        }
        if (sampleRate != 0 && sampleRate != host.sampleRate) {
            m_session.SetSampleRate(static_cast<int32_t>(std::clamp<int64_t>(sampleRate, -1, INT32_MAX)));
        }
    } else {
        return Error(404, "no such host control: " + action);
    }
    // Must come before the snapshot, so that messages the control left in the dialog's queue can
    // still show in the answer.
    WaitForQueueIdle(m_session.Dialog());
    return Json(StateJson(m_session));
}

WebResponse WebApi::ProjectControl(const std::string& action, const std::string& text) {
    const json body = ParseBody(text);
    const std::string path = StringField(body, "path");
    if (action == "save") {
        // Without the confirmation the session may refuse with a 409 and a code ("exists" here,
        // "writes-ir" for a load). The page then repeats the request with the flag set to true.
        m_session.SaveProject(path, BoolField(body, "overwrite"));
    } else if (action == "load") {
        m_session.LoadProject(path, BoolField(body, "writeIr"));
    } else {
        return Error(404, "no such project action: " + action);
    }
    WaitForQueueIdle(m_session.Dialog());
    return Json(StateJson(m_session));
}

// Wraps a WebSocket message as a WebRequest and sends it through Handle, so both transports share
// routes and error answers. Even a malformed message gets a reply.
std::string WebApi::HandleMessage(const std::string& text) {
    const json message = json::parse(text, nullptr, false);
    json id = nullptr;
    WebResponse answer;
    if (!message.is_object()) {
        answer = Error(400, "a message is a JSON object");
    } else {
        // The id is echoed so that the page can match a reply to its request. An id of another
        // type, such as an object, comes back as null.
        if (const auto it = message.find("id"); it != message.end() && (it->is_number_integer() || it->is_string())) id = *it;
        WebRequest request;
        const auto method = message.find("method");
        const auto path = message.find("path");
        const auto body = message.find("body");
        const auto query = message.find("query");
        // A missing or mistyped method becomes GET; a missing or mistyped path becomes empty and
        // is refused below.
        request.method = method != message.end() && method->is_string() ? method->get<std::string>() : "GET";
        request.path = path != message.end() && path->is_string() ? path->get<std::string>() : "";
        // Turned back into text because the routes parse their body themselves. Null counts as no
        // body.
        if (body != message.end() && !body->is_null()) request.body = body->dump();
        if (query != message.end() && query->is_object()) {
            for (const auto& [name, value] : query->items()) {
                if (value.is_string()) request.query.emplace(name, value.get<std::string>());
            }
        }
        // The reply embeds the answer's body as JSON, so routes that give a picture, an export or
        // a page are kept out.
        if (request.path.rfind("/api/", 0) != 0 || request.path == "/api/graph.png" ||
            request.path.rfind("/api/export/", 0) == 0) {
            answer = Error(404, "not a route of the WebSocket: " + request.path);
        } else {
            answer = Handle(request);
        }
    }
    // The body goes in as it stands, without being parsed again, so a route reachable from here
    // must answer with valid JSON. A reply looks like
    // {"type":"reply","id":7,"status":200,"body":{...}}.
    return "{\"type\":\"reply\",\"id\":" + id.dump() + ",\"status\":" + std::to_string(answer.status) +
           ",\"body\":" + answer.body + "}";
}

std::string WebApi::StateMessage() const { return "{\"type\":\"state\",\"body\":" + State().body + "}"; }

// Gives an empty string when there is nothing new. The caller owns seen and must guard it;
// StatePublisher holds its picture mutex around the call.
std::string WebApi::GraphMessage(uint64_t& seen) const {
    const HWND window = GraphWindow();
    // Most looks find the picture sent already: its version tells before anything is copied.
    if (window == nullptr || GetWindowPixelsVersion(window) == seen) return {};
    WindowPixels pixels;
    // The window may be repainted between the look above and this copy, so from here on the
    // version is the one that came with the copied pixels.
    if (!GetWindowPixels(window, &pixels) || pixels.version == seen) return {};
    std::string message = PictureMessage(window, pixels.version, pixels.argb.data(), pixels.width, pixels.height,
                                         pixels.width * 4, pixels.argb.size());
    // Moved forward only once a message exists, so a picture that could not be packed is tried
    // again at the next look.
    if (!message.empty()) seen = pixels.version;
    return message;
}

HWND WebApi::GraphWindow() const { return GetDlgItem(m_session.Dialog(), dialog_controls::kGraph); }

// Also called on the painting thread, with pixels still owned by the window system, so argb is
// read only during the call. Input that does not fit together gives an empty string.
std::string WebApi::PictureMessage(HWND window, uint64_t version, const uint32_t* argb, int width, int height,
                                   int strideBytes, size_t words) const {
    // Computed in 64 bits, because width times 4 could overflow an int.
    if (width <= 0 || height <= 0 || strideBytes < int64_t{width} * 4) return {};
    const size_t rowWords = static_cast<size_t>(strideBytes) / 4;
    // The last row needs only its pixels, not its padding. Width 3, height 2 and a stride of 16
    // bytes give 4 words a row, so 4 * 1 + 3 = 7 words are enough.
    if (strideBytes % 4 != 0 || words < rowWords * static_cast<size_t>(height - 1) + static_cast<size_t>(width)) return {};
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint32_t> rows;
    // Packing wants the pixels without gaps, so padded rows are closed up first, to 6 words in
    // that example. Without padding rows stays empty, which below means use the source directly.
    if (rowWords != static_cast<size_t>(width)) {
        rows.resize(count);
        for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
            std::copy_n(argb + y * rowWords, width, rows.begin() + static_cast<ptrdiff_t>(y * static_cast<size_t>(width)));
        }
    }
    // Opaque pixels go straight from their words into the groups, found with the channels.
    PictureRuns runs = PackOpaquePicture(rows.empty() ? std::span(argb, count) : std::span<const uint32_t>(rows));
    // With 4 channels the groups are made anew from the bytes of PackPixels, which takes the
    // original rows with their stride.
    if (runs.channels == 4) runs.groups = PackRuns(vardex::gfx::PackPixels(argb, width, height, strideBytes).bytes, 4);
    if (runs.channels == 0) return {};
    // "h" has the form used in the state's window tree, so the page can tell which window the
    // picture belongs to.
    const std::string head = json{{"type", "graph"},  {"h", HandleText(window)}, {"v", version},
                                  {"width", width},   {"height", height},        {"channels", runs.channels}}.dump();
    std::string message;
    message.reserve(4 + head.size() + runs.groups.size());
    // The head's length comes first as four bytes, lowest first: 300 is sent as 2C 01 00 00. The
    // JSON head follows, then the groups, which run to the end of the message and have no length
    // of their own.
    for (int shift = 0; shift < 32; shift += 8) message += static_cast<char>((head.size() >> shift) & 0xFF);
    message += head;
    message += runs.groups;
    return message;
}

// StatePublisher compares this text with the last one sent, so a change in any field, the block
// count included, sends it again.
std::string WebApi::OutputMessage() const { return "{\"type\":\"output\",\"body\":" + Output().body + "}"; }

// Holds no picture: the state names the graph's pixel version, and /api/graph.png serves the
// image.
std::vector<std::string> WebApi::WelcomeMessages() const { return {StateMessage(), OutputMessage()}; }
