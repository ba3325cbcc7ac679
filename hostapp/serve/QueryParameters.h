// Reading a request's query parameters strictly, and answering with JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hostapp/serve/WebApi.h"

// The parameter as a finite number; none when it is absent. Throws ServeError 400 for other text.
std::optional<double> QueryNumber(const WebRequest& request, const char* name);
// The parameter's text, or `otherwise` when it is absent.
std::string QueryText(const WebRequest& request, const char* name, const std::string& otherwise);
// 200 with the value as JSON (any text that is not UTF-8 replaced).
WebResponse JsonResponse(const nlohmann::json& value);
