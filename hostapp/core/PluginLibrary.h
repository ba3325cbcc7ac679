// PluginLibrary: a plug-in loaded with dlopen, and its two exports.
#pragma once

#include <string>

#include "host/QVEffect.h"

class PluginLibrary {
public:
    // Loads the library at path; on failure Loaded() is false and Error() says why in one line.
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool Loaded() const { return m_getInfo != nullptr && m_load != nullptr; }
    const std::string& Error() const { return m_error; }
    const std::string& Path() const { return m_path; }

    GetInfoEffectFn GetInfo() const { return m_getInfo; }
    LoadEffectFn Load() const { return m_load; }

private:
    std::string m_path;
    std::string m_error;
    void* m_handle = nullptr;
    GetInfoEffectFn m_getInfo = nullptr;
    LoadEffectFn m_load = nullptr;
};
