#pragma once

#include <memory>

#include "app/states/startup/PromoAdsSeams.h"
#include "match/flow/MatchFlowSeams.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/ads/IDependencyResolver.h"

namespace Corvalis::States {

// The ads library's locator as the start-up states and the match flow see it.
// It owns the ad stack. The provider seam sets the library's provider up and
// reports initialised once the SDK has said so; before Initialize it does
// nothing and reports not initialised. Each manager the stack registered is
// behind a seam of its kind (null before Initialize or when the stack holds
// none): initialising it opens its gate, the progressive and extra-card ones
// ask their cycle state through their state resolver, the interstitial one
// shows through its validator. The preload requests preload the interstitial
// and the progressive video. Main thread only.
class GameAdsServiceLocator final : public IAdsServiceLocator, public Match::IAdsServiceLocator {
public:
    GameAdsServiceLocator();
    explicit GameAdsServiceLocator(std::unique_ptr<Orvex::ZQAdsImplementation::AdsServiceLocator> stack);
    ~GameAdsServiceLocator() override;
    GameAdsServiceLocator(const GameAdsServiceLocator&) = delete;
    GameAdsServiceLocator& operator=(const GameAdsServiceLocator&) = delete;

    // Builds the ad stack from the game's bindings (see AdsServiceLocator::Initialize):
    // the game installer calls it once with its container, which outlives the
    // locator; a second call builds nothing.
    void Initialize(Platform::DiContainer& resolver) override;
    [[nodiscard]] Orvex::ZQAdsImplementation::AdsServiceLocator& Stack() noexcept { return *stack_; }

    void PreloadInterstitial() override;
    void PreloadProgressiveRewardedVideo() override;
    [[nodiscard]] IAdProvider& AdProvider() override { return provider_; }
    [[nodiscard]] IAdsManager* GetAdManagerOrNull(AdManagerType type) override;
    [[nodiscard]] Match::IInterstitialAdsManager* GetInterstitialAdsManagerOrNull() override;

private:
    class ManagerSeam;
    class InterstitialSeam;

    class ProviderSeam final : public IAdProvider {
    public:
        explicit ProviderSeam(Orvex::ZQAdsImplementation::AdsServiceLocator& stack) : stack_(stack) {}
        void Setup() override;
        [[nodiscard]] bool IsInitialized() const override;

    private:
        Orvex::ZQAdsImplementation::AdsServiceLocator& stack_;  // owned by the locator seam
    };

    // The container as the ad stack's resolver; set by Initialize. Declared
    // first so that it goes after the stack built from it.
    std::unique_ptr<Install::ContainerDependencyResolver> resolver_;
    std::unique_ptr<Orvex::ZQAdsImplementation::AdsServiceLocator> stack_;
    ProviderSeam provider_;
    // The seams over the registered managers, made by Initialize.
    std::unique_ptr<ManagerSeam> managers_[4];
    std::unique_ptr<InterstitialSeam> interstitial_;
    bool seamsMade_ = false;
};

}  // namespace Corvalis::States
