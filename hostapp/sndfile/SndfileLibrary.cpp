// SndfileLibrary: the library whose soname the build found, and its functions by name.
#include "hostapp/sndfile/SndfileLibrary.h"

#include "hostapp/core/LoadedLibrary.h"

namespace {

// Builds the table of libsndfile entry points that Sndfile() hands out by reference. The table is
// filled as a local, so a Resolve that throws part way leaves no half-filled table for a caller to
// see.
SndfileLibrary Load() {
    const LoadedLibrary library(VARDEX_SNDFILE_SONAME);
    SndfileLibrary sf;
    library.Resolve("sf_open", sf.open);
    library.Resolve("sf_open_fd", sf.open_fd);
    library.Resolve("sf_open_virtual", sf.open_virtual);
    library.Resolve("sf_close", sf.close);
    library.Resolve("sf_command", sf.command);
    library.Resolve("sf_error", sf.error);
    library.Resolve("sf_strerror", sf.strerror);
    library.Resolve("sf_error_number", sf.error_number);
    library.Resolve("sf_readf_double", sf.readf_double);
    library.Resolve("sf_readf_int", sf.readf_int);
    library.Resolve("sf_writef_double", sf.writef_double);
    library.Resolve("sf_writef_int", sf.writef_int);
    library.Resolve("sf_write_float", sf.write_float);
    library.Resolve("sf_set_string", sf.set_string);
    return sf;
}

}  // namespace

const SndfileLibrary& Sndfile() {
    // Concurrent first callers wait here for one Load(). If it throws, the static stays
    // uninitialised, which is what makes the next call load again.
    static const SndfileLibrary sf = Load();
    return sf;
}
