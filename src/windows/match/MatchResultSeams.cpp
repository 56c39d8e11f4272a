/*
 * Answers the result window's questions from the live singletons of the match driver, match
 * manager and game manager. MatchResultServices::Current() starts from whatever was installed and
 * fills a null member with a default object kept here, so its callers can use both pointers
 * without a test. The level-up adapter stands apart from that and only forwards to the manager it
 * was given.
 */
#include "windows/match/MatchResultSeams.h"

#include "characters/BotStatsGenerator.h"
#include "match/bots/BotMatcher.h"
#include "match/driver/MatchInfo.h"
#include "match/driver/MatchManager.h"
#include "match/flow/GameManager.h"
#include "platform/engine/Random.h"
#include "simulation/bots/BotState.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"
#include "windows/profile/LevelUpManager.h"

namespace Corvalis::UI {

namespace {

// Holds no state: a call looks its singleton up again and checks it for null, so one static
// instance can serve match after match.
class DriverResultMatch final : public IMatchResultMatch {
public:
    std::optional<MatchResultOutcome> LastOutcome() const override {
        const Simulation::IMatchDriver* driver = Simulation::IMatchDriver::Current();
        const Simulation::StatesManager* history = driver != nullptr ? driver->StateManager() : nullptr;
        if (history == nullptr) return std::nullopt;
        const auto& state = history->GetLastGameStateReadonly();
        // The array index is the player id, so PlayerOne goes to 0 and PlayerTwo to 1; a 2 to 1
        // win for PlayerOne gives SetScores {2, 1}.
        return MatchResultOutcome{state.WinnerID, {state.PlayerOne.SetScore, state.PlayerTwo.SetScore}};
    }
    std::int32_t LocalPlayerId() const override {
        const Match::MatchManager* driver = Match::MatchManager::Instance();
        // The fallback 0 is also a real player id, so a caller cannot tell it from the first
        // player.
        return driver != nullptr ? driver->PlayerId : 0;
    }
    const Services::ProfileData* OpponentProfile() const override {
        Simulation::IMatchDriver* driver = Simulation::IMatchDriver::Current();
        Simulation::BotState* bot = driver != nullptr ? driver->CurrentBotState() : nullptr;
        return bot != nullptr ? bot->Profile().get() : nullptr;
    }
    std::shared_ptr<const Configuration::TierInfoEntity> Tier() const override {
        const Match::GameManager* game = Match::GameManager::Instance();
        if (game == nullptr || game->CurrentMatchInfo().CorvaTierCardData == nullptr) return nullptr;
        return game->CurrentMatchInfo().CorvaTierCardData->TierInfoEntity;
    }
    bool CanPayEntryFee(const Configuration::TierInfoEntity& tier) const override {
        return Characters::TierUtils::HasEnoughCurrencyForMatch(tier);
    }
    void TransitionMatchToMainMenu() override {
        if (Match::GameManager* game = Match::GameManager::Instance()) game->TransitionMatchToMainMenu();
    }
    void TransitionToMatchMaking(bool isRematch) override {
        if (Match::GameManager* game = Match::GameManager::Instance())
            game->TransitionToMatchMaking(isRematch);
    }
};

class EngineRematchRandom final : public IRematchRandom {
public:
    float AnswerDelaySeconds() override { return Platform::Random::Range(0.5f, 3.0f); }
    float Draw() override { return Platform::Random::Value(); }
};

// Being a function-local static, the installed set is built on first use and starts with both
// members null, which selects the defaults.
MatchResultServices& InstalledResultServices() noexcept {
    static MatchResultServices services;
    return services;
}

}  // namespace

bool LevelUpManagerResultLevelUp::HasPendingLevelUpAnimation() const {
    return manager.HasPendingLevelUpAnimation();
}

void LevelUpManagerResultLevelUp::TriggerAnimationIfAvailable(std::uint32_t playerLevel,
                                                              std::function<void()> onClose) {
    manager.TriggerAnimationIfAvailable(playerLevel, std::move(onClose));
}

void MatchResultServices::Install(const MatchResultServices& services) noexcept {
    // The whole set is replaced, not merged: installing only Match also drops a Random installed
    // earlier.
    InstalledResultServices() = services;
}

MatchResultServices MatchResultServices::Current() noexcept {
    static DriverResultMatch match;
    static EngineRematchRandom random;
    // The defaults go into this copy and not into the installed set, so a later Install still
    // takes effect. They are statics, so the pointers outlive the copy.
    MatchResultServices services = InstalledResultServices();
    if (services.Match == nullptr) services.Match = &match;
    if (services.Random == nullptr) services.Random = &random;
    return services;
}

}  // namespace Corvalis::UI
