// EffectLibrary: an effect library opened with dlopen for validation, its two
// exports, and what its file says it exports.
#pragma once

#include <string>
#include <vector>

#include "host/QVEffect.h"

class EffectLibrary {
public:
    // Opens path (RTLD_NOW, so every call the library makes is bound now, and
    // without RTLD_NODELETE, so closing really unloads it).
    explicit EffectLibrary(const std::string& path);
    ~EffectLibrary();
    EffectLibrary(const EffectLibrary&) = delete;
    EffectLibrary& operator=(const EffectLibrary&) = delete;

    bool Loaded() const { return m_getInfo != nullptr && m_load != nullptr; }
    const std::string& Error() const { return m_error; }
    void* Handle() const { return m_handle; }
    GetInfoEffectFn GetInfo() const { return m_getInfo; }
    LoadEffectFn Load() const { return m_load; }

private:
    void* m_handle = nullptr;
    std::string m_error;
    GetInfoEffectFn m_getInfo = nullptr;
    LoadEffectFn m_load = nullptr;
};

// The names of the functions and objects an ELF shared library defines for
// other objects (its dynamic symbol table less undefined and version symbols).
// Empty with *error set when the file is no readable 64-bit ELF library.
std::vector<std::string> ExportedSymbols(const std::string& path, std::string* error);
