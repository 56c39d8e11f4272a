/*
 * Connects the ads code to the ad managers, the card-pack service and the rewards window. Managers
 * and service are looked up at each call and not kept, so a call made while one is absent gets
 * null, false or no effect, and a later call can succeed. Both display paths take a completion
 * callback and also call it when the display cannot be opened, so that the caller's flow goes on.
 */
#include "commerce/ads/GameAdsAdapters.h"

#include <exception>

#include "match/results/RewardsSeams.h"
#include "match/results/RewardsWindow.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/ads/ExtraCardAdsManager.h"
#include "monetization/ads/ProgressiveAdsManager.h"
#include "platform/log/Log.h"
#include "rewards/cardpacks/CorvaGachaService.h"
#include "rewards/cardpacks/GachaSlotInfo.h"
#include "rewards/gacha/GachaPackVisual.h"

namespace Corvalis::Ads {

namespace ads = Orvex::ZQAdsImplementation;
using Changes = std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>;

std::shared_ptr<ads::ProgressiveAdsState> LocatedGameAdManagers::ProgressiveState() {
    auto* manager = locator_.GetAdManagerOrNull<ads::ProgressiveAdsManager>();
    return manager != nullptr ? manager->StateResolver().CurrentProgressionState() : nullptr;
}

std::shared_ptr<ads::ProgressiveAdsState> LocatedGameAdManagers::ExtraCardState() {
    auto* manager = locator_.GetAdManagerOrNull<ads::ExtraCardAdsManager>();
    return manager != nullptr ? manager->StateResolver().CurrentProgressionState() : nullptr;
}

bool LocatedGameAdManagers::PreloadExtraCardAd() {
    auto* manager = locator_.GetAdManagerOrNull<ads::ExtraCardAdsManager>();
    // Without a manager the answer is false, which ExtraCardConditionValidator takes as a refusal
    // of the offer.
    return manager != nullptr && manager->PreloadAd(nullptr);
}

Platform::Task<void> GameAdRewardCardPacks::ShowGachaOpenAnimation(
    const Changes& changes, const std::optional<Orvex::Qbx::ContextData>& contextData,
    const std::string& packType, std::function<void()> onAnimationFinish) {
    Orvex::Gacha::CorvaGachaService* service = Orvex::Gacha::CorvaGachaService::CorvaInstance();
    const Orvex::Gacha::GachaPackVisual* visual = Orvex::Gacha::GachaPackVisuals::Get(packType);
    if (service == nullptr || visual == nullptr) {
        Platform::Log::Warning("[Ads] The card-pack reward \"" + packType +
                               "\" cannot be opened (no card-pack service or visual set).");
        // Nothing will be animated, so the callback is made at once and the returned task is
        // already complete.
        if (onAnimationFinish) onAnimationFinish();
        return Platform::Task<void>::CompletedTask();
    }
    // Null changes leave this list empty, and the opening is still requested with it.
    Orvex::Gacha::CorvaGachaService::ChangeList list;
    if (changes != nullptr) {
        for (const auto& change : changes->GetValues(nullptr, nullptr)) list.push_back(change);
    }
    return service->ShowGachaOpenAnimation(list, contextData, visual, 0, std::move(onAnimationFinish));
}

std::optional<std::string> GameAdRewardCardPacks::UpdateGachaSlot(const std::string& updatedSlot) {
    Orvex::Gacha::CorvaGachaService* service = Orvex::Gacha::CorvaGachaService::CorvaInstance();
    if (service == nullptr) return std::nullopt;
    const std::optional<Orvex::Gacha::GachaSlotInfo> slot = service->UpdateGachaSlot(updatedSlot);
    if (!slot) return std::nullopt;
    // The two empty answers differ: nullopt means that there is no service or that it returned no
    // slot, while an empty string means a slot without a card-pack id. Test for a value before
    // reading the text.
    return slot->GachaId.value_or(std::string());
}

void GameAdRewardCardPacks::SendGetSlotsRequest() {
    if (Orvex::Gacha::CorvaGachaService* service = Orvex::Gacha::CorvaGachaService::CorvaInstance()) {
        (void)service->SendGetSlotsRequest();
    }
}

void GameAdRewardsWindow::ShowRewards(const Changes& changes, std::function<void()> onAnimationFinish) {
    // The window's finish handlers and the failure handler below need the same callback, so they
    // share one object; moving the function into one of them would leave the others without it.
    auto finish = std::make_shared<std::function<void()>>(std::move(onAnimationFinish));
    (void)entry_
        .ReplaceTopAsyncWithParameters(
            [changes, finish](Match::RewardsWindow* window) -> Platform::Task<void> {
                // Null changes cannot be dereferenced, so the window is set up with an empty card
                // list and still receives the finish handler.
                if (changes == nullptr) {
                    return window->SetupAsync(std::vector<Orvex::Gacha::RewardCardData>{}, [finish] {
                        if (*finish) (*finish)();
                    });
                }
                return window->SetupAsync(*changes, [finish] {
                    if (*finish) (*finish)();
                });
            })
        .ContinueWith([finish](const Platform::Task<void>& opened) {
            try {
                // Rethrows the error of a failed opening. After a success it just returns, and the
                // finish call is left to the window, so the callback is not made a second time
                // here.
                opened.GetResult();
            } catch (const std::exception& error) {
                Platform::Log::Error(
                    std::string("[Ads] The rewards window of a video reward did not open: ") + error.what());
                // After a failure the window may not reach its own finish handler, so the callback
                // is made here. The test is needed because calling an empty std::function throws.
                if (*finish) (*finish)();
            }
        });
}

}  // namespace Corvalis::Ads
