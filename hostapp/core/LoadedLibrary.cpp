// LoadedLibrary: dlopen with RTLD_NOW | RTLD_LOCAL, so a missing function shows at the load, and
// dlsym by name.
#include "hostapp/core/LoadedLibrary.h"

#include <dlfcn.h>

LoadedLibrary::LoadedLibrary(const char* soname) : m_soname(soname), m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (m_handle == nullptr) {
        const char* why = dlerror();
        throw Unavailable{why ? why : std::string("cannot load ") + soname};
    }
}

void* LoadedLibrary::Symbol(const char* name) const {
    void* symbol = dlsym(m_handle, name);
    if (symbol == nullptr) throw Unavailable{std::string(m_soname) + " has no " + name};
    return symbol;
}
