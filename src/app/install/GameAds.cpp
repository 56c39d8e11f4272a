/*
 * Binds the advertising part of the game's container, one numbered row per call, and supplies two
 * small adapters over the ad validators. The factories look their dependencies up when an object
 * is first needed, so rows may be bound in any order as long as those they rely on are bound
 * before something resolves them. Rows meet through shared contracts: the reward resolvers use the
 * network managers, the calculator and the card packs of other rows, and the managers are reached
 * through the locator of row 31. The caller's lifetime goes to a row's main bindings, while the
 * helper bindings beside them are fixed as single.
 */
#include "app/install/GameAds.h"

#include "app/states/startup/CardPackAdsLocator.h"
#include "app/states/startup/GameAdsServiceLocator.h"
#include "commerce/ads/AdsCallbackHandler.h"
#include "commerce/ads/AdsRewardCalculator.h"
#include "commerce/ads/AdsRewardIconComponent.h"
#include "commerce/ads/CorvaAdsAppKeyProvider.h"
#include "commerce/ads/CorvaVideoAdsErrorResolver.h"
#include "commerce/ads/ExtraCardConditionValidator.h"
#include "commerce/ads/ExtraCardRewardResolver.h"
#include "commerce/ads/GameAdsAdapters.h"
#include "commerce/ads/IProgressiveAdsSource.h"
#include "commerce/ads/TornelGachaAccelerationRewardResolver.h"
#include "commerce/ads/TornelInterstitialConditionValidator.h"
#include "commerce/ads/VideoProgressiveAdsRewardResolver.h"
#include "match/driver/MatchSeams.h"
#include "match/flow/MatchFlowSeams.h"
#include "match/results/RewardsSeams.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/ads/GachaAccelerationNetworkManager.h"
#include "monetization/ads/InterstitialAdsManager.h"
#include "monetization/ads/VideoAdsNetworkManager.h"
#include "net/backend/VorlinkComm.h"
#include "services/game/GameNetworkServicesManager.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"
#include "windows/menus/SettingsPopupSeams.h"

