#pragma once

#include "match/driver/MatchSeams.h"
#include "match/hud/HudSeams.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"

namespace Platform {
class Image;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::UI {

class XPBar;

// The small profile button with its XP bar, short name and picture. A
// button set to refresh when shown (`refreshOnEnable`) shows the profile at
// once; one that is not shows the last values any XP bar displayed, and its
// owner animates it later to the new ones with UpdateMiniProfile(false).
//
// The profile manager is one shared field for every button: the first
// Construct sets it, and it outlives the buttons (the manager forgets
// itself when it goes). While its node is active a button redraws on
// PlayerProfile.OnUsernameUpdate. Main thread.
class CharacterProfileButton final : public Platform::Component,
                                     public Platform::IInjectable,
                                     public Match::ICharacterProfileButton {
public:
    Platform::Handle<XPBar> xpBar;
    Platform::Handle<Platform::TextComponentBase> usernameText;
    Platform::Handle<Platform::Image> profileImage;
    bool refreshOnEnable = true;

    // Construct with the bound profile manager, when there is one.
    void Inject(Platform::DiContainer& container) override;
    void Construct(Match::IPlayerProfileManager* playerProfileManager);
    void UpdateProfileValues();
    void UpdateMiniProfile(bool instant) override;
    void UpdateWithLastProfile();

    [[nodiscard]] static Match::IPlayerProfileManager* SharedManager() noexcept;
    // Clears the shared field when it holds `manager`.
    static void ForgetManager(const Match::IPlayerProfileManager* manager) noexcept;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowNameAndPicture();

    Platform::Subscription usernameUpdates;
};

}  // namespace Corvalis::UI
