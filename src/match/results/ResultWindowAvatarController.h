#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class GameObject;
class ITextComponent;
namespace Graphics {
class ParticleSystem;
}
}  // namespace Platform
namespace Corvalis::Characters {
class CharacterView;
}

namespace Corvalis::Match {

// A player's profile as a window shows it: level, short name, country flag
// and picture. Implemented by the game windows' profile display. Main thread.
class IProfileDisplay {
public:
    virtual ~IProfileDisplay() = default;
    virtual void ShowProfile(std::uint32_t level, const std::string& shortName,
                             const std::string& countryCode, const std::string& pictureUrl) = 0;
};

// One player's side of the match result window: the window fills it (the
// profile, the header text, the header shown and the win particles played
// for the winner, the winner's character celebrating). It has no behaviour
// of its own; every object is set in the window's template and held weakly.
class ResultWindowAvatarController final : public Platform::Component {
public:
    Platform::Handle<Characters::CharacterView> characterView;
    Platform::Handle<Platform::ITextComponent> header;
    Platform::Handle<Platform::GameObject> headerRoot;
    Platform::Handle<IProfileDisplay> profile;
    Platform::Handle<Platform::Graphics::ParticleSystem> winParticleSystem;

    [[nodiscard]] Characters::CharacterView* CharacterView() const noexcept { return characterView.Get(); }
    [[nodiscard]] Platform::ITextComponent* Header() const noexcept { return header.Get(); }
    [[nodiscard]] Platform::GameObject* HeaderRoot() const noexcept { return headerRoot.Get(); }
    [[nodiscard]] IProfileDisplay* Profile() const noexcept { return profile.Get(); }
    [[nodiscard]] Platform::Graphics::ParticleSystem* WinParticleSystem() const noexcept {
        return winParticleSystem.Get();
    }
};

}  // namespace Corvalis::Match
