#pragma once

#include <cstddef>
#include <memory>

namespace Platform {

// An allocator of single objects that keeps a few of the blocks it freed, per
// thread and per object type, for the next allocations of that type: a record
// made and dropped every frame (the shared state of make_shared, through
// std::allocate_shared) then reuses the same memory instead of going to the
// heap each time, which after a while also keeps the heap from splitting up.
// Arrays (n != 1) and blocks beyond the spare count go to std::allocator.
//
// A block freed on another thread becomes that thread's spare; each thread's
// spares are returned to the heap when the thread ends. Stateless: any two
// instances are equal.
template <class T, std::size_t SpareCount = 4>
class SpareBlockAllocator {
public:
    using value_type = T;

    SpareBlockAllocator() noexcept = default;
    template <class U>
    SpareBlockAllocator(const SpareBlockAllocator<U, SpareCount>&) noexcept {}
    template <class U>
    struct rebind {
        using other = SpareBlockAllocator<U, SpareCount>;
    };

    [[nodiscard]] T* allocate(std::size_t n) {
        if (n == 1) {
            Spares& spares = ThreadSpares();
            if (spares.count > 0) return spares.blocks[--spares.count];
        }
        return std::allocator<T>().allocate(n);
    }

    void deallocate(T* block, std::size_t n) noexcept {
        if (n == 1) {
            Spares& spares = ThreadSpares();
            if (!spares.closed && spares.count < SpareCount) {
                if (spares.count == 0) ReleaseAtThreadEnd();
                spares.blocks[spares.count++] = block;
                return;
            }
        }
        std::allocator<T>().deallocate(block, n);
    }

    template <class U>
    friend bool operator==(const SpareBlockAllocator&, const SpareBlockAllocator<U, SpareCount>&) noexcept {
        return true;
    }

private:
    // Raw storage for one T each; no object lives in a spare. Trivially
    // destructible, so a block freed by another thread-end destructor after
    // the spares were released still finds them (closed).
    struct Spares {
        T* blocks[SpareCount];
        std::size_t count;
        bool closed;
    };

    static Spares& ThreadSpares() noexcept {
        thread_local Spares spares{};
        return spares;
    }

    // Returns the thread's spares to the heap when the thread ends.
    static void ReleaseAtThreadEnd() noexcept {
        struct Releaser {
            ~Releaser() {
                Spares& spares = ThreadSpares();
                while (spares.count > 0) std::allocator<T>().deallocate(spares.blocks[--spares.count], 1);
                spares.closed = true;
            }
        };
        thread_local Releaser releaser;
        (void)releaser;
    }
};

}  // namespace Platform
