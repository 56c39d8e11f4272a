/*
 * Holds the one process-wide pointer to the gameplay configuration, which Install overwrites and
 * Current reads back, with neither ownership nor locking.
 */
#include "simulation/tuning/IGameplayConfiguration.h"

namespace Orvex::Corvalis::Debug {

namespace {
const IGameplayConfiguration* installed = nullptr;
}  // namespace

void IGameplayConfiguration::Install(const IGameplayConfiguration* configuration) noexcept {
    installed = configuration;
}

const IGameplayConfiguration* IGameplayConfiguration::Current() noexcept { return installed; }

}  // namespace Orvex::Corvalis::Debug
