#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Orvex::Corvalis::Debug {

// What the simulation reads of the game's configuration tables: the
// GameplaySettings rows (a float value per text id), which give the tuning
// parameters their configured values, and the GameplayPhysics row that sets
// the net-top dampening. The configuration service provides it once the
// tables are loaded; tests install a fake.
//
// Main thread. A missing row (or a table that is not available) is nothing;
// failures of the configuration service itself (no loader, a read during a
// load) go to the caller.
class IGameplayConfiguration {
public:
    virtual ~IGameplayConfiguration() = default;

    // `value` of the GameplaySettings row with this id.
    [[nodiscard]] virtual std::optional<float> FindGameplaySetting(std::string_view id) const = 0;
    // `dampeningEffect` of the GameplayPhysics row with this id.
    [[nodiscard]] virtual std::optional<float> FindGameplayPhysicsDampeningEffect(std::int32_t id) const = 0;

    // The configuration the simulation reads; null when none is installed,
    // which reads as tables without rows. Borrowed: it stays alive until it is
    // replaced or removed with Install(nullptr).
    static void Install(const IGameplayConfiguration* configuration) noexcept;
    [[nodiscard]] static const IGameplayConfiguration* Current() noexcept;
};

}  // namespace Orvex::Corvalis::Debug
