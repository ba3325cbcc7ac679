// The JSON export: {"metadata": {...}, "coefficients": [...]}, every number exact.
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "hostapp/export/Encoders.h"
#include "hostapp/export/NumberText.h"

namespace {

// Tap counts and delays read as integers, not as 243.0.
bool IsCount(double number) { return number == std::floor(number) && std::fabs(number) < 9007199254740992.0; }

}  // namespace

std::string EncodeJson(std::span<const double> taps, const ExportMetadata& metadata) {
    nlohmann::ordered_json meta = nlohmann::ordered_json::object();
    // The ordered object keeps the table's order; a repeated key would keep its first place and
    // take the last value.
    for (const MetadataItem& item : MetadataItems(metadata, taps.size())) {
        if (const std::string* text = std::get_if<std::string>(&item.value)) {
            meta[item.key] = *text;
        } else if (const double number = std::get<double>(item.value); IsCount(number)) {
            meta[item.key] = static_cast<int64_t>(number);
        } else {
            meta[item.key] = number;
        }
    }
    std::string out = "{\"metadata\": " + meta.dump() + ",\n\"coefficients\": [";
    // Room for 24 characters, as in -2.2250738585072014e-308, and a two-character separator.
    out.reserve(out.size() + taps.size() * 26);
    for (size_t i = 0; i < taps.size(); ++i) {
        if (i) out += ", ";
        AppendShortest(out, taps[i]);
    }
    out += "]}\n";
    return out;
}
