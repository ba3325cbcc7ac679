// WebAssets: the files of hostapp/web/, built into vardex-host (see EmbedWebAssets.cmake).
#pragma once

#include <cstddef>
#include <string_view>

struct WebAsset {
    std::string_view path;         // "/index.html", "/app.js", ...
    std::string_view contentType;
    const unsigned char* data;
    size_t size;
};

// The asset served at path, or null.
const WebAsset* FindWebAsset(std::string_view path);
