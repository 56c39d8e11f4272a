#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "simulation/math/FixedVector2.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/stats/Attribute.h"

// The shuttle in one frame. A value record: copying it copies the vectors and
// numbers and shares each attribute's modifier list (see Attribute);
// DeepCopy gives every attribute a list of its own.
class BallState {
public:
    using FixedVector2 = Orvex::Tornel::Physics::FixedVector2;
    using ZRFloat = Orvex::Tornel::Physics::ZRFloat;
    using Attribute = Orvex::Corvalis::Stats::Attribute;

    // Scale, Mass, PushForce and PushDuration become attributes of the ball
    // settings' start values; position and velocity are left as they are.
    void Initialize();

    // BaseRadius of the ball settings × the value of Scale.
    [[nodiscard]] ZRFloat Radius() const;
    [[nodiscard]] ZRFloat BottomEdge() const { return Position.Y() - Radius(); }
    [[nodiscard]] ZRFloat LeftEdge() const { return Position.X() - Radius(); }
    [[nodiscard]] ZRFloat RightEdge() const { return Position.X() + Radius(); }

    // Sets Position and publishes GlobalEvents::BallPositionOverriden on the
    // global event bus at once, so the shuttle's view jumps there.
    void OverridePosition(const FixedVector2& position);
    void ResetVelocity() noexcept { Velocity = FixedVector2::Zero; }

    [[nodiscard]] BallState DeepCopy() const;
    // Makes `target` a deep copy of this record, reusing target's own
    // modifier lists when its attributes own them together (no allocation).
    void DeepCopyTo(BallState& target) const;
    // Every field but the 4 attributes, as a plain copy. Inline: the frame's
    // deep copy builds it with its own instructions.
    [[gnu::always_inline]] void CopyAllButAttributesTo(BallState& target) const noexcept {
        target.Position = Position;
        target.Velocity = Velocity;
        target.LastPlayerIdToTouch = LastPlayerIdToTouch;
    }

    static constexpr std::size_t AttributeCount = 4;
    // Scale, Mass, PushForce, PushDuration.
    [[nodiscard]] std::array<const Attribute*, AttributeCount> Attributes() const noexcept;
    [[nodiscard]] std::array<Attribute*, AttributeCount> Attributes() noexcept;

    // The shuttle's centre.
    FixedVector2 Position;
    FixedVector2 Velocity;
    Attribute Scale;
    Attribute Mass;
    // Start at 0; no rule reads them.
    Attribute PushForce;
    Attribute PushDuration;
    // The player who hit the shuttle last; -1 after the rally phases reset it.
    std::int32_t LastPlayerIdToTouch = 0;
};
