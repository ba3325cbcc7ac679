# The numeric design core: free functions on spans.
target_sources(vardex_design PRIVATE
  Attenuation.cpp
  Bessel.cpp
  Coefficients.cpp
  DesignPlan.cpp
  IdealResponse.cpp
  KaiserEstimate.cpp
  KaiserWindow.cpp)
# The designs must not depend on the compiler's choice to fuse a multiply and an add: the
# mirrored window and responses are bit for bit those of the plain loops.
target_compile_options(vardex_design PRIVATE -ffp-contract=off)
# On x86 the I0 series also has an AVX kernel, chosen at run time when the processor has AVX;
# only its own file is compiled with -mavx.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
  target_sources(vardex_design PRIVATE BesselAvx.cpp)
  set_source_files_properties(BesselAvx.cpp PROPERTIES COMPILE_OPTIONS -mavx)
  target_compile_definitions(vardex_design PRIVATE VARDEX_BESSEL_AVX)
endif()
# In an undefined-behaviour build, also trap float division by zero and out-of-range float
# to integer conversions, which the design core is written never to perform.
if(VARDEX_SANITIZE MATCHES "undefined")
  target_compile_options(vardex_design PRIVATE -fsanitize=float-divide-by-zero,float-cast-overflow)
endif()
