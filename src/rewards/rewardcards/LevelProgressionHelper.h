#pragma once

#include <cstdint>
#include <memory>

#include "platform/util/EventSource.h"

namespace Corvalis::Configuration {
class LevelProgression;
class LevelProgressionEntity;
}  // namespace Corvalis::Configuration

namespace Orvex::Corvalis::RewardCard {

// Finds the progression row of a level for the level cards, the level-up
// window and the profile. Bound in the dependency-injection container as a
// single instance created when the container is built. The table is read
// through the configuration service the first time it is needed after
// creation or after a configuration load (ConfigurationLoadedEvent on the
// global bus drops it), and kept. Main thread.
class LevelProgressionHelper {
public:
    LevelProgressionHelper();
    LevelProgressionHelper(const LevelProgressionHelper&) = delete;
    LevelProgressionHelper& operator=(const LevelProgressionHelper&) = delete;

    // The row of GetLevel(level); KeyNotFoundException when the table has
    // no row of that level.
    [[nodiscard]] std::shared_ptr<::Corvalis::Configuration::LevelProgressionEntity> GetProgressionByLevel(
        std::int32_t level);
    // The smaller of `level` and the `level` of the table's last row (in the
    // table's own order). Platform::InvalidOperationException
    // ("The LevelProgression table has no rows.") for an empty table; the
    // configuration service's failure when the table cannot be read.
    [[nodiscard]] std::int32_t GetLevel(std::int32_t level);

private:
    [[nodiscard]] const ::Corvalis::Configuration::LevelProgression& Table();

    std::shared_ptr<::Corvalis::Configuration::LevelProgression> cachedLevelProgression;
    Platform::Subscription configurationLoaded;
};

}  // namespace Orvex::Corvalis::RewardCard
