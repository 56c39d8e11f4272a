/*
 * Keeps one process-wide pointer through which the stat records reach their display data and
 * tuning value; reading before an Install, or after Install(nullptr), throws instead of
 * dereferencing null.
 */
#include "simulation/stats/IStatsEnvironment.h"

#include "platform/util/Exceptions.h"

namespace Orvex::Corvalis::CorvaStats {

namespace {
const IStatsEnvironment* installed = nullptr;
}  // namespace

void IStatsEnvironment::Install(const IStatsEnvironment* environment) noexcept { installed = environment; }

const IStatsEnvironment& IStatsEnvironment::Current() {
    if (installed == nullptr) throw Platform::InvalidOperationException("No stats environment is installed.");
    return *installed;
}

}  // namespace Orvex::Corvalis::CorvaStats
