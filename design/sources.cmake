# The numeric design core: free functions on spans.
target_sources(vardex_design PRIVATE
  Attenuation.cpp
  Bessel.cpp
  Coefficients.cpp
  IdealResponse.cpp
  KaiserEstimate.cpp
  KaiserWindow.cpp)
# The designs must not depend on the compiler's choice to fuse a multiply and an add: the
# mirrored window and responses are bit for bit those of the plain loops.
target_compile_options(vardex_design PRIVATE -ffp-contract=off)
# In an undefined-behaviour build, also trap float division by zero and out-of-range float
# to integer conversions, which the design core is written never to perform.
if(VARDEX_SANITIZE MATCHES "undefined")
  target_compile_options(vardex_design PRIVATE -fsanitize=float-divide-by-zero,float-cast-overflow)
endif()
