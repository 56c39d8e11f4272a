/*
 * Routes the global operator new and delete through malloc and free, and while a probe is armed
 * keeps the largest requested size in one process-wide atomic, which each new probe sets back to
 * zero.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> armed{false};
std::atomic<std::size_t> largest{0};

[[maybe_unused]] void* Allocate(std::size_t size) {
    if (armed.load(std::memory_order_relaxed)) {
        std::size_t seen = largest.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so a request for 100 gives up once another thread has
        // stored 300.
        while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    // malloc(0) may return null, which would be taken for exhaustion here, so zero asks for one
    // byte.
    if (void* pointer = std::malloc(size != 0 ? size : 1)) return pointer;
    throw std::bad_alloc();
}

}  // namespace

#ifndef CORVA_NO_ALLOCATION_PROBE
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { std::free(pointer); }
void operator delete[](void* pointer) noexcept { std::free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { std::free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { std::free(pointer); }
#endif

namespace CorvaTest {

LargestAllocationProbe::LargestAllocationProbe() {
    largest.store(0);
    armed.store(true);
}

LargestAllocationProbe::~LargestAllocationProbe() { armed.store(false); }

std::size_t LargestAllocationProbe::LargestBytes() const noexcept { return largest.load(); }

}  // namespace CorvaTest
