#include "app/states/startup/GameAdsServiceLocator.h"

#include <utility>

#include "platform/util/Exceptions.h"

namespace Corvalis::States {

namespace {

// The stack without its four managers: the game binds neither its reward
// resolvers nor its interstitial validator yet, which the managers resolve.
class StackWithoutManagers final : public Orvex::ZQAdsImplementation::AdsServiceLocator {
protected:
    void RegisterManagers(Install::IDependencyResolver&, Orvex::ZQAdsImplementation::IVideoAdsErrorResolver&,
                          Orvex::ZQAdsImplementation::AdsProvider&) override {}
};

}  // namespace

GameAdsServiceLocator::GameAdsServiceLocator()
    : GameAdsServiceLocator(std::make_unique<StackWithoutManagers>()) {}

GameAdsServiceLocator::GameAdsServiceLocator(
    std::unique_ptr<Orvex::ZQAdsImplementation::AdsServiceLocator> stack)
    : stack_(stack ? std::move(stack) : throw Platform::ArgumentNullException("stack")), provider_(*stack_) {}

GameAdsServiceLocator::~GameAdsServiceLocator() = default;

void GameAdsServiceLocator::Initialize(Platform::DiContainer& resolver) {
    if (!resolver_) resolver_ = std::make_unique<Install::ContainerDependencyResolver>(resolver);
    stack_->Initialize(*resolver_);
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
