/*
 * Limits a level to that of the table's last row and looks up the row for the result, using a
 * table that is read on demand and cached until the next configuration load.
 */
#include "rewards/rewardcards/LevelProgressionHelper.h"

#include <algorithm>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/util/Exceptions.h"
#include "tables/GameTables.h"

namespace Orvex::Corvalis::RewardCard {

namespace Tables = ::Corvalis::Configuration;

LevelProgressionHelper::LevelProgressionHelper()
    : configurationLoaded(
          Core::GlobalEventDispatcher::Subscribe<Events::Configuration::ConfigurationLoadedEvent>(
              [this](const Events::Configuration::ConfigurationLoadedEvent&) {
                  cachedLevelProgression.reset();
              })) {}

// The reference points into the cached table, so it must not be kept across a configuration load.
const Tables::LevelProgression& LevelProgressionHelper::Table() {
    if (cachedLevelProgression == nullptr)
        cachedLevelProgression = Tables::ReadTable<Tables::LevelProgression>();
    return *cachedLevelProgression;
}

std::int32_t LevelProgressionHelper::GetLevel(std::int32_t level) {
    const Tables::LevelProgression& table = Table();
    if (table.Count() == 0)
        throw Platform::InvalidOperationException("The LevelProgression table has no rows.");
    // Only the upper end is limited: with a last row of level 50, 60 becomes 50, while 12 stays
    // 12.
    return std::min(level, table.Entries().back().Row->Level());
}

std::shared_ptr<Tables::LevelProgressionEntity> LevelProgressionHelper::GetProgressionByLevel(
    std::int32_t level) {
    const std::int32_t clamped = GetLevel(level);
    return Table().At(clamped);
}

}  // namespace Orvex::Corvalis::RewardCard
