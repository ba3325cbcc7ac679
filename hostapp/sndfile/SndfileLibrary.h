// SndfileLibrary: the functions of libsndfile that vardex-host uses, loaded the first time an
// audio file is read or written (hostapp/core/LoadedLibrary).
#pragma once

#include <sndfile.h>

struct SndfileLibrary {
    decltype(&sf_open) open = nullptr;
    decltype(&sf_open_fd) open_fd = nullptr;
    decltype(&sf_open_virtual) open_virtual = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_command) command = nullptr;
    decltype(&sf_error) error = nullptr;
    decltype(&sf_strerror) strerror = nullptr;
    decltype(&sf_error_number) error_number = nullptr;
    decltype(&sf_readf_double) readf_double = nullptr;
    decltype(&sf_readf_int) readf_int = nullptr;
    decltype(&sf_writef_double) writef_double = nullptr;
    decltype(&sf_writef_int) writef_int = nullptr;
    decltype(&sf_write_float) write_float = nullptr;
    decltype(&sf_set_string) set_string = nullptr;
};

// The library's functions, loaded once for the process (any thread). Throws
// LoadedLibrary::Unavailable when the library or one of its functions cannot be found; a failed
// load is tried again at the next call.
const SndfileLibrary& Sndfile();
