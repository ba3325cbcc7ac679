# Sources of the graphics service (vardex_gfx): surfaces and drawing (PNG: png.cmake).
target_sources(vardex_gfx PRIVATE
  Painter.cpp
  Surface.cpp
)
# Sanitizer builds: every program that links the service takes its leak suppressions along.
if(VARDEX_SANITIZE)
  target_sources(vardex_gfx PRIVATE LeakSuppressions.cpp)
  target_link_options(vardex_gfx INTERFACE "LINKER:--undefined=__lsan_default_suppressions")
endif()
