# Tests of the graphics service.
vardex_add_test(gfx-painter
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PainterTest.cpp
  LIBS vardex_gfx LABELS platform)
vardex_add_test(gfx-text-pixels
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextPixelsTest.cpp
  LIBS vardex_gfx LABELS platform)
