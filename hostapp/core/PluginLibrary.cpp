// PluginLibrary: dlopen, dlsym and clear errors for a missing or foreign library.
#include "hostapp/core/PluginLibrary.h"

#include <dlfcn.h>
#include <filesystem>

PluginLibrary::PluginLibrary(const std::string& path) : m_path(path) {
    if (!std::filesystem::exists(path)) {
        m_error = "plug-in not found: " + path;
        return;
    }
    // Kept mapped after dlclose: objects the library made for the process (its
    // application object, caches) stay valid until exit.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (m_handle == nullptr) {
        const char* why = dlerror();
        m_error = "cannot load plug-in " + path + ": " + (why ? why : "unknown error");
        return;
    }
    m_getInfo = reinterpret_cast<GetInfoEffectFn>(dlsym(m_handle, "GetInfoEffect"));
    m_load = reinterpret_cast<LoadEffectFn>(dlsym(m_handle, "LoadEffect"));
    if (!Loaded()) {
        m_error = "not an effect plug-in (no GetInfoEffect/LoadEffect): " + path;
        m_getInfo = nullptr;
        m_load = nullptr;
    }
}

PluginLibrary::~PluginLibrary() {
    if (m_handle != nullptr) dlclose(m_handle);
}
