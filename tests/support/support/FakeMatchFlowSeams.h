#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_duvessa_user.pb.h"
#include "duvessa_user.pb.h"
#include "match/flow/MatchFlowSeams.h"
#include "net/transport/Object.h"
#include "platform/tasks/Task.h"
#include "services/game/GameNetworkServicesManager.h"
#include "support/FakeAppStateSeams.h"

// Scriptable fakes of the match flow's seams (match/flow/MatchFlowSeams.h)
// and of the matchmaking entry, writing to an optional shared AppCallLog
// like the application-state fakes. Main thread only.
namespace CorvaTest {

[[nodiscard]] inline std::string FlowStateName(Corvalis::Match::MatchFlowState state) {
    switch (state) {
        case Corvalis::Match::MatchFlowState::Matchmaking:
            return "Matchmaking";
        case Corvalis::Match::MatchFlowState::MatchResult:
            return "MatchResult";
        case Corvalis::Match::MatchFlowState::MatchUnload:
            return "MatchUnload";
        case Corvalis::Match::MatchFlowState::TutorialMatch:
            return "TutorialMatch";
    }
    return "";
}

// Every requested state becomes active at once unless holdActivation; then
// Activate makes the last requested one active.
class FakeMatchFlowStates final : public Corvalis::Match::IMatchFlowStates, public LoggingFake {
public:
    std::vector<Corvalis::Match::MatchFlowState> requested;
    std::optional<Corvalis::Match::MatchFlowState> active;
    bool holdActivation = false;

    void TransitionTo(Corvalis::Match::MatchFlowState state) override {
        requested.push_back(state);
        Log("states.TransitionTo " + FlowStateName(state));
        if (!holdActivation) active = state;
    }
    [[nodiscard]] bool IsActive(Corvalis::Match::MatchFlowState state) const override {
        return active == state;
    }
    void Activate() {
        if (!requested.empty()) active = requested.back();
    }
    [[nodiscard]] int Count(Corvalis::Match::MatchFlowState state) const {
        return static_cast<int>(std::count(requested.begin(), requested.end(), state));
    }
};

class FakeMatchFlowWindows final : public Corvalis::Match::IMatchFlowWindows, public LoggingFake {
public:
    int splashes = 0;
    int matchmakingExits = 0;

    Platform::Task<void> ShowLoadingSplashAsync() override {
        ++splashes;
        Log("windows.ShowLoadingSplash");
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<void> ExitTopOfMatchMakingLayerAsync() override {
        ++matchmakingExits;
        Log("windows.ExitTop MatchMaking");
        return Platform::Task<void>::CompletedTask();
    }
};

// The answers of the backend's lobby, each as the matchmaking entry hands it over.
struct LobbyAnswers {
    [[nodiscard]] static Orvex::Net::Object EnterLobby() {
        return Orvex::Net::Object::Make(duvessa::user_proto::EnterLobbyResponse());
    }
    [[nodiscard]] static Orvex::Net::Object InsufficientFunds() {
        return Orvex::Net::Object::Make(brelmont::duvessa::user_proto::InsufficientFundsError());
    }
    [[nodiscard]] static Orvex::Net::Object ConnectionError() {
        return Orvex::Net::Object::Make(duvessa::user_proto::ConnectionError());
    }
    // No answer: the send failed or the connection closed first.
    [[nodiscard]] static Orvex::Net::Object None() { return Orvex::Net::Object(); }
};

// Answers each entry with the next scripted answer (EnterLobby once the
// script is used up); with hold the answer waits until Answer is called.
class FakeMatchmakingEntry final : public Corvalis::Services::IMatchmakingEntry, public LoggingFake {
public:
    std::vector<std::string> tierIds;
    std::deque<Orvex::Net::Object> answers;
    bool hold = false;
    // Runs inside EnterMatchmaking, before the answer (a grant may follow).
    std::function<void()> onEntered;

    Platform::Task<Orvex::Net::Object> EnterMatchmaking(std::string tierId) override {
        Log("matchmaking.Enter " + tierId);
        tierIds.push_back(std::move(tierId));
        if (onEntered) onEntered();
        if (hold) {
            held_.emplace_back();
            return held_.back().GetTask();
        }
        return Platform::Task<Orvex::Net::Object>::FromResult(NextAnswer());
    }
    // Completes the held entries with the next answers.
    void Answer() {
        auto held = std::move(held_);
        held_.clear();
        for (auto& source : held) source.TrySetResult(NextAnswer());
    }

private:
    Orvex::Net::Object NextAnswer() {
        if (answers.empty()) return LobbyAnswers::EnterLobby();
        Orvex::Net::Object answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<Platform::TaskCompletionSource<Orvex::Net::Object>> held_;
};

class FakeInterstitialValidator final : public Corvalis::Match::IGameInterstitialConditionValidator {
public:
    bool canShow = true;
    bool CanShowAd() override { return canShow; }
};

// A validator of another type than the game's: never shows an ad.
class FakeOtherInterstitialValidator final : public Corvalis::Match::IInterstitialConditionValidator {
public:
    bool CanShowAd() override { return true; }
};

// The interstitial ads manager; a shown ad completes when CompleteAd is called.
class FakeInterstitialAdsManager final : public Corvalis::Match::IInterstitialAdsManager, public LoggingFake {
public:
    Corvalis::Match::IInterstitialConditionValidator* validator = nullptr;
    int shows = 0;
    std::function<void(bool)> pendingCompletion;

    Corvalis::Match::IInterstitialConditionValidator* ConditionValidator() override { return validator; }
    void ShowAd(std::function<void(bool)> onCompleted) override {
        ++shows;
        Log("ads.ShowInterstitial");
        pendingCompletion = std::move(onCompleted);
    }
    void CompleteAd(bool success) {
        if (pendingCompletion) pendingCompletion(success);
    }
};

class FakeMatchAdsServiceLocator final : public Corvalis::Match::IAdsServiceLocator {
public:
    Corvalis::Match::IInterstitialAdsManager* interstitials = nullptr;
    Corvalis::Match::IInterstitialAdsManager* GetInterstitialAdsManagerOrNull() override {
        return interstitials;
    }
};

class FakeRatePopupService final : public Corvalis::Match::IRatePopupService, public LoggingFake {
public:
    int initializations = 0;
    void Initialize() override {
        ++initializations;
        Log("rate.Initialize");
    }
};

// One of each, all writing to `log`, and the game manager's services over them.
struct FakeMatchFlowSeams {
    explicit FakeMatchFlowSeams(AppCallLog& log) {
        states.log = &log;
        windows.log = &log;
        matchmaking.log = &log;
        interstitials.log = &log;
        rate.log = &log;
        ads.interstitials = &interstitials;
    }
    FakeMatchFlowSeams(const FakeMatchFlowSeams&) = delete;
    FakeMatchFlowSeams& operator=(const FakeMatchFlowSeams&) = delete;

    [[nodiscard]] Corvalis::Match::GameManagerServices Services() {
        return {&states, &matchmaking, &windows, &ads, &rate};
    }

    FakeMatchFlowStates states;
    FakeMatchFlowWindows windows;
    FakeMatchmakingEntry matchmaking;
    FakeInterstitialAdsManager interstitials;
    FakeMatchAdsServiceLocator ads;
    FakeRatePopupService rate;
};

}  // namespace CorvaTest
