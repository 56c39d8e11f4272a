/*
 * Fills the shuttle's record from the shared ball settings, derives its radius and copies it into
 * other frames. Initialize takes the start values once, while Radius reads BaseRadius live, so a
 * later change of BaseRadius resizes an existing shuttle at once.
 */
#include "simulation/state/BallState.h"

#include "core/events/GlobalEventDispatcher.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/state/GameSettings.h"

using Corvalis::Simulation::GameSettings;

void BallState::Initialize() {
    const Corvalis::Simulation::BallSettings& settings = GameSettings::BallSettings;
    Scale = Attribute(settings.Scale);
    Mass = Attribute(settings.Mass);
    PushForce = Attribute(settings.PushForce);
    PushDuration = Attribute(settings.PushDuration);
}

BallState::ZRFloat BallState::Radius() const { return GameSettings::BallSettings.BaseRadius * Scale.Value(); }

void BallState::OverridePosition(const FixedVector2& position) {
    // Stored before publishing, so a handler that reads this record already finds the new
    // position.
    Position = position;
    Orvex::Core::GlobalEventDispatcher::Publish(Events::Global::GlobalEvents::BallPositionOverriden{});
}

BallState BallState::DeepCopy() const {
    BallState copy = *this;
    // The plain copy above still shares the modifier lists; these four assignments end that
    // sharing.
    copy.Scale = Scale.DeepCopy();
    copy.Mass = Mass.DeepCopy();
    copy.PushForce = PushForce.DeepCopy();
    copy.PushDuration = PushDuration.DeepCopy();
    return copy;
}

void BallState::DeepCopyTo(BallState& target) const {
    CopyAllButAttributesTo(target);
    Attribute::DeepCopyGroup(Attributes(), target.Attributes());
}

// Both overloads keep the same order, because DeepCopyTo passes them as matching source and target
// groups.
std::array<const BallState::Attribute*, BallState::AttributeCount> BallState::Attributes() const noexcept {
    return {&Scale, &Mass, &PushForce, &PushDuration};
}

std::array<BallState::Attribute*, BallState::AttributeCount> BallState::Attributes() noexcept {
    return {&Scale, &Mass, &PushForce, &PushDuration};
}
