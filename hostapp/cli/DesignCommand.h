// vardex-host design: one design entered through the dialog as a user would, then one processing call.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hostapp/cli/ExportOptions.h"
#include "hostapp/core/DialogSpecification.h"
#include "hostapp/core/HostOptions.h"

struct DesignOptions {
    std::optional<std::string> type;
    // Numbers as given; read strictly unless asTyped, which types them into
    // their fields exactly as given and lets the dialog make of them what it does.
    std::optional<std::string> f1, f2, f3, f4, aPass, aStop, fs, length;
    bool asTyped = false;
    std::optional<std::string> format;
    std::optional<std::string> irFile;
    std::optional<std::string> graphPng;
    std::optional<std::string> response;      // the analysed magnitude plot, .png or .svg
    std::string responseSize = "1200x600";
    std::optional<std::string> save, load, project;
    bool json = false;
    ExportOptions exports;
};

namespace CLI {
class App;
}

void AddDesignOptions(CLI::App& command, DesignOptions& design);
int RunDesign(const HostOptions& options, const DesignOptions& design);

// For commands that use a design: the parameters only (--type, --f1 .. --f4, --apass,
// --astop, --fs, --format, --length, --as-typed), and the design run as `design` runs it
// (with design.load, but no files).
void AddDesignParameterOptions(CLI::App& command, DesignOptions& design);
struct DesignedFilter {
    std::vector<double> taps;
    DialogSpecification specification;
};
// Throws CommandError: exit 3 when the design does not stand (its status line applies).
DesignedFilter DesignFilter(const HostOptions& options, const DesignOptions& design);
