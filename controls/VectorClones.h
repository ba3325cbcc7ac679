// The spectrum's hot loops in two builds, for AVX2 and for the baseline instruction set, and the
// choice between them, made once per process: AVX2 when the processor has it, unless the
// environment variable VARDEX_KERNEL says "portable" (so that tests run the baseline loops, which
// processors without AVX2 run, on any machine). Both builds make the same operations in the same
// order, without fused multiply-adds, so they give the same bits.
//
// VARDEX_VECTOR_PAIR(name, params, args) defines nameForAvx2 and nameForBaseline around an inline
// nameBody, and name, which calls the chosen one. VARDEX_NO_ALIAS tells the vectoriser that a
// loop's iterations touch disjoint data.
//
// VARDEX_NO_IPA keeps a function out of GCC's interprocedural analysis. GCC 12 at -O1 and -O2
// (the analyses of what a function reads and writes, and whether it has side effects, together)
// concluded that a call of a function whose loop runs i from n/2 + 1 and writes a[i] = a[n - i]
// had no effect, and dropped the call. VARDEX_AVX2_TARGET builds a function for AVX2 and carries
// VARDEX_NO_IPA: its dispatcher can never inline it anyway.
#pragma once

namespace vardex::controls {

// True when the AVX2 builds of the loops (and the hand-written AVX2 first pass) are to run.
bool UseAvx2Loops();

}  // namespace vardex::controls

#if defined(__GNUC__) && !defined(__clang__)
#define VARDEX_NO_IPA __attribute__((noipa))
#else
#define VARDEX_NO_IPA
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VARDEX_AVX2_TARGET __attribute__((target("avx2"))) VARDEX_NO_IPA
#define VARDEX_VECTOR_PAIR(name, params, args)                        \
  VARDEX_AVX2_TARGET void name##ForAvx2 params { name##Body args; }      \
  void name##ForBaseline params { name##Body args; }                     \
  void name params {                                                  \
    if (UseAvx2Loops()) {                                             \
      name##ForAvx2 args;                                                \
    } else {                                                          \
      name##ForBaseline args;                                            \
    }                                                                 \
  }
#else
#define VARDEX_VECTOR_PAIR(name, params, args) \
  void name params { name##Body args; }
#endif

// The bodies are inlined into both builds, so that each is compiled for its instruction set.
#define VARDEX_LOOP_BODY [[gnu::always_inline]] inline

#if defined(__clang__)
#define VARDEX_NO_ALIAS _Pragma("clang loop vectorize(assume_safety)")
#elif defined(__GNUC__)
#define VARDEX_NO_ALIAS _Pragma("GCC ivdep")
#else
#define VARDEX_NO_ALIAS
#endif
