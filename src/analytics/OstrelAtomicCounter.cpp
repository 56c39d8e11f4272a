/*
 * Makes ids with one atomic add, so concurrent callers get different numbers; relaxed order is
 * enough because no other data depends on it.
 */
#include "analytics/OstrelAtomicCounter.h"

#include <atomic>
#include <cstdint>
#include <limits>

namespace Orvex::Ostrel {

namespace {

std::atomic<std::int64_t> counter{std::numeric_limits<std::int64_t>::min()};

}  // namespace

std::string OstrelAtomicCounter::GetAtomicId() {
    return std::to_string(counter.fetch_add(1, std::memory_order_relaxed) + 1);
}

}  // namespace Orvex::Ostrel
