#include "app/states/startup/GameAdsServiceLocator.h"

#include <utility>

#include "app/install/IDependencyResolver.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::States {

GameAdsServiceLocator::GameAdsServiceLocator()
    : GameAdsServiceLocator(std::make_unique<Orvex::ZQAdsImplementation::AdsServiceLocator>()) {}

GameAdsServiceLocator::GameAdsServiceLocator(
    std::unique_ptr<Orvex::ZQAdsImplementation::AdsServiceLocator> stack)
    : stack_(stack ? std::move(stack) : throw Platform::ArgumentNullException("stack")), provider_(*stack_) {}

GameAdsServiceLocator::~GameAdsServiceLocator() = default;

void GameAdsServiceLocator::Initialize(Install::IDependencyResolver& resolver) {
    stack_->Initialize(resolver);
}

void GameAdsServiceLocator::PreloadInterstitial() {}

void GameAdsServiceLocator::PreloadProgressiveRewardedVideo() {}

IAdsManager* GameAdsServiceLocator::GetAdManagerOrNull(AdManagerType) { return nullptr; }

Match::IInterstitialAdsManager* GameAdsServiceLocator::GetInterstitialAdsManagerOrNull() { return nullptr; }

void GameAdsServiceLocator::ProviderSeam::Setup() {
    if (Orvex::ZQAdsImplementation::AdsProvider* provider = stack_.adProvider()) provider->Setup();
}

bool GameAdsServiceLocator::ProviderSeam::IsInitialized() const {
    Orvex::ZQAdsImplementation::AdsProvider* provider = stack_.adProvider();
    return provider != nullptr && provider->AdsConfiguratorListener().IronSourceInitialised();
}

}  // namespace Corvalis::States
