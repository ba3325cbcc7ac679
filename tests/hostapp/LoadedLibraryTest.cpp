// LoadedLibrary: a library opened by soname and its functions by name, and the one-line reasons
// when either cannot be had.
#include <gtest/gtest.h>

#include "hostapp/core/LoadedLibrary.h"

namespace {

// Opens a real shared library by soname and calls a function taken from it, then asks for a soname
// and a function name that do not exist. Both failures have to arrive as
// LoadedLibrary::Unavailable, with a message that names what was missing.
TEST(LoadedLibrary, GivesTheFunctionsOfTheLibrary) {
    const LoadedLibrary libm("libm.so.6");
    double (*cosine)(double) = nullptr;
    libm.Resolve("cos", cosine);
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
}

TEST(LoadedLibrary, SaysWhatCannotBeLoaded) {
    try {
        const LoadedLibrary missing("libvardex-no-such-library.so.7");
        FAIL() << "a library that is not there was opened";
    } catch (const LoadedLibrary::Unavailable& e) {
        EXPECT_NE(e.message.find("libvardex-no-such-library.so.7"), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find('\n'), std::string::npos) << e.message;
    }
    const LoadedLibrary libm("libm.so.6");
    void (*none)() = nullptr;
    try {
        // The throw must come before the caller's pointer is given a value: it starts null and is
        // checked again after the catch.
        libm.Resolve("vardex_no_such_function", none);
        FAIL() << "a function that is not there was found";
    } catch (const LoadedLibrary::Unavailable& e) {
        EXPECT_EQ(e.message, "libm.so.6 has no vardex_no_such_function");
    }
    EXPECT_EQ(none, nullptr);
}

}  // namespace
