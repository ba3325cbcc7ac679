// Query parameters and JSON answers of the serve routes.
#include "hostapp/serve/QueryParameters.h"

#include <charconv>
#include <cmath>

#include "hostapp/serve/ServeSession.h"

// Looks parameters up in the request's query map and wraps JSON values as answers; absence is no
// error, but malformed numbers throw.
std::optional<double> QueryNumber(const WebRequest& request, const char* name) {
    const auto it = request.query.find(name);
    if (it == request.query.end()) return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
    // Text must be used up to its end, so "12abc" and empty text are refused. from_chars accepts
    // "inf" and "nan", which isfinite then turns away.
    if (error != std::errc() || end != it->second.data() + it->second.size() || !std::isfinite(value)) {
        throw ServeError{400, std::string(name) + " must be a number", ""};
    }
    return value;
}

std::string QueryText(const WebRequest& request, const char* name, const std::string& otherwise) {
    const auto it = request.query.find(name);
    return it == request.query.end() ? otherwise : it->second;
}

WebResponse JsonResponse(const nlohmann::json& value) {
    return {200, "application/json", value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}
