#pragma once

#include <cstdint>
#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "rewards/rewardcards/RewardCardDisplay.h"
#include "services/UserProfileData.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Platform {
class GameObject;
class HorizontalOrVerticalLayoutGroup;
class Image;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::UI {

class PlayerProfileManager;
class XPBar;

// A reward card of the profile's next-level rewards: a plain copy.
class ProfileScreenRewardCardData : public Orvex::Corvalis::RewardCard::RewardCardData {
public:
    ProfileScreenRewardCardData() = default;
    explicit ProfileScreenRewardCardData(const Orvex::Corvalis::RewardCard::RewardCardData& card)
        : RewardCardData(card) {}
};

class PlayerProfileRewardDisplay final
    : public Orvex::Corvalis::RewardCard::RewardCardDisplay<ProfileScreenRewardCardData> {};

// The full name, the picture (when the profile has one) and the country flag.
class PlayerProfileAvatarPanel final : public Platform::Component {
public:
    Platform::Handle<Platform::TextComponentBase> usernameText;
    Platform::Handle<Platform::Image> profileImage;
    Platform::Handle<Platform::Image> countryFlag;

    void Setup(const Services::LocalPlayerProfileData& profile);
};

// The statistics as decimal numbers, the matches lost (0 when wins exceed
// matches) and the highest tier's text (key "stats_" + tier). Before any
// statistics arrive the numbers show 0 and the tier nothing.
class PlayerProfileStatsPanel final : public Platform::Component {
public:
    static constexpr const char* HighestTierKeyPrefix = "stats_";

    Platform::Handle<Platform::TextComponentBase> totalMatchesText;
    Platform::Handle<Platform::TextComponentBase> totalPointsText;
    Platform::Handle<Platform::TextComponentBase> longestWinStreakText;
    Platform::Handle<Platform::TextComponentBase> totalWinsText;
    Platform::Handle<Platform::TextComponentBase> totalLostText;
    Platform::Handle<Platform::TextComponentBase> highestTierText;

    void Setup(const Services::LocalPlayerProfileData& profile);
    // Matches − wins, or 0 when wins exceed matches.
    [[nodiscard]] static std::uint32_t TotalLost(std::uint32_t totalMatches,
                                                 std::uint32_t totalWins) noexcept;
};

// "<level label> <level>", the XP bar set at once, and the next level's
// reward cards: one per reward display, cards beyond the displays cut,
// laid out once and then kept in place.
class PlayerProfileLevelPanel final : public Platform::Component {
public:
    Platform::Handle<Platform::TextComponentBase> levelText;
    Platform::Handle<XPBar> xpBar;
    Platform::Handle<Platform::HorizontalOrVerticalLayoutGroup> layoutGroup;
    std::vector<Platform::Handle<PlayerProfileRewardDisplay>> rewardDisplays;

    void Setup(const Services::LocalPlayerProfileData& profile);
    void SetupLevelUpRewards(std::uint32_t targetPlayerLevel);
};

// The profile window: the three panels from the local profile at once and,
// when the profile is dirty (no profile update yet, or the last one came
// from a match reward), one profile request whose answer redraws them while
// the window stays entered. The manager is injected and outlives the window.
class ProfileWindow final : public Orvex::UI::UICanvasBasedUIComponent, public Platform::IInjectable {
public:
    Platform::Handle<PlayerProfileAvatarPanel> avatarPanel;
    Platform::Handle<PlayerProfileStatsPanel> statsPanel;
    Platform::Handle<PlayerProfileLevelPanel> levelPanel;

    void Inject(Platform::DiContainer& container) override;
    void Construct(PlayerProfileManager* manager) noexcept { playerProfileManager = manager; }

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    void InitializeScreen();

private:
    PlayerProfileManager* playerProfileManager = nullptr;
    Platform::Subscription profileUpdates;
};

}  // namespace Corvalis::UI
