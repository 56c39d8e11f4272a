/*
 * Carries a level gain from the profile update to the closed level-up window. An update with a
 * level delta sets a flag in the saved data; a later TriggerAnimationIfAvailable consumes that
 * flag, opens the window with the level's reward cards and starts a routine that polls the window
 * until it closes. Updates arrive through the subscription made in Initialize. The flag is not
 * kept in the manager, so triggering does not depend on which instance saw the update.
 */
#include "windows/profile/LevelUpManager.h"

#include <stdexcept>
#include <utility>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "platform/log/Log.h"
#include "platform/routines/Enumerator.h"
#include "rewards/rewardcards/RewardCardProvider.h"
#include "services/SaveData.h"
#include "windows/profile/LevelUpWindow.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

namespace Events = Orvex::Corvalis::Events;
using Orvex::Core::GlobalEventDispatcher;

// A missing registry entry counts as closed, so the watch below then ends as soon as the open
// request completes.
[[nodiscard]] bool IsLevelUpOpen() {
    const Window* entry = Window::LevelUp();
    return entry != nullptr && entry->IsOpen();
}

// Waits for the window to open (or for its open request to end without
// it), then for it to close, then calls back. Checks once per frame.
Platform::Enumerator WatchLevelUpWindow(Platform::Task<void> request, std::function<void()> onLevelUpClose) {
    while (!IsLevelUpOpen() && !request.IsCompleted()) co_yield Platform::WaitForNextFrame{};
    while (IsLevelUpOpen()) co_yield Platform::WaitForNextFrame{};
    // The routine is started only for a non-empty callback; calling an empty std::function would
    // throw.
    onLevelUpClose();
}

}  // namespace

LevelUpManager::LevelUpManager(std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
                               Services::VorlinkProtocolManager* vorlinkProtocolManager)
    : levelUpNetworkManager(std::move(vorlinkComm), vorlinkProtocolManager) {}

void LevelUpManager::Initialize() {
    if (initialized) return;
    initialized = true;
    // The handler captures this, so it must not run once the manager is gone; the subscription is
    // held as a member alongside it.
    profileUpdates = GlobalEventDispatcher::Subscribe<Events::Network::OnUserProfileUpdateEvent>(
        [this](const Events::Network::OnUserProfileUpdateEvent& event) { OnUserProfileUpdate(event); });
}

bool LevelUpManager::HasPendingLevelUpAnimation() const {
    return Services::SaveData::LevelUpData().IsPendingLevelUpAnimation();
}

// An update with 50 XP and no level delta publishes the XP event alone. One with 50 XP, a level
// delta of 1 and final level 7 publishes the XP event, sets the flag and then publishes level 7.
void LevelUpManager::OnUserProfileUpdate(const Events::Network::OnUserProfileUpdateEvent& event) {
    if (!event.UserProfile) return;
    const UserProfileData& profile = *event.UserProfile;
    if (profile.ProgressionDelta.DeltaXp != 0) {
        GlobalEventDispatcher::Publish(
            Events::PlayerProfile::OnXpGainedEvent(profile.ProgressionDelta.DeltaXp));
    }
    if (profile.ProgressionDelta.DeltaLevel == 0) return;
    // Set before the level event goes out, so a subscriber that asks for the pending animation or
    // triggers it already finds the flag.
    Services::SaveData::LevelUpData().SetPendingLevelUpAnimation(true);
    // Without a final level there is no level to announce; the flag stays set.
    if (profile.Progression) {
        GlobalEventDispatcher::Publish(
            Events::PlayerProfile::OnLevelUpEvent(profile.Progression->FinalLevel));
    }
}

void LevelUpManager::TriggerAnimationIfAvailable(std::uint32_t playerLevel,
                                                 std::function<void()> onLevelUpClose) {
    if (!HasPendingLevelUpAnimation()) {
        if (onLevelUpClose) onLevelUpClose();
        return;
    }
    // Clearing first means that a second trigger while the window is still opening goes straight
    // to its callback instead of opening another window.
    Services::SaveData::LevelUpData().SetPendingLevelUpAnimation(false);
    Platform::Task<void> request = StartLevelUp(playerLevel);
    // Only the callback needs the watch. Request and callback are moved into the routine, which
    // runs on long after this call's locals are gone.
    if (onLevelUpClose) {
        (void)Orvex::Framework::Routines::RoutineRunner::StartRoutine(
            WatchLevelUpWindow(std::move(request), std::move(onLevelUpClose)));
    }
}

Platform::Task<void> LevelUpManager::StartLevelUp(std::uint32_t finalLevel) {
    LevelUpInfo info;
    info.Level = finalLevel;
    try {
        info.Rewards = Orvex::Corvalis::RewardCard::RewardCardProvider::GetRewardsForLevel(
            static_cast<std::int32_t>(finalLevel));
    } catch (const std::out_of_range&) {
        // A level without a progression row (0 before any profile, a gap in
        // the table) has nothing to show: the window opens without cards.
    }
    // The window opens asynchronously and its setup may run after this method has returned, so the
    // lambda owns the info instead of referring to the local.
    return Window::ReplaceTopAsyncWithParameters<LevelUpWindow>(
        [info = std::move(info)](LevelUpWindow* window) -> Platform::Task<void> {
            return window != nullptr ? window->SetupAsync(info) : Platform::Task<void>::CompletedTask();
        });
}

}  // namespace Corvalis::UI
