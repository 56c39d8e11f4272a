/*
 * Decides on the extra-card offer through a chain of refusals that ends with a request to the ad
 * manager. The settings row is cached: the configuration event or the first query loads it,
 * whichever comes first, and later queries share it.
 */
#include "commerce/ads/ExtraCardConditionValidator.h"

#include "commerce/ads/GameAdsSeams.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/driver/MatchSeams.h"
#include "monetization/ads/ProgressiveAdsState.h"
#include "platform/log/Log.h"
#include "services/UserProfileData.h"
#include "tables/Feature.h"
#include "tables/KillSwitchChecker.h"

namespace Corvalis::Ads {

namespace Tables = Configuration;
using LoadedEvent = Orvex::Corvalis::Events::Configuration::ConfigurationLoadedEvent;

// The handler captures `this`. The subscription is the last member, so it is destroyed before the
// row and the flag that the handler writes.
ExtraCardConditionValidator::ExtraCardConditionValidator(Match::IPlayerProfileManager& playerProfileManager,
                                                         IGameAdManagers& adManagers)
    : playerProfileManager_(playerProfileManager),
      extraCardAdsManager_(adManagers),
      configurationLoaded_(Orvex::Core::GlobalEventDispatcher::Subscribe<LoadedEvent>(
          [this](const LoadedEvent&) { Initialize(); })) {}

void ExtraCardConditionValidator::Initialize() {
    // Set even when no row is found, so the warning comes once per load and not at each query.
    initialized_ = true;
    // Dropped first, so a reload that finds no row refuses the offer instead of going on with the
    // old values.
    extraCardSettings.reset();
    if (auto table =
            Orvex::Configuration::ConfigurationService::Get<Tables::RewardedAdsExtraCardSettings>()) {
        extraCardSettings = table->Find(Tables::RewardedAdsExtraCardSettings::DefaultKey);
    }
    if (extraCardSettings == nullptr) Platform::Log::Warning(MissingRowMessage);
}

bool ExtraCardConditionValidator::IsFeatureEnabled() {
    return Tables::KillSwitchChecker::IsFeatureActive(Tables::Feature::ProgressiveAds()) &&
           Tables::KillSwitchChecker::IsFeatureActive(Tables::Feature::Gacha());
}

bool ExtraCardConditionValidator::HasReceivedTooManyRewards(int rewardsReceived) {
    if (!initialized_) Initialize();
    // With a maximum of 3, two received cards pass and three are too many.
    return extraCardSettings == nullptr || rewardsReceived >= extraCardSettings->MaxCardsReceivedToShow();
}

bool ExtraCardConditionValidator::CanShowAd(int rewardsReceived) {
    if (!initialized_) Initialize();
    if (extraCardSettings == nullptr) return false;
    if (!IsFeatureEnabled()) return false;
    if (static_cast<std::int64_t>(playerProfileManager_.PlayerProfile().Level) <
        extraCardSettings->MinLevel()) {
        return false;
    }
    if (HasReceivedTooManyRewards(rewardsReceived)) return false;
    const auto state = extraCardAdsManager_.ExtraCardState();
    // A missing state is no refusal; the decision then rests with the preload.
    if (state != nullptr && state->IsCycleDepleted()) return false;
    // The preload is requested last, so an offer refused above does not cause one.
    return extraCardAdsManager_.PreloadExtraCardAd();
}

}  // namespace Corvalis::Ads
