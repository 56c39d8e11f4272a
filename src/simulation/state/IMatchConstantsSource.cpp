/*
 * Keeps the pointer to the installed source and a counter with which readers can tell that values
 * they converted earlier may be out of date.
 */
#include "simulation/state/IMatchConstantsSource.h"

#include "platform/util/Exceptions.h"

namespace Corvalis::Simulation {

namespace {
const IMatchConstantsSource* installed = nullptr;
std::uint64_t generation = 0;
}  // namespace

void IMatchConstantsSource::Install(const IMatchConstantsSource* source) noexcept {
    installed = source;
    // Counts even when the same source is installed again or nullptr removes it.
    ++generation;
}

void IMatchConstantsSource::NotifyChanged() noexcept { ++generation; }

std::uint64_t IMatchConstantsSource::Generation() noexcept { return generation; }

const IMatchConstantsSource& IMatchConstantsSource::Current() {
    if (installed == nullptr)
        throw Platform::InvalidOperationException("No match constants source is installed.");
    return *installed;
}

}  // namespace Corvalis::Simulation
