// VARDEX_VECTOR_CLONES: compile a hot loop twice, for AVX2 and for the baseline instruction
// set, and pick the version once at load time by what the processor supports. VARDEX_NO_ALIAS:
// tell the vectoriser that a loop's iterations touch disjoint data.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__SANITIZE_THREAD__)
#define VARDEX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VARDEX_VECTOR_CLONES
#endif

#if defined(__clang__)
#define VARDEX_NO_ALIAS _Pragma("clang loop vectorize(assume_safety)")
#elif defined(__GNUC__)
#define VARDEX_NO_ALIAS _Pragma("GCC ivdep")
#else
#define VARDEX_NO_ALIAS
#endif
