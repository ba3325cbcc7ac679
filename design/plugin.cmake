target_sources(vardex_plugin PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/PlugInDesign.cpp)
