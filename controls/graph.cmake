# The magnitude spectrum, its transform and the plot geometry (pure numerics, in
# vardex_spectrum so they build and test without the toolkit), and the response graph.
add_library(vardex_spectrum STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ArrayDigest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlockedFft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstPassAvx2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlotGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlotLabels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Radix4PassAvx2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RealFft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RealUnpackAvx2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spectrum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplitFft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransformWorkArrays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TwiddleTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VectorClones.cpp)
# sqrt needs no errno here (its arguments are sums of squares), which lets the magnitude
# passes vectorise; no other result changes. No fused multiply-adds, so that the AVX2 and
# the baseline versions of the loops give the same bits.
target_compile_options(vardex_spectrum PRIVATE -fno-math-errno -ffp-contract=off)
target_link_libraries(vardex_spectrum PUBLIC vardex_memory)
# In an undefined-behaviour build, also trap out-of-range float to integer conversions, which
# the plot geometry is written never to perform.
if(VARDEX_SANITIZE MATCHES "undefined")
  target_compile_options(vardex_spectrum PRIVATE -fsanitize=float-cast-overflow)
endif()

# The graph's picture, rendered with the graphics service (no window needed).
add_library(vardex_graph_picture STATIC ${CMAKE_CURRENT_LIST_DIR}/GraphPicture.cpp)
target_link_libraries(vardex_graph_picture PUBLIC vardex_spectrum vardex_gfx)

target_sources(vardex_controls PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Graph.cpp)
target_link_libraries(vardex_controls PUBLIC vardex_spectrum vardex_graph_picture)
