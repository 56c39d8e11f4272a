#include "simulation/state/IMatchConstantsSource.h"

#include "platform/util/Exceptions.h"

namespace Corvalis::Simulation {

namespace {
const IMatchConstantsSource* installed = nullptr;
}  // namespace

void IMatchConstantsSource::Install(const IMatchConstantsSource* source) noexcept { installed = source; }

const IMatchConstantsSource& IMatchConstantsSource::Current() {
    if (installed == nullptr)
        throw Platform::InvalidOperationException("No match constants source is installed.");
    return *installed;
}

}  // namespace Corvalis::Simulation
