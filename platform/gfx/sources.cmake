# Sources of the graphics service (vardex_gfx): surfaces and drawing (PNG: png.cmake).
target_sources(vardex_gfx PRIVATE
  FontFaces.cpp
  Painter.cpp
  TextPixels.cpp
  Surface.cpp
)
# Sanitizer builds: every program that links the service takes its leak suppressions along.
if(VARDEX_SANITIZE)
  target_sources(vardex_gfx PRIVATE LeakSuppressions.cpp)
  target_link_options(vardex_gfx INTERFACE "LINKER:--undefined=__lsan_default_suppressions")
endif()
# The file fontconfig resolves "Arial" to, found once here so that drawing text needs no font
# configuration at run time (FontFaces.cpp; an empty name leaves the family to fontconfig).
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(vardex_gfx PUBLIC PkgConfig::FREETYPE)
find_program(VARDEX_FC_MATCH fc-match)
set(vardex_arial_file "")
if(VARDEX_FC_MATCH)
  execute_process(COMMAND ${VARDEX_FC_MATCH} -f "%{file}" Arial OUTPUT_VARIABLE vardex_arial_file ERROR_QUIET)
endif()
if(NOT vardex_arial_file OR NOT EXISTS "${vardex_arial_file}")
  message(WARNING "fontconfig finds no file for Arial: text is resolved through fontconfig at run time")
  set(vardex_arial_file "")
endif()
set_source_files_properties(FontFaces.cpp PROPERTIES COMPILE_DEFINITIONS VARDEX_ARIAL_FILE="${vardex_arial_file}")
