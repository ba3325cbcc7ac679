# The property dialog's sources, compiled into the plug-in.
target_sources(vardex_plugin PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PropDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropDialogHandlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropDialogTemplate.cpp)
