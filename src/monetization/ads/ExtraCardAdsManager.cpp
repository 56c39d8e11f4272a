/*
 * Hands its collaborators to CustomVideoAdsManager with the action type fixed to CustomAction, so
 * this constructor's callers cannot pick another; ownership of the listener moves to the base.
 */
#include "monetization/ads/ExtraCardAdsManager.h"

#include <utility>

namespace Orvex::ZQAdsImplementation {

ExtraCardAdsManager::ExtraCardAdsManager(::Corvalis::Install::IDependencyResolver& resolver,
                                         VideoAdsNetworkManager& networkManager, IAdProvider& provider,
                                         std::unique_ptr<IAdsListener> listener)
    : CustomVideoAdsManager(resolver, VideoAdsActionType::CustomAction, networkManager, provider,
                            std::move(listener)) {}

}  // namespace Orvex::ZQAdsImplementation
