# libFuzzer target over the numeric edit field: a clang build tree with -DVARDEX_FUZZ=ON (tests/dialog
# instruments the field's code for coverage).
if(VARDEX_FUZZ)
  add_executable(numeric-field-fuzzer ${CMAKE_CURRENT_LIST_DIR}/fuzz/NumericFieldFuzzer.cpp)
  target_compile_options(numeric-field-fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(numeric-field-fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(numeric-field-fuzzer PRIVATE vardex_controls)
endif()
