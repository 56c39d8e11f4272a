#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/Object.h"

namespace Orvex::Corvalis::CorvaStats {

enum class StatKind : std::int32_t { Force, Skill, Speed, Jump, Stamina };

// A row of the character stat display values table (keyed by stat level).
struct CharacterStatsDisplayValue {
    std::int32_t statLevel = 0;
    float force = 0;
    std::int32_t jump = 0;
    float skill = 0;
    std::int32_t speed = 0;
    std::int32_t stamina = 0;
};

// A row of the equipment visual stat values table (keyed by stat level).
struct EquipmentVisualStatsValue {
    std::int32_t statLevel = 0;
    std::int32_t force = 0;
    std::int32_t jump = 0;
    std::int32_t skill = 0;
    std::int32_t speed = 0;
    std::int32_t stamina = 0;
};

// What the stat records read from outside the simulation: the display data of
// the character-stats items, the last rows of the two display-value
// configuration tables, and the movement tuning value that turns a move speed
// into a backwards speed. The characters subsystem, the configuration tables
// and the tuning parameters provide it; tests install a fake.
//
// Called on the main thread whenever a record's display accessor or
// BackwardsMoveSpeed is read; every call reads the current data.
class IStatsEnvironment {
public:
    virtual ~IStatsEnvironment() = default;

    [[nodiscard]] virtual std::string DisplayNameKey(StatKind kind) const = 0;
    [[nodiscard]] virtual Platform::Handle<Platform::Asset> Icon(StatKind kind) const = 0;
    // The last row in load order; nothing when the table has no rows.
    [[nodiscard]] virtual std::optional<CharacterStatsDisplayValue> LastCharacterStatsDisplayValue()
        const = 0;
    [[nodiscard]] virtual std::optional<EquipmentVisualStatsValue> LastEquipmentVisualStatsValue() const = 0;
    [[nodiscard]] virtual float BackwardsMoveSpeedModifier() const = 0;

    // The environment the records read. Borrowed: it must stay alive until it
    // is replaced or removed with Install(nullptr).
    static void Install(const IStatsEnvironment* environment) noexcept;
    // Throws Platform::InvalidOperationException "No stats environment is
    // installed." when none is.
    [[nodiscard]] static const IStatsEnvironment& Current();
};

}  // namespace Orvex::Corvalis::CorvaStats
