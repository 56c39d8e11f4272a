#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterServices.h"
#include "core/runtime/Singleton.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Texture.h"
#include "services/UserProfileData.h"

class CharacterData;

namespace Corvalis::Configuration {
class TierInfoEntity;
}
namespace Corvalis::Characters {
class BotCorvaAvatar;
class CharacterBotData;
class Equipment;
}  // namespace Corvalis::Characters

namespace Corvalis::Simulation {

class BotState;

// The profile shown for a bot opponent, as the bot state carries it.
class BotProfileData final : public Services::BotProfileData {
public:
    // The picture fetched for PictureId; null when none was fetched.
    std::shared_ptr<const Platform::Graphics::Sprite> Picture;
};

}  // namespace Corvalis::Simulation

namespace Corvalis::Match {

// The process-wide builder of the bot opponent: a character and five pieces,
// the character's level fitted to a target power, a shown profile and the
// difficulty that the bot planner plays. Reads the bot tables, the win
// streaks (WinStreakUpdater) and the target ratings (BotStatsGenerator);
// draws with the engine's random numbers. The last avatar stays until the
// next creation (a rematch plays the same bot). Serves the characters'
// current-bot-avatar seam. The avatar and its character are dropped when
// the engine is torn down. Main thread.
class BotMatcher final : public Orvex::Core::Singleton<BotMatcher>, public Characters::IBotAvatarSource {
public:
    static constexpr const char* DefaultBotCharacterId = "character_02";
    static constexpr const char* FtueSettingsKey = "ftue";
    static constexpr const char* GuestNameKey = "guest";

    BotMatcher();
    ~BotMatcher() override;

    // A new bot state for a match on selectedTier; replaces the character,
    // the avatar and BotCharacterId. The shown profile is kept as LastProfile.
    [[nodiscard]] std::unique_ptr<Simulation::BotState> CreateBotState(
        const Configuration::TierInfoEntity& selectedTier, const Configuration::TierInfoEntity& highestTier,
        bool onlyHasTier1Unlocked, const Services::LocalPlayerProfileData& playerProfile);
    // The difficulty of the greatest BotTierWinStreaks limit strictly below
    // the player's degraded streak in the tier; the tier's lowest limit when
    // the streak is at or below all of them; "" when the tier has no row.
    [[nodiscard]] std::string GetTierDifficulty(const std::string& tierId) const;
    [[nodiscard]] std::shared_ptr<Characters::BotCorvaAvatar> GetSelectedBotAvatar() const {
        return botCorvaAvatar;
    }
    [[nodiscard]] std::shared_ptr<Characters::BotCorvaAvatar> CurrentBotAvatar() override {
        return botCorvaAvatar;
    }
    [[nodiscard]] static float GetRatingForBot(const std::string& tierId, std::int32_t winStreak,
                                               bool& isLowerLimit);
    [[nodiscard]] std::vector<Characters::Equipment*> GetBotEquipment(
        const Configuration::TierInfoEntity& highestTier, bool onlyHasTier1Unlocked,
        const Services::LocalPlayerProfileData& playerProfile, bool isBotRatingLowerThanRecommended) const;
    // Raises the bot's level while its power is under botRating (see the
    // fitting rule); a lower limit keeps the power at or under it.
    void ValidateBotCorvaAvatarForRating(float botRating, bool isLowerLimit);

    // Drops the character, avatar and profile (the engine that owns them is going).
    void Forget() noexcept;

    [[nodiscard]] const std::string& BotCharacterId() const noexcept { return botCharacterId; }
    [[nodiscard]] const std::shared_ptr<Simulation::BotProfileData>& LastProfile() const noexcept {
        return lastProfile;
    }
    [[nodiscard]] Characters::CharacterBotData* CharacterBot() const noexcept {
        return characterBotData.Get();
    }

    // The id of the last BotProfiles row used; -1 at start.
    static inline std::int32_t previousBotId = -1;

private:
    // Returns whether this is the first visit of the selected tier.
    bool UpdateChosenBotCharacter(const Configuration::TierInfoEntity& selectedTier,
                                  const Configuration::TierInfoEntity& highestTier, bool onlyHasTier1Unlocked,
                                  const Services::LocalPlayerProfileData& playerProfile);
    [[nodiscard]] std::shared_ptr<Simulation::BotProfileData> CreateBotProfileData(
        const Configuration::TierInfoEntity& selectedTier,
        const Services::LocalPlayerProfileData& playerProfile);

    std::string botCharacterId = DefaultBotCharacterId;
    Platform::Handle<Characters::CharacterBotData> characterBotData;
    std::shared_ptr<Characters::BotCorvaAvatar> botCorvaAvatar;
    std::shared_ptr<Simulation::BotProfileData> lastProfile;
    std::int32_t botLevelRange = 0;
};

}  // namespace Corvalis::Match
