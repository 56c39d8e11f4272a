#pragma once

#include "characters/ui/InfoPanels.h"
#include "platform/engine/Object.h"

namespace Platform {
class Image;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::UI {

// The ability of an avatar: name, rarity in its font colour, charges, icon
// and description. Main thread.
class AbilityInfoPanel final : public Characters::UI::IAbilityInfoPanel {
public:
    // Set in the scene; charges and description may be empty.
    Platform::Handle<Platform::TextComponentBase> abilityName;
    Platform::Handle<Platform::TextComponentBase> tierRarity;
    Platform::Handle<Platform::TextComponentBase> charges;
    Platform::Handle<Platform::Image> icon;
    Platform::Handle<Platform::TextComponentBase> description;

    // Nothing for a null avatar. An ability id the collection lacks throws
    // its ArgumentException before anything is written.
    void Refresh(Characters::ICorvaAvatar* avatar) override;
};

}  // namespace Corvalis::UI
