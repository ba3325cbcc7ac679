target_sources(vardex_gfx PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Png.cpp)