namespace Corvalis::Install {

// Asks the validator class and not an instance, so the switch can be read without building a
// validator and the profile and ad managers it needs.
bool GameExtraCardFeature::IsFeatureEnabled() const {
    return Ads::ExtraCardConditionValidator::IsFeatureEnabled();
}

// Null has two causes: the stack has no interstitial manager, or its condition validator does not
// implement the banner interface. The pointer form of dynamic_cast turns the second case into null
// instead of an exception, so callers have one check to make.
UI::IInterstitialBannerValidator* GameInterstitialAdsLocator::GameInterstitialValidatorOrNull() {
    auto* manager = stack_.GetAdManagerOrNull<Orvex::ZQAdsImplementation::InterstitialAdsManager>();
    return manager != nullptr
               ? dynamic_cast<UI::IInterstitialBannerValidator*>(&manager->ConditionValidator())
               : nullptr;
}

namespace {

using Platform::DiContainer;

}  // namespace

// Returns whether the number belongs to this group, so a caller can offer it a number without
// knowing the split. For example, 24 binds the video network manager and returns true, while 33
// reaches the default, binds nothing and returns false. Each case returns by itself, so the order
// of the cases has no effect.
bool BindGameAdsRow(DiContainer& c, int number, BindingLifetime lifetime) {
    switch (number) {
        case 22: {
            auto binding =
                c.Bind<Orvex::ZQAdsImplementation::IAdsAppKeyProvider>().To<Ads::CorvaAdsAppKeyProvider>();
            ApplyLifetime(binding, lifetime);
            return true;
        }
        case 23: {
            auto binding = c.Bind<Orvex::ZQAdsImplementation::IVideoAdsErrorResolver>()
                               .To<Ads::CorvaVideoAdsErrorResolver>();
            ApplyLifetime(binding, lifetime);
            return true;
        }
        // Rows 27 and 28 both resolve this manager; whether they share one object is decided by
        // the lifetime given here.
        case 24: {
            auto binding =
                c.Bind<Orvex::ZQAdsImplementation::VideoAdsNetworkManager>().FromMethod([](DiContainer& d) {
                    return std::make_shared<Orvex::ZQAdsImplementation::VideoAdsNetworkManager>(
                        d.Resolve<Orvex::Net::VorlinkComm>());
                });
            ApplyLifetime(binding, lifetime);
            return true;
        }
        case 25: {
            // The calculator, and the offer screens' icons through it.
            auto binding =
                c.Bind<Orvex::ZQAdsImplementation::IAdsRewardCalculator, Ads::AdsRewardCalculator>()
                    .FromMethod([](DiContainer& d) {
                        // Both contracts come from this one factory. The concrete type is listed
                        // as well because the icon provider below resolves the calculator by it,
                        // not by the interface.
                        return std::make_shared<Ads::AdsRewardCalculator>(
                            d.Resolve<Match::IPlayerProfileManager>());
                    });
            ApplyLifetime(binding, lifetime);
            // Always single, whatever lifetime the row was given, since ApplyLifetime is used on
            // the calculator's binding alone.
            c.Bind<Ads::IAdsRewardIconProvider>()
                .FromMethod([](DiContainer& d) {
                    return std::make_shared<Ads::CalculatorRewardIcons>(
                        d.Resolve<Ads::AdsRewardCalculator>());
                })
                .AsSingle();
            return true;
        }
        case 26: {
            // The match flow and the shop reach it through the interstitial
            // manager (row 31).
            auto binding = c.Bind<Orvex::ZQAdsImplementation::IAdConditionValidator,
                                  Ads::TornelInterstitialConditionValidator>()
                               .FromMethod([](DiContainer& d) {
                                   // The profile manager is required, but the rate popup service
                                   // is asked for with TryResolve, so a program that does not bind
                                   // one can still build the validator.
                                   return std::make_shared<Ads::TornelInterstitialConditionValidator>(
                                       d.Resolve<Match::IPlayerProfileManager>(),
                                       d.TryResolve<Match::IRatePopupService>());
                               });
            ApplyLifetime(binding, lifetime);
            return true;
        }
        // Row 30's resolver takes this manager, so a program that binds row 30 needs this row as
        // well.
        case 29: {
            auto binding = c.Bind<Orvex::ZQAdsImplementation::GachaAccelerationNetworkManager>().FromMethod(
                [](DiContainer& d) {
                    return std::make_shared<Orvex::ZQAdsImplementation::GachaAccelerationNetworkManager>(
                        SharedConnection(d));
                });
            ApplyLifetime(binding, lifetime);
            return true;
        }
        case 27: {
            // The progressive videos' rewards: the card packs and the rewards
            // window they open, and the managers' states through the locator.
            auto binding =
                c.Bind<Orvex::ZQAdsImplementation::IVideoAdsRewardResolver>().FromMethod([](DiContainer& d) {
                    // Draws on several rows: the network manager from 24, the calculator from 25
                    // and the ad managers from 31. The card packs and the rewards window are bound
                    // just below, which is early enough because this factory does not run until
                    // the resolver is resolved.
                    return std::make_shared<Ads::VideoProgressiveAdsRewardResolver>(
                        d.Resolve<Orvex::Net::VorlinkComm>(),
                        d.Resolve<Orvex::ZQAdsImplementation::VideoAdsNetworkManager>(),
                        d.Resolve<Orvex::ZQAdsImplementation::IAdsRewardCalculator>(),
                        d.Resolve<Orvex::Qbx::IQbxServiceRemoteBackend>(), d.Resolve<Ads::IGameAdManagers>(),
                        d.Resolve<Ads::IAdRewardCardPacks>(), d.Resolve<Ads::IAdRewardsWindow>());
                });
            ApplyLifetime(binding, lifetime);
            // Row 30 resolves these card packs too, so dropping this row would leave the gacha
            // resolver without them. Being single, one object serves both.
            c.Bind<Ads::IAdRewardCardPacks>().To<Ads::GameAdRewardCardPacks>().AsSingle();
            c.Bind<Ads::IAdRewardsWindow>()
                .FromMethod([](DiContainer& d) {
                    return std::make_shared<Ads::GameAdRewardsWindow>(
                        d.Resolve<Match::IRewardsWindowEntry>());
                })
                .AsSingle();
            return true;
        }
        // Takes the same network manager and calculator contracts as row 27, but neither the ad
        // managers nor a card-pack or window seam, so it does not depend on row 31.
        case 28: {
            auto binding =
                c.Bind<Orvex::ZQAdsImplementation::IExtraCardRewardResolver>().FromMethod([](DiContainer& d) {
                    return std::make_shared<Ads::ExtraCardRewardResolver>(
                        d.Resolve<Orvex::Net::VorlinkComm>(),
                        d.Resolve<Orvex::ZQAdsImplementation::VideoAdsNetworkManager>(),
                        d.Resolve<Orvex::ZQAdsImplementation::IAdsRewardCalculator>(),
                        d.Resolve<Orvex::Qbx::IQbxServiceRemoteBackend>());
                });
            ApplyLifetime(binding, lifetime);
            return true;
        }
        case 30: {
            // The contract is the library's own resolver class and the object is the game's
            // subclass, so code that asks for the library type gets the game's behaviour.
            auto binding = c.Bind<Orvex::ZQAdsImplementation::GachaAccelerationRewardResolver>().FromMethod(
                [](DiContainer& d) {
                    return std::make_shared<Ads::TornelGachaAccelerationRewardResolver>(
                        SharedConnection(d),
                        d.Resolve<Orvex::ZQAdsImplementation::GachaAccelerationNetworkManager>(),
                        d.Resolve<Ads::IAdRewardCardPacks>());
                });
            ApplyLifetime(binding, lifetime);
            return true;
        }
        // Give this row a lifetime that keeps one locator. The seams below hold references into
        // its stack, and with a transient binding each of them would resolve a locator of its own
        // and so see a different stack.
        case 31: {
            // The locator owning the ad stack (built by Initialize once the
            // container is kept), and the seams over the stack, each looking
            // its managers up at each call.
            auto binding = c.Bind<States::GameAdsServiceLocator, States::IAdsServiceLocator,
                                  States::IAdPreloader, Match::IAdsServiceLocator>()
                               .FromMethod([](DiContainer&) {
                                   // Takes nothing from the container, so resolving the locator
                                   // does not pull in the reward resolvers. That matters because
                                   // row 27's resolver itself comes back here through
                                   // IGameAdManagers.
                                   return std::make_shared<States::GameAdsServiceLocator>();
                               });
            ApplyLifetime(binding, lifetime);
            // Captured by copy in each factory below, because the factories run after this
            // function has returned and a reference to the local would be gone by then. It
            // resolves the locator when called, so binding the row creates no locator.
            auto stackOf = [](DiContainer& d) -> Orvex::ZQAdsImplementation::AdsServiceLocator& {
                return d.Resolve<States::GameAdsServiceLocator>().Stack();
            };
            // The stack itself, for the promotion actions' progressive video.
            c.Bind<Orvex::ZQAdsImplementation::AdsServiceLocator>()
                .FromMethod([stackOf](DiContainer& d) {
                    // A pointer that owns nothing: the stack is part of the locator and goes with
                    // it, so the container must not delete it through this binding.
                    return std::shared_ptr<Orvex::ZQAdsImplementation::AdsServiceLocator>(
                        std::shared_ptr<void>(), &stackOf(d));
                })
                .AsSingle();
            c.Bind<UI::ICardPackAdsLocator>()
                .FromMethod([stackOf](DiContainer& d) {
                    return std::make_shared<States::CardPackAdsLocator>(stackOf(d));
                })
                .AsSingle();
            c.Bind<Ads::IProgressiveAdsSource>()
                .FromMethod([stackOf](DiContainer& d) {
                    return std::make_shared<Ads::LocatedProgressiveAdsSource>(stackOf(d));
                })
                .AsSingle();
            // Row 27's resolver and row 32's validator get at the managers through this seam, so
            // neither has to know the stack's type.
            c.Bind<Ads::IGameAdManagers>()
                .FromMethod([stackOf](DiContainer& d) {
                    return std::make_shared<Ads::LocatedGameAdManagers>(stackOf(d));
                })
                .AsSingle();
            c.Bind<UI::IInterstitialAdsLocator>()
                .FromMethod([stackOf](DiContainer& d) {
                    return std::make_shared<GameInterstitialAdsLocator>(stackOf(d));
                })
                .AsSingle();
            return true;
        }
        case 34: {
            // The heartbeat of the backend connection and the main menu's
            // music (the menus' music seam, bound with the menu services
            // before anything resolves this row).
            auto binding =
                c.Bind<Orvex::ZQAdsImplementation::IAdsCallbackHandler>().FromMethod([](DiContainer& d) {
                    // The network services manager must be bound, while the music is optional, so
                    // a program without a main menu can still build the handler.
                    return std::make_shared<Ads::AdsCallbackHandler>(
                        d.Resolve<Services::GameNetworkServicesManager>(),
                        d.TryResolve<UI::IMainMenuMusic>());
                });
            ApplyLifetime(binding, lifetime);
            return true;
        }
        case 32: {
            // The card-pack screens' extra-card rule, and its feature switch
            // as the ads initialisation reads it.
            auto binding =
                c.Bind<UI::IExtraCardConditionValidator, Ads::ExtraCardConditionValidator>().FromMethod(
                    [](DiContainer& d) {
                        // Resolving the validator reaches the ad managers and through them row
                        // 31's locator, so that row must be bound by then.
                        return std::make_shared<Ads::ExtraCardConditionValidator>(
                            d.Resolve<Match::IPlayerProfileManager>(), d.Resolve<Ads::IGameAdManagers>());
                    });
            ApplyLifetime(binding, lifetime);
            // A second interface with the same short name but from the States namespace, bound to
            // a separate adapter. Reading the feature switch through it builds no validator and so
            // does not touch the ad stack. It takes the row's lifetime as well, unlike the helper
            // bindings of other rows.
            auto feature = c.Bind<States::IExtraCardConditionValidator>().To<GameExtraCardFeature>();
            ApplyLifetime(feature, lifetime);
            return true;
        }
        default:
            // Tells the caller that the row is not one of these and that the container was left
            // unchanged.
            return false;
    }
}

}  // namespace Corvalis::Install
