// MatioLibrary: the library whose soname the build found, and its functions by name.
#include "hostapp/export/MatioLibrary.h"

#include <string>

#include "hostapp/core/LoadedLibrary.h"
#include "hostapp/export/ExportFormat.h"

namespace {

MatioLibrary Load() {
    try {
        const LoadedLibrary library(VARDEX_MATIO_SONAME);  // kept loaded for the rest of the process
        MatioLibrary matio;
        library.Resolve("Mat_CreateVer", matio.CreateVer);
        library.Resolve("Mat_VarCreate", matio.VarCreate);
        library.Resolve("Mat_VarCreateStruct", matio.VarCreateStruct);
        library.Resolve("Mat_VarSetStructFieldByIndex", matio.VarSetStructFieldByIndex);
        library.Resolve("Mat_VarWrite", matio.VarWrite);
        library.Resolve("Mat_VarFree", matio.VarFree);
        library.Resolve("Mat_Close", matio.Close);
        return matio;
    } catch (const LoadedLibrary::Unavailable& e) {
        throw ExportError{"cannot encode MAT: " + e.message};
    }
}

}  // namespace

const MatioLibrary& Matio() {
    static const MatioLibrary matio = Load();  // a failed load throws and is tried again next time
    return matio;
}
