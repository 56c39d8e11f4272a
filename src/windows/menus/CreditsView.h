#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class TextComponentBase;
}

namespace Corvalis::UI {

// The credits inside the settings popup: the first time its node becomes
// active, each text lists the names of the "Credits" rows of its section,
// in table order, each followed by "<br>". Main thread.
class CreditsView final : public Platform::Component {
public:
    static constexpr const char* GameTeamSection = "game_team";
    static constexpr const char* SpecialThanksSection = "special_thanks";
    static constexpr const char* LineBreak = "<br>";

    Platform::Handle<Platform::TextComponentBase> gameTeamText;
    Platform::Handle<Platform::TextComponentBase> specialThanksText;

protected:
    void Start() override;
};

}  // namespace Corvalis::UI
