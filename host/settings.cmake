# The settings record: SaveSettings and LoadSettings.
target_sources(vardex_plugin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp)
