# The numeric edit field, CEditExt.
target_sources(vardex_controls PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CEditExt.cpp)
