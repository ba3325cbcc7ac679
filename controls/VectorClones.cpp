// UseAvx2Loops: the processor's support, and VARDEX_KERNEL, read once.
#include "controls/VectorClones.h"

#include <cstdlib>
#include <cstring>

namespace vardex::controls {
namespace {

bool ProcessorHasAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

bool PortableRequested() {
  const char* setting = std::getenv("VARDEX_KERNEL");
  // The match is exact and case-sensitive: unset, empty or "Portable" all leave the choice to the
  // processor.
  return setting != nullptr && std::strcmp(setting, "portable") == 0;
}

}  // namespace

bool UseAvx2Loops() {
  // Initialised once, even with concurrent first callers, so changing the variable after the first
  // call has no effect.
  static const bool chosen = ProcessorHasAvx2() && !PortableRequested();
  return chosen;
}

}  // namespace vardex::controls
