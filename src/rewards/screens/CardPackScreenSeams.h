#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"

// The seams of the card-pack screens towards the ads part, which is built
// above them: the two rewarded-ad managers the screens use (card-pack
// acceleration and extra card), the acceleration state of the "victory" slot
// group and the extra card's offer condition. The ads part implements them
// and binds its locator and validator in the application's container; the
// screens resolve them from the container that injects their windows, and
// tests bind scriptable fakes. Every call comes on the main thread, inside a
// frame.
namespace Corvalis::UI {

// The backend's state of one rewarded-ad cycle.
struct ProgressiveAdsState {
    // No ad of the current cycle is left.
    bool IsCycleDepleted = false;
};

// An action registered for the moment an ad becomes ready. The pointer is
// the action's identity: unregistering takes the same pointer back.
using AdReadyAction = std::shared_ptr<const std::function<void()>>;
// An ad's custom parameters (one entry "token_data" with the current server
// reward token for the two managers here).
using AdCustomParameters = std::map<std::string, std::string>;

// One rewarded-ad manager.
class ICardPackAdsManager {
public:
    virtual ~ICardPackAdsManager() = default;
    // False when the manager is not initialised; otherwise true when an ad
    // is ready now, else registers `onAdIsReady` (may be null) and calls it
    // once an ad becomes ready.
    [[nodiscard]] virtual bool PreloadAd(AdReadyAction onAdIsReady) = 0;
    // Shows the manager's rewarded ad (nothing when not initialised); the
    // reward reaches the game as events, never through this call.
    // `onShown` may be empty.
    virtual void ShowAd(AdCustomParameters customParameters, std::function<void(bool shown)> onShown) = 0;
    // Removes a registered ad-ready action (only when initialised); an
    // action never registered changes nothing.
    virtual void UnregisterFromAdsPreload(const AdReadyAction& onAdIsReady) = 0;
    // The token resolver's custom parameters for the manager's next ad.
    [[nodiscard]] virtual AdCustomParameters CustomParametersWithToken() = 0;
};

// The acceleration state of the "victory" slot group as the backend reports it.
class IGachaAccelerationVideoAdsStateResolver {
public:
    // (success, current state or none)
    using StateUpdated = std::function<void(bool success, const std::optional<ProgressiveAdsState>& state)>;

    virtual ~IGachaAccelerationVideoAdsStateResolver() = default;
    // OnAdsStateUpdated: raised after each state answer (success = the answer
    // was a success) and, with success true, when a collected acceleration
    // reports the new cycle state. Dropping the subscription removes it.
    [[nodiscard]] virtual Platform::Subscription SubscribeAdsStateUpdated(StateUpdated callback) = 0;
    // None before the first successful answer.
    [[nodiscard]] virtual std::optional<ProgressiveAdsState> CurrentProgressionState() const = 0;
    // The 1-based slot index the current state belongs to.
    [[nodiscard]] virtual std::uint32_t CurrentSlotIndex() const = 0;
    // Asks the backend for the group's state; completes once the answer (or
    // its absence) has been applied and OnAdsStateUpdated raised.
    [[nodiscard]] virtual Platform::Task<void> SendGetCyclicVideoAdsStateRequest() = 0;
};

// The rewarded ad that speeds a slot's unlock up ("placementGachaAcceleration").
class IGachaAccelerationAdsManager : public ICardPackAdsManager {
public:
    [[nodiscard]] virtual IGachaAccelerationVideoAdsStateResolver& StateResolver() = 0;
};

// The rewarded ad of the extra reward card ("placementExtraCard"). Its reward
// arrives as VideoAds::OnExtraCardRewarded.
class IExtraCardAdsManager : public ICardPackAdsManager {};

// The ads locator as the card-pack screens ask it: the registered manager of
// each kind, or null. It extends the application's ads locator, which
// implements it.
class ICardPackAdsLocator {
public:
    virtual ~ICardPackAdsLocator() = default;
    [[nodiscard]] virtual IGachaAccelerationAdsManager* GetGachaAccelerationAdsManagerOrNull() = 0;
    [[nodiscard]] virtual IExtraCardAdsManager* GetExtraCardAdsManagerOrNull() = 0;
};

// Whether the extra card is offered at the end of a pack opening: the
// progressive-ads and card-pack features are both on, the player's level
// is at least min_level of row 0 of RewardedAdsExtraCardSettings,
// `rewardsReceived` is below that row's max_cards_received_to_show, the
// extra-card ad cycle is not depleted and an extra-card ad is ready now.
class IExtraCardConditionValidator {
public:
    virtual ~IExtraCardConditionValidator() = default;
    [[nodiscard]] virtual bool CanShowAd(int rewardsReceived) = 0;
};

}  // namespace Corvalis::UI
