// VARDEX_VECTOR_CLONES: compile a hot loop twice, for AVX2 and for the baseline instruction
// set, and pick the version once at load time by what the processor supports.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__SANITIZE_THREAD__)
#define VARDEX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VARDEX_VECTOR_CLONES
#endif
