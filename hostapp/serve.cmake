# vardex-host serve: the HTTP server, its API and the page built into the program.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(nlohmann_json 3 REQUIRED)

set(VARDEX_WEB_FILES index.html app.js style.css)
set(VARDEX_WEB_SOURCES ${VARDEX_WEB_FILES})
list(TRANSFORM VARDEX_WEB_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/web/)
set(VARDEX_WEB_ASSETS ${CMAKE_CURRENT_BINARY_DIR}/WebAssets.generated.cpp)
add_custom_command(
  OUTPUT ${VARDEX_WEB_ASSETS}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${VARDEX_WEB_ASSETS} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/web
          "-DFILES=${VARDEX_WEB_FILES}" -P ${CMAKE_CURRENT_SOURCE_DIR}/EmbedWebAssets.cmake
  DEPENDS ${VARDEX_WEB_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/EmbedWebAssets.cmake
  COMMENT "Building the web page into vardex-host"
  VERBATIM)

target_sources(vardex-host PRIVATE
  ServeCommand.cpp ServeSession.cpp WebApi.cpp WebServer.cpp ${VARDEX_WEB_ASSETS})
target_link_libraries(vardex-host PRIVATE PkgConfig::HTTPLIB nlohmann_json::nlohmann_json)
