#pragma once

// CORVA_WIDE_COPIES before a function's definition builds it twice, for the
// processor's 256-bit vector instructions and for the baseline, and picks one
// when the program loads. For functions that move many bytes field by field
// (a frame's deep copy): the wide build moves 32 bytes per instruction where
// the baseline moves 16. Plain copies only, so both builds give the same
// results. Empty where the loader cannot pick (other processors and systems)
// and in the sanitizer builds, whose run-time starts after the loader picks.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define CORVA_WIDE_COPIES_SANITIZED 1
#endif
#endif

#if defined(__x86_64__) && defined(__linux__) && defined(__clang__) && !defined(CORVA_WIDE_COPIES_SANITIZED)
#define CORVA_WIDE_COPIES __attribute__((target_clones("avx2", "default")))
#else
#define CORVA_WIDE_COPIES
#endif
