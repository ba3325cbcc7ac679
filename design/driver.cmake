# The design driver and the publication of a design (PlugIn members), and the impulse-response file writer.
target_sources(vardex_plugin PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/DesignDriver.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PublishResponse.cpp)
target_sources(vardex_design PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ImpulseResponseFile.cpp)
target_link_libraries(vardex_design PUBLIC vardex_file)
