#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "characters/CharacterServices.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "rewards/screens/CardPackScreenSeams.h"

// Scriptable fakes of the card-pack screens' seams towards the ads part and
// the player's profile. Main thread.
namespace CorvaTest {

// A rewarded-ad manager: initialised and with an ad ready as told; the
// registered ad-ready actions are kept (once each) and run by MakeAdReady.
template <class Interface>
class FakeCardPackAdsManagerBase : public Interface {
public:
    [[nodiscard]] bool PreloadAd(Corvalis::UI::AdReadyAction onAdIsReady) override {
        ++preloadCount;
        if (!initialized) return false;
        if (adReady) return true;
        if (onAdIsReady && std::find(waiting.begin(), waiting.end(), onAdIsReady) == waiting.end()) {
            waiting.push_back(std::move(onAdIsReady));
        }
        return false;
    }
    void ShowAd(Corvalis::UI::AdCustomParameters customParameters,
                std::function<void(bool)> onShown) override {
        shown.push_back(std::move(customParameters));
        if (onShown) onShown(true);
    }
    void UnregisterFromAdsPreload(const Corvalis::UI::AdReadyAction& onAdIsReady) override {
        waiting.erase(std::remove(waiting.begin(), waiting.end(), onAdIsReady), waiting.end());
    }
    [[nodiscard]] Corvalis::UI::AdCustomParameters CustomParametersWithToken() override {
        return {{"token_data", token}};
    }

    // An ad becomes ready: every waiting action runs once.
    void MakeAdReady() {
        adReady = true;
        std::vector<Corvalis::UI::AdReadyAction> ready;
        ready.swap(waiting);
        for (const auto& action : ready) (*action)();
    }

    bool initialized = true;
    bool adReady = false;
    std::string token = "reward-token";
    int preloadCount = 0;
    std::vector<Corvalis::UI::AdReadyAction> waiting;
    std::vector<Corvalis::UI::AdCustomParameters> shown;
};

// The acceleration state of the "victory" group: each request completes
// within the call with `answer` (or stays pending while `holdRequests`),
// setting the current state and slot index as a success answer does.
class FakeGachaAccelerationStateResolver final
    : public Corvalis::UI::IGachaAccelerationVideoAdsStateResolver {
public:
    [[nodiscard]] Platform::Subscription SubscribeAdsStateUpdated(StateUpdated callback) override {
        return updated.Subscribe(std::move(callback));
    }
    [[nodiscard]] std::optional<Corvalis::UI::ProgressiveAdsState> CurrentProgressionState() const override {
        return current;
    }
    [[nodiscard]] std::uint32_t CurrentSlotIndex() const override { return currentSlotIndex; }
    [[nodiscard]] Platform::Task<void> SendGetCyclicVideoAdsStateRequest() override {
        ++requestCount;
        if (holdRequests) {
            pending.emplace_back();
            return pending.back().GetTask();
        }
        Answer();
        return Platform::Task<void>::CompletedTask();
    }

    // Applies `answer` as the backend's and raises the update.
    void Answer() {
        current = answer;
        currentSlotIndex = answerSlotIndex;
        updated.Raise(true, current);
    }
    // Answers every held request.
    void ReleaseRequests() {
        std::vector<Platform::TaskCompletionSource<void>> held;
        held.swap(pending);
        for (auto& request : held) {
            Answer();
            request.TrySetResult();
        }
    }
    // The collected acceleration's report of a new cycle state.
    void ReportCycle(Corvalis::UI::ProgressiveAdsState state) {
        current = state;
        updated.Raise(true, current);
    }
    [[nodiscard]] std::size_t SubscriberCount() const { return updated.HandlerCount(); }

    std::optional<Corvalis::UI::ProgressiveAdsState> current;
    std::uint32_t currentSlotIndex = 0;
    Corvalis::UI::ProgressiveAdsState answer;
    std::uint32_t answerSlotIndex = 1;
    bool holdRequests = false;
    int requestCount = 0;

private:
    Platform::EventSource<bool, const std::optional<Corvalis::UI::ProgressiveAdsState>&> updated;
    std::vector<Platform::TaskCompletionSource<void>> pending;
};

class FakeGachaAccelerationAdsManager final
    : public FakeCardPackAdsManagerBase<Corvalis::UI::IGachaAccelerationAdsManager> {
public:
    [[nodiscard]] Corvalis::UI::IGachaAccelerationVideoAdsStateResolver& StateResolver() override {
        return resolver;
    }
    FakeGachaAccelerationStateResolver resolver;
};

class FakeExtraCardAdsManager final : public FakeCardPackAdsManagerBase<Corvalis::UI::IExtraCardAdsManager> {
};

// The locator with either manager present or absent.
class FakeCardPackAdsLocator final : public Corvalis::UI::ICardPackAdsLocator {
public:
    [[nodiscard]] Corvalis::UI::IGachaAccelerationAdsManager* GetGachaAccelerationAdsManagerOrNull()
        override {
        return hasAcceleration ? &acceleration : nullptr;
    }
    [[nodiscard]] Corvalis::UI::IExtraCardAdsManager* GetExtraCardAdsManagerOrNull() override {
        return hasExtraCard ? &extraCard : nullptr;
    }
    FakeGachaAccelerationAdsManager acceleration;
    FakeExtraCardAdsManager extraCard;
    bool hasAcceleration = true;
    bool hasExtraCard = true;
};

// The offer condition as told; records the card counts it was asked about.
class FakeExtraCardConditionValidator final : public Corvalis::UI::IExtraCardConditionValidator {
public:
    [[nodiscard]] bool CanShowAd(int rewardsReceived) override {
        asked.push_back(rewardsReceived);
        return canShow;
    }
    bool canShow = false;
    std::vector<int> asked;
};

// The player's profile at a set level.
class FakePlayerLevel final : public Corvalis::Characters::IPlayerProfile {
public:
    [[nodiscard]] std::uint32_t Level() override { return level; }
    std::uint32_t level = 1;
};

}  // namespace CorvaTest
