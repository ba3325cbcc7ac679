// LoadedLibrary: a shared library opened by its soname the first time it is needed, rather than
// linked (every start of vardex-host would pay for loading it and what it needs), and its
// functions looked up by name.
#pragma once

#include <string>

class LoadedLibrary {
public:
    // Opens `soname` for the rest of the process (it is never closed). Throws
    // LoadedLibrary::Unavailable when it cannot be opened.
    explicit LoadedLibrary(const char* soname);

    // The function `name` of the library; throws Unavailable when the library has none.
    template <class Function>
    void Resolve(const char* name, Function& function) const {
        function = reinterpret_cast<Function>(Symbol(name));
    }

    // One line: what could not be loaded, and why.
    struct Unavailable {
        std::string message;
    };

private:
    void* Symbol(const char* name) const;

    const char* m_soname;
    void* m_handle;
};
