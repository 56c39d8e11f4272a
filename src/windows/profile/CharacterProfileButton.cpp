/*
 * Shows the player's level, XP, short name and picture on a button, from a profile manager that
 * all buttons share through one file-level pointer. Construct stores the manager and redraws;
 * OnEnable subscribes to name changes and redraws if a manager is already there. Either way
 * UpdateProfileValues chooses between the live profile and the last displayed level and XP. Name
 * and picture come from the live profile in both cases.
 */
#include "windows/profile/CharacterProfileButton.h"

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "services/SaveData.h"
#include "windows/profile/XPBar.h"

namespace Corvalis::UI {

namespace {
Match::IPlayerProfileManager* sharedManager = nullptr;

// The manager lives no longer than the engine it served: a button of the next
// engine (the next test of a process) must not reach a freed one.
const bool profileButtonResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] { sharedManager = nullptr; });
    return true;
}();
}  // namespace

Match::IPlayerProfileManager* CharacterProfileButton::SharedManager() noexcept { return sharedManager; }

void CharacterProfileButton::ForgetManager(const Match::IPlayerProfileManager* manager) noexcept {
    // The comparison keeps a manager that goes late from clearing the pointer of one that has
    // already replaced it.
    if (sharedManager == manager) sharedManager = nullptr;
}

void CharacterProfileButton::Inject(Platform::DiContainer& container) {
    // Without a bound manager the shared pointer stays as it is, so the button can still use one
    // set by another button.
    if (auto* manager = container.TryResolve<Match::IPlayerProfileManager>()) Construct(manager);
}

void CharacterProfileButton::Construct(Match::IPlayerProfileManager* playerProfileManager) {
    (void)profileButtonResetRegistered;
    // Overwrites the pointer for all buttons, but only this one redraws now; the others pick the
    // manager up at their next update.
    sharedManager = playerProfileManager;
    UpdateProfileValues();
}

void CharacterProfileButton::OnEnable() {
    usernameUpdates = Orvex::Core::GlobalEventDispatcher::Subscribe<
        Orvex::Corvalis::Events::PlayerProfile::OnUsernameUpdate>(
        [this](const Orvex::Corvalis::Events::PlayerProfile::OnUsernameUpdate&) { UpdateProfileValues(); });
    // When the node is enabled before the first Construct there is nothing to show yet; Construct
    // then does the first draw.
    if (sharedManager != nullptr) UpdateProfileValues();
}

// Assigning an empty subscription lets go of the handler, which captures `this` and must not run
// for a disabled button.
void CharacterProfileButton::OnDisable() { usernameUpdates = Platform::Subscription(); }

void CharacterProfileButton::UpdateProfileValues() {
    if (refreshOnEnable) {
        UpdateMiniProfile(true);
    } else {
        UpdateWithLastProfile();
    }
}

void CharacterProfileButton::UpdateMiniProfile(bool instant) {
    if (sharedManager == nullptr) return;
    const Services::LocalPlayerProfileData& profile = sharedManager->PlayerProfile();
    if (XPBar* bar = xpBar.Get()) bar->UpdateLevel(profile.Level, profile.XP, instant);
    ShowNameAndPicture();
}

void CharacterProfileButton::UpdateWithLastProfile() {
    const auto& last = Services::SaveData::PlayerProfileDisplayData();
    // Instant, because these values are the starting point: a later UpdateMiniProfile(false) moves
    // the bar from here to the live level and XP.
    if (XPBar* bar = xpBar.Get()) bar->UpdateLevel(last.LastDisplayedLevel(), last.LastDisplayedXP(), true);
    ShowNameAndPicture();
}

void CharacterProfileButton::ShowNameAndPicture() {
    if (sharedManager == nullptr) return;
    const Services::LocalPlayerProfileData& profile = sharedManager->PlayerProfile();
    if (Platform::TextComponentBase* text = usernameText.Get()) text->SetText(profile.ShortUsername());
    // A profile without a picture leaves the image's present sprite in place.
    if (Platform::Image* image = profileImage.Get(); image != nullptr && profile.ProfilePicture)
        image->SetSprite(profile.ProfilePicture);
}

}  // namespace Corvalis::UI
