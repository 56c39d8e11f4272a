/*
 * Keeps a per-thread allocation count that runs only while an AllocationScope is alive on that
 * thread. Either the sanitizer hook or the replaced operator new reports each allocation to
 * CountOne. The counter is never reset: a scope remembers its value at the start and Count returns
 * the difference, so scopes can be nested.
 */
#include "AllocationCounter.h"

#include <cstdio>
#include <cstdlib>
#include <new>

// Sanitizer builds bring their own operator new and delete (ThreadSanitizer's
// run time refuses a replacement at link time), so there the count comes from
// the sanitizer allocator's hook, which sees every allocation, new and malloc
// alike. Other builds replace the global operator new to count.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CORVA_ALLOCATIONS_FROM_SANITIZER_HOOK 1
#endif
#endif

#ifdef CORVA_ALLOCATIONS_FROM_SANITIZER_HOOK
#include <sanitizer/allocator_interface.h>
#endif

namespace {
// Both are constant-initialised, so operator new can use them even before main.
thread_local std::size_t allocations = 0;
// A depth rather than a flag, so that the end of an inner scope leaves the outer one counting.
thread_local int scopes = 0;

// Runs inside the allocator, so it must not allocate itself.
void CountOne() {
    if (scopes > 0) ++allocations;
}

#ifdef CORVA_ALLOCATIONS_FROM_SANITIZER_HOOK

void OnMalloc(const volatile void*, std::size_t) { CountOne(); }
void OnFree(const volatile void*) {}

// Installed before main, while the process has one thread.
const bool hooked = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;

#else

void* Allocate(std::size_t size) {
    CountOne();
    // malloc(0) may return null, which would be mistaken for running out of memory.
    if (size == 0) size = 1;
    void* memory = std::malloc(size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    CountOne();
    const std::size_t align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at 16 become
    // 32.
    const std::size_t rounded = (size + align - 1) / align * align;
    void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

#endif
}  // namespace

#ifndef CORVA_ALLOCATIONS_FROM_SANITIZER_HOOK
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
// Memory from malloc and from aligned_alloc is both released by free, so every form of delete can
// be the same.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
#endif

namespace CorvaTest {

AllocationScope::AllocationScope() noexcept : start_(allocations) {
#ifdef CORVA_ALLOCATIONS_FROM_SANITIZER_HOOK
    // Without the hook Count would stay 0, and a test expecting no allocations would pass for the
    // wrong reason.
    if (!hooked) {
        std::fputs("AllocationScope: the sanitizer refused the allocation hook; nothing would be counted\n",
                   stderr);
        std::abort();
    }
#endif
    ++scopes;
}

AllocationScope::~AllocationScope() { --scopes; }

// Call it on the thread that made the scope, because the counter is that thread's own.
std::size_t AllocationScope::Count() const noexcept { return allocations - start_; }

}  // namespace CorvaTest
