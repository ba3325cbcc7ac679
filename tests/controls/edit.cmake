# Tests of the numeric edit field, driven through the input path.
vardex_add_test(edit_field_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/CEditExtTest.cpp LIBS vardex_controls
  LABELS controls)
