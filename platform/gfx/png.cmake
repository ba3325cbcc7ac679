# PNG: written through libpng at its fastest settings, read through Cairo.
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
find_package(ZLIB REQUIRED)
target_sources(vardex_gfx PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Png.cpp)
target_link_libraries(vardex_gfx PUBLIC PkgConfig::LIBPNG ZLIB::ZLIB)
