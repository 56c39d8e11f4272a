#pragma once

#include <cstdint>
#include <optional>

namespace Corvalis::Simulation {

// What the court and match constants (GameSettings, WorldBoundaries, Net,
// BallSettings) read from outside the simulation: four shuttle and court
// tuning values, read live on every call, and the GameplayPhysics
// configuration table, read once by BallSettings::LoadFromConfig. The tuning
// parameters and the configuration tables provide it; tests install a fake.
//
// Called on the main thread; every call returns the current value. Readers
// that keep converted values convert again after Install or NotifyChanged:
// a source whose values change other than through the tuning parameters
// calls NotifyChanged after the change.
class IMatchConstantsSource {
public:
    virtual ~IMatchConstantsSource() = default;

    // Tuning values (32-bit floats, converted with ZRFloat::FromNumber by the readers).
    [[nodiscard]] virtual float BallGravity() const = 0;
    [[nodiscard]] virtual float BallBounciness() const = 0;
    [[nodiscard]] virtual float CourtBackLimit() const = 0;
    [[nodiscard]] virtual float NetHeight() const = 0;
    // dampeningEffect of the GameplayPhysics row with this id; nothing when
    // the table has no such row.
    [[nodiscard]] virtual std::optional<float> FindGameplayPhysicsDampeningEffect(std::int32_t id) const = 0;

    // The source the constants read. Borrowed: it must stay alive until it is
    // replaced or removed with Install(nullptr).
    static void Install(const IMatchConstantsSource* source) noexcept;
    // Throws Platform::InvalidOperationException "No match constants source is
    // installed." when none is.
    [[nodiscard]] static const IMatchConstantsSource& Current();
    // The installed source's values changed.
    static void NotifyChanged() noexcept;
    // Raised by every Install and NotifyChanged.
    [[nodiscard]] static std::uint64_t Generation() noexcept;
};

}  // namespace Corvalis::Simulation
