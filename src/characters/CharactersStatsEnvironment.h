#pragma once

#include <functional>

#include "characters/CollectionTypes.h"
#include "simulation/stats/IStatsEnvironment.h"

namespace Corvalis::Characters {

// What the stat records read, over the collection's data: the stat items of
// the stats collection, the last rows of the two display-value tables and
// the tuning value the caller supplies. The application installs it with
// IStatsEnvironment::Install. Main thread.
class CharactersStatsEnvironment final : public CorvaStats::IStatsEnvironment {
public:
    // `backwardsMoveSpeedModifier` reads the movement tuning value now.
    explicit CharactersStatsEnvironment(std::function<float()> backwardsMoveSpeedModifier);

    // The stat item's display name key; "" when the item is missing.
    [[nodiscard]] std::string DisplayNameKey(CorvaStats::StatKind kind) const override;
    // The stat item, which carries the icon; null when it is missing.
    [[nodiscard]] Platform::Handle<Platform::Asset> Icon(CorvaStats::StatKind kind) const override;
    [[nodiscard]] std::optional<CorvaStats::CharacterStatsDisplayValue> LastCharacterStatsDisplayValue()
        const override;
    [[nodiscard]] std::optional<CorvaStats::EquipmentVisualStatsValue> LastEquipmentVisualStatsValue()
        const override;
    [[nodiscard]] float BackwardsMoveSpeedModifier() const override;

private:
    std::function<float()> backwardsMoveSpeedModifier;
};

}  // namespace Corvalis::Characters
