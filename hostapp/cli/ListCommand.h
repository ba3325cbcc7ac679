// vardex-host list: the effect libraries on the search path (or in given folders), each with its name and number.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

struct ListOptions {
    std::vector<std::string> places;  // folders or files to look at instead of the search path
};
void AddListOptions(CLI::App& command, ListOptions& list);
int RunList(const ListOptions& list);
