# Tests of the magnitude spectrum, its transforms, the plot geometry and the response graph.
vardex_add_test(controls-fft
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FftTest.cpp
  LIBS vardex_spectrum LABELS "controls;concurrency")
vardex_add_test(controls-spectrum
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpectrumTest.cpp
  LIBS vardex_spectrum LABELS controls)
vardex_add_test(controls-vector-clones
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/VectorClonesTest.cpp
  LIBS vardex_spectrum LABELS controls)
vardex_add_test(controls-array-digest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ArrayDigestTest.cpp
  LIBS vardex_spectrum LABELS controls)
# The graphics service's tests, unless the platform tests already took them in.
if(NOT TARGET gfx-painter)
  include(${CMAKE_CURRENT_LIST_DIR}/../platform/gfx/gfx.cmake)
endif()
vardex_add_test(controls-plot-geometry
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlotGeometryTest.cpp
  LIBS vardex_spectrum LABELS controls)
vardex_add_test(controls-graph-picture
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GraphPictureTest.cpp
  LIBS vardex_graph_picture LABELS controls)
# Graph and the FFT are also run under ThreadSanitizer: SetResponse from another thread than the
# window's, and the shared cache of twiddle tables.
vardex_add_test(controls-graph
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GraphTest.cpp
  LIBS vardex_controls LABELS "controls;concurrency")
# The spectrum against NumPy's rfft for filters that SciPy designs.
add_executable(spectrum-print ${CMAKE_CURRENT_LIST_DIR}/SpectrumPrint.cpp)
target_link_libraries(spectrum-print PRIVATE vardex_spectrum)
add_test(NAME controls-spectrum-numpy
  COMMAND ${VARDEX_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/spectrum_vs_numpy.py $<TARGET_FILE:spectrum-print>)
set_tests_properties(controls-spectrum-numpy PROPERTIES LABELS controls)
# The AVX2 and the baseline builds of the spectrum's loops give the same bits, and the tests and
# the NumPy oracle pass on the baseline ones too (the loops processors without AVX2 run).
add_test(NAME controls-spectrum-paths
  COMMAND ${VARDEX_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/spectrum_paths_agree.py $<TARGET_FILE:spectrum-print>)
set_tests_properties(controls-spectrum-paths PROPERTIES LABELS controls)
add_test(NAME controls-spectrum-numpy.portable
  COMMAND ${VARDEX_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/spectrum_vs_numpy.py $<TARGET_FILE:spectrum-print>)
set_tests_properties(controls-spectrum-numpy.portable PROPERTIES ENVIRONMENT VARDEX_KERNEL=portable LABELS kernel)
vardex_add_portable_kernel_tests(controls-fft)
vardex_add_portable_kernel_tests(controls-vector-clones)
vardex_add_portable_kernel_tests(controls-spectrum)
vardex_add_portable_kernel_tests(controls-graph-picture)
