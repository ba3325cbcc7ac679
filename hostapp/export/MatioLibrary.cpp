// MatioLibrary: dlopen of the library whose soname the build found, and its functions by name.
#include "hostapp/export/MatioLibrary.h"

#include <dlfcn.h>

#include <string>

#include "hostapp/export/ExportFormat.h"

namespace {

template <class Function>
void Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) throw ExportError{std::string("cannot encode MAT: ") + VARDEX_MATIO_SONAME + " has no " + name};
}

MatioLibrary Load() {
    void* library = dlopen(VARDEX_MATIO_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        throw ExportError{std::string("cannot encode MAT: ") + (why ? why : "cannot load " VARDEX_MATIO_SONAME)};
    }
    // Kept loaded for the rest of the process.
    MatioLibrary matio;
    Resolve(library, "Mat_CreateVer", matio.CreateVer);
    Resolve(library, "Mat_VarCreate", matio.VarCreate);
    Resolve(library, "Mat_VarCreateStruct", matio.VarCreateStruct);
    Resolve(library, "Mat_VarSetStructFieldByIndex", matio.VarSetStructFieldByIndex);
    Resolve(library, "Mat_VarWrite", matio.VarWrite);
    Resolve(library, "Mat_VarFree", matio.VarFree);
    Resolve(library, "Mat_Close", matio.Close);
    return matio;
}

}  // namespace

const MatioLibrary& Matio() {
    static const MatioLibrary matio = Load();  // a failed load throws and is tried again next time
    return matio;
}
