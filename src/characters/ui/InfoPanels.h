#pragma once

#include "platform/engine/Component.h"

namespace Corvalis::Characters {
class ICorvaAvatar;
class IStatsCalculator;
}  // namespace Corvalis::Characters

namespace Corvalis::Characters::UI {

// The info panels the characters window and the character card show; the
// game windows implement them as scene components, tests use fakes. Every
// call comes from the main thread; the avatars and calculators are borrowed
// for the call only.

// Name, rarity, power and stats of an avatar.
class IItemInfoPanel : public Platform::Component {
public:
    // The selected avatar's name, rarity, power and stats, with the power
    // difference to `comparison` (may be null) animated when showDifference.
    virtual void Setup(ICorvaAvatar* selected, ICorvaAvatar* comparison, bool showDifference) = 0;
    // The avatar's character's name and rarity, the power of `stats` and the
    // difference to `comparison`, and the stats panel of both.
    virtual void Setup(ICorvaAvatar* avatar, IStatsCalculator& stats, IStatsCalculator& comparison,
                       bool showDifference) = 0;
};

// The ability of an avatar: name, rarity, charges, icon and description.
class IAbilityInfoPanel : public Platform::Component {
public:
    virtual void Refresh(ICorvaAvatar* avatar) = 0;
};

}  // namespace Corvalis::Characters::UI
