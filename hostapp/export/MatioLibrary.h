// MatioLibrary: the MAT-file library, loaded when the first MAT export is made rather than at
// every start of vardex-host (with its own dependencies it is most of the program's start-up).
#pragma once

#include <matio.h>

struct MatioLibrary {
    decltype(&Mat_CreateVer) CreateVer = nullptr;
    decltype(&Mat_VarCreate) VarCreate = nullptr;
    decltype(&Mat_VarCreateStruct) VarCreateStruct = nullptr;
    decltype(&Mat_VarSetStructFieldByIndex) VarSetStructFieldByIndex = nullptr;
    decltype(&Mat_VarWrite) VarWrite = nullptr;
    decltype(&Mat_VarFree) VarFree = nullptr;
    decltype(&Mat_Close) Close = nullptr;
};

// The library's functions, loaded once for the process (any thread); throws ExportError when the
// library or one of its functions cannot be found.
const MatioLibrary& Matio();
