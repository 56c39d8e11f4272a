/*
 * Fills the profile window's avatar, statistics and level panels from the player profile manager's
 * record. On entry the window draws what the record already holds; if the record is dirty, it also
 * requests a fresh profile and redraws on each profile update until it is left. Each panel copes
 * with missing widgets, and the level panel also shows the rewards of the next level.
 */
#include "windows/profile/ProfileWindow.h"

#include <array>
#include <stdexcept>
#include <string>

#include "characters/ui/UiCommon.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/localization/LocalizedKey.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "rewards/rewardcards/RewardCardProvider.h"
#include "services/game/VorlinkProtocolManager.h"
#include "windows/profile/PlayerProfileManager.h"
#include "windows/profile/ProfileDisplay.h"
#include "windows/profile/XPBar.h"
#include "windowscore/LocalizationKeys.h"

namespace Corvalis::UI {

namespace {

namespace Network = Orvex::Corvalis::Events::Network;

using Characters::UI::SetText;

}  // namespace

void PlayerProfileAvatarPanel::Setup(const Services::LocalPlayerProfileData& profile) {
    SetText(usernameText, profile.FullUsername());
    if (Platform::Image* image = profileImage.Get(); image != nullptr && profile.ProfilePicture)
        image->SetSprite(profile.ProfilePicture);
    if (Platform::Image* flag = countryFlag.Get()) flag->SetSprite(CountryFlagOf(profile.CountryCode));
}

std::uint32_t PlayerProfileStatsPanel::TotalLost(std::uint32_t totalMatches,
                                                 std::uint32_t totalWins) noexcept {
    // The counts are unsigned, so more wins than matches must be caught before subtracting: 10
    // matches and 7 wins give 3 lost, while 7 and 10 give 0 instead of wrapping round to
    // 4294967293.
    return totalWins > totalMatches ? 0 : totalMatches - totalWins;
}

void PlayerProfileStatsPanel::Setup(const Services::LocalPlayerProfileData& profile) {
    // A profile without statistics shows the values of a default record, and its highest tier
    // stays blank because there is no tier to build a key from.
    const UserProfileData::StatsNs stats = profile.Stats.value_or(UserProfileData::StatsNs{});
    SetText(totalMatchesText, std::to_string(stats.TotalMatches));
    SetText(totalPointsText, std::to_string(stats.TotalPoints));
    SetText(longestWinStreakText, std::to_string(stats.LongestWinStreak));
    SetText(totalWinsText, std::to_string(stats.TotalWins));
    SetText(totalLostText, std::to_string(TotalLost(stats.TotalMatches, stats.TotalWins)));
    SetText(highestTierText,
            profile.Stats
                ? Orvex::Localization::LocalizedKey(HighestTierKeyPrefix + stats.HighestTier).Localize()
                : std::string());
}

void PlayerProfileLevelPanel::Setup(const Services::LocalPlayerProfileData& profile) {
    // "{0} {1}": the label, then the level.
    SetText(levelText, LocalizationKeys::LEVEL_LABEL().Localize() + " " + std::to_string(profile.Level));
    if (XPBar* bar = xpBar.Get()) bar->UpdateLevel(profile.Level, profile.XP, true);
    // The rewards shown are those of the level to come: a player at level 4 sees the cards for
    // level 5.
    SetupLevelUpRewards(profile.Level + 1);
}

void PlayerProfileLevelPanel::SetupLevelUpRewards(std::uint32_t targetPlayerLevel) {
    Platform::HorizontalOrVerticalLayoutGroup* layout = layoutGroup.Get();
    // The layout group is enabled only while the cards change. SetLayout has to come after the
    // displays are switched on or off, so that it arranges the final set, and before the group is
    // disabled again.
    if (layout != nullptr) layout->SetEnabled(true);
    // Hiding every display first keeps cards from an earlier call from staying visible when the
    // new level has fewer.
    for (const auto& display : rewardDisplays) {
        if (display) display->GetGameObject()->SetActive(false);
    }
    std::vector<Orvex::Corvalis::RewardCard::RewardCardData> cards;
    // Only out_of_range is treated as a level without rewards; other exceptions pass to the
    // caller.
    try {
        cards = Orvex::Corvalis::RewardCard::RewardCardProvider::GetRewardsForLevel(
            static_cast<std::int32_t>(targetPlayerLevel));
    } catch (const std::out_of_range&) {
        // No progression row for that level: no cards.
    }
    // Card i belongs to display i, and the shorter list sets the limit: five cards with three
    // displays show the first three. An empty display slot drops its card instead of moving it to
    // the next slot.
    for (std::size_t i = 0; i < cards.size() && i < rewardDisplays.size(); ++i) {
        PlayerProfileRewardDisplay* display = rewardDisplays[i].Get();
        if (display == nullptr) continue;
        display->GetGameObject()->SetActive(true);
        display->Display(ProfileScreenRewardCardData(cards[i]));
    }
    if (layout != nullptr) {
        layout->SetLayout();
        layout->SetEnabled(false);
    }
}

void ProfileWindow::Inject(Platform::DiContainer& container) {
    // The result may be null, in which case InitializeScreen leaves the panels untouched and
    // OnUIEnter sends no request.
    Construct(container.TryResolve<PlayerProfileManager>());
}

void ProfileWindow::InitializeScreen() {
    if (playerProfileManager == nullptr) return;
    const Services::LocalPlayerProfileData& profile = playerProfileManager->PlayerProfile();
    if (PlayerProfileAvatarPanel* panel = avatarPanel.Get()) panel->Setup(profile);
    if (PlayerProfileStatsPanel* panel = statsPanel.Get()) panel->Setup(profile);
    if (PlayerProfileLevelPanel* panel = levelPanel.Get()) panel->Setup(profile);
}

Platform::Task<void> ProfileWindow::OnUIEnter() {
    // Drawn before the request, so the window shows the stored values while the answer is on its
    // way.
    InitializeScreen();
    if (playerProfileManager != nullptr && playerProfileManager->PlayerProfile().IsDirty()) {
        // Subscribing comes before sending, so the update that answers the request cannot be
        // missed. Assigning to the member replaces a subscription left from an earlier entry.
        profileUpdates = Orvex::Core::GlobalEventDispatcher::Subscribe<Network::OnUserProfileUpdateEvent>(
            [this](const Network::OnUserProfileUpdateEvent&) { InitializeScreen(); });
        if (auto* protocol = playerProfileManager->VorlinkProtocol())
            (void)protocol->SendGetUserProfileRequest();
    }
    return UICanvasBasedUIComponent::OnUIEnter();
}

Platform::Task<void> ProfileWindow::OnUIExit(bool fromTopOfStack) {
    // Ends the redraws that OnUIEnter set up; otherwise later profile updates would keep redrawing
    // a window that has been left.
    profileUpdates = Platform::Subscription();
    return UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

}  // namespace Corvalis::UI
