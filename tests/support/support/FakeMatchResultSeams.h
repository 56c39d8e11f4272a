#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "windows/match/MainMenuSeams.h"
#include "windows/match/MatchResultSeams.h"

namespace CorvaTest {

// A scripted match for the result window: its outcome, the local player's
// id, the opponent, the tier and whether its fee can be paid; the flow
// requests recorded in order ("main menu", "rematch"). Installed while it lives.
class FakeResultMatch final : public Corvalis::UI::IMatchResultMatch {
public:
    FakeResultMatch() { Install(); }
    ~FakeResultMatch() override { Corvalis::UI::MatchResultServices::Reset(); }
    FakeResultMatch(const FakeResultMatch&) = delete;
    FakeResultMatch& operator=(const FakeResultMatch&) = delete;

    std::optional<Corvalis::UI::MatchResultOutcome> outcome;
    std::int32_t localPlayerId = 0;
    const Corvalis::Services::ProfileData* opponent = nullptr;
    std::shared_ptr<const Corvalis::Configuration::TierInfoEntity> tier;
    bool canPay = true;
    std::vector<std::string> requests;
    Corvalis::UI::IRematchRandom* random = nullptr;

    void Install() { Corvalis::UI::MatchResultServices::Install({this, random}); }

    std::optional<Corvalis::UI::MatchResultOutcome> LastOutcome() const override { return outcome; }
    std::int32_t LocalPlayerId() const override { return localPlayerId; }
    const Corvalis::Services::ProfileData* OpponentProfile() const override { return opponent; }
    std::shared_ptr<const Corvalis::Configuration::TierInfoEntity> Tier() const override { return tier; }
    bool CanPayEntryFee(const Corvalis::Configuration::TierInfoEntity&) const override { return canPay; }
    void TransitionMatchToMainMenu() override { requests.push_back("main menu"); }
    void TransitionToMatchMaking(bool isRematch) override {
        requests.push_back(isRematch ? "rematch" : "match");
    }
};

// Rematch draws taken from scripted lists (0.5 s and 0.99 when they run out).
class FakeRematchRandom final : public Corvalis::UI::IRematchRandom {
public:
    std::vector<float> delays;
    std::vector<float> draws;

    float AnswerDelaySeconds() override { return Take(delays, 0.5f); }
    float Draw() override { return Take(draws, 0.99f); }

private:
    static float Take(std::vector<float>& list, float fallback) {
        if (list.empty()) return fallback;
        const float value = list.front();
        list.erase(list.begin());
        return value;
    }
};

// A scripted level-up: pending or not; a trigger records the level and
// keeps the close action for the test to run (the level-up window closing).
class FakeResultLevelUp final : public Corvalis::UI::IResultLevelUp {
public:
    bool pending = false;
    std::vector<std::uint32_t> triggeredLevels;
    std::function<void()> onClose;

    bool HasPendingLevelUpAnimation() const override { return pending; }
    void TriggerAnimationIfAvailable(std::uint32_t playerLevel, std::function<void()> close) override {
        triggeredLevels.push_back(playerLevel);
        onClose = std::move(close);
    }
    // The level-up window closes.
    void Close() {
        pending = false;
        if (auto close = std::exchange(onClose, nullptr)) close();
    }
};

// The main menu's flow and the match leave, recorded in order
// ("flow", "music", "token <winner> <end> <forfeit>", "end <instant> <streak>", "claim").
// Installed while it lives.
class FakeMainMenuSeams final : public Corvalis::UI::IMainMenuFlow, public Corvalis::UI::IMatchLeave {
public:
    FakeMainMenuSeams() { Corvalis::UI::MainMenuServices::Install({this, this}); }
    ~FakeMainMenuSeams() override { Corvalis::UI::MainMenuServices::Reset(); }
    FakeMainMenuSeams(const FakeMainMenuSeams&) = delete;
    FakeMainMenuSeams& operator=(const FakeMainMenuSeams&) = delete;

    std::vector<std::string> calls;

    void StartDefaultFlow() override { calls.push_back("flow"); }
    void UpdateAudioEvents() override { calls.push_back("music"); }
    void UpdateLastRewardToken(bool isWinner, bool hasReachedMatchEnd, bool playerForfeit) override {
        calls.push_back("token " + Flag(isWinner) + " " + Flag(hasReachedMatchEnd) + " " +
                        Flag(playerForfeit));
    }
    void EndMatch(bool forceInstantExit, bool hasUpdateStreak) override {
        calls.push_back("end " + Flag(forceInstantExit) + " " + Flag(hasUpdateStreak));
    }
    void TryToClaimReward() override { calls.push_back("claim"); }

private:
    static std::string Flag(bool value) { return value ? "1" : "0"; }
};

}  // namespace CorvaTest
