#pragma once

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "TablesFixture.h"
#include "app/headless/startup/HeadlessLoadServices.h"
#include "app/states/menu/MainMenuState.h"
#include "app/states/privacy/GdprState.h"
#include "app/states/privacy/UserPrivacyImplementation.h"
#include "app/states/startup/AdsInitialisationState.h"
#include "app/states/startup/PromoSystemLoadState.h"
#include "core/config/ConfigurationService.h"
#include "core/states/ZQStatesManager.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "match/driver/MatchSeams.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "services/IUserPrivacyImplementation.h"
#include "services/UserProfileData.h"
#include "support/FakeAppStateSeams.h"
#include "support/FakeInAppPurchasesService.h"
#include "support/FakeLoadChainSeams.h"
#include "support/FakePrivacySeams.h"

namespace LoadChainTest {

class FakeProfileManager final : public Corvalis::Match::IPlayerProfileManager {
public:
    Corvalis::Services::LocalPlayerProfileData profile;
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
};

// The remote feature switches a case turns on (every row at level 0).
struct Switches {
    bool gdpr = false;
    bool gacha = false;
    bool progressiveAds = false;
    bool interstitials = false;
};

// The start-up chain from the promotion load to the main menu, as the game
// registers it (the promotion load and ads states new at each entry, the
// consent state and the main menu kept), made by a container over the seams'
// fakes, the engine's delegates of the headless programs, the real privacy
// implementation and the bundled tables. The promotion load state is the
// initial state: Start() enters it.
class LoadChainTest : public TablesTest::TablesTest {
protected:
    using ZQStatesManager = Orvex::StatesManager::ZQStatesManager;
    using Caching = Orvex::StatesManager::ZQStatesCachingMode;

    LoadChainTest() {
        namespace S = Corvalis::States;
        manager = Platform::GameObject::Create("States")->AddComponent<ZQStatesManager>();
        container.Bind<ZQStatesManager>().FromInstance(manager);
        container.Bind<S::IGameWindows>().FromInstance(&seams.windows);
        container.Bind<S::IPendingPurchaseQbxUpdateHandler>().FromInstance(&purchases);
        container.Bind<Orvex::PromoSystem::IPromoEngineStartup>().FromInstance(&promo);
        delegates.Bind(container);
        container.Bind<S::IAdsServiceLocator>().FromInstance(&ads);
        container.Bind<S::IAdPreloader>().FromInstance(static_cast<S::IAdPreloader*>(&ads));
        container.Bind<S::IExtraCardConditionValidator>().FromInstance(&extraCard);
        container.Bind<S::IAdImpressionAnalytics>().FromInstance(&analytics);
        container.Bind<S::ITutorialStarter>().FromInstance(&seams.tutorial);
        container.Bind<Corvalis::Services::IUserPrivacyImplementation>()
            .To<S::UserPrivacyImplementation>()
            .AsSingle();
        container.Bind<S::IGdprConsentRecord>().FromInstance(&consent);
        container.Bind<S::IPrivacyWindows>().FromInstance(&popups);
        container.Bind<S::ISocialServicesPrivacy>().FromInstance(&social);
        container.Bind<Corvalis::Match::IPlayerProfileManager>().FromInstance(&profiles);
        container.Bind<Orvex::InAppPurchasing::IInAppPurchasesService>().FromInstance(&store);

        setup.RegisterState<S::AdsInitialisationState>(false, Caching::DiscardInstanceAfterExit);
        setup.RegisterState<S::PromoSystemLoadState>(true, Caching::DiscardInstanceAfterExit);
        setup.RegisterState<S::GdprState>(false, Caching::KeepInstanceAfterExit);
        setup.RegisterState<S::MainMenuState>(false, Caching::KeepInstanceAfterExit);

        purchases.log = &seams.log;
        promo.log = &seams.log;
        ads.SetLog(&seams.log);
        analytics.log = &seams.log;
        consent.log = &seams.log;
        popups.log = &seams.log;
        social.SetLog(&seams.log);
        SetSwitches({});
    }
    void TearDown() override {
        // A reset leaves no hooks behind for the next test's engine.
        Corvalis::States::PromoSystemLoadState::ResetPromoSystemLoadState();
        TablesTest::TearDown();
    }

    void SetSwitches(const Switches& on) {
        auto row = [](const char* id, bool active) {
            return std::string("{\"id\": \"") + id + "\", \"is_active\": " + (active ? "true" : "false") +
                   ", \"min_level\": 0}";
        };
        Write("table_FeaturesSettings.json", "[" + row("gdpr", on.gdpr) + "," + row("gacha", on.gacha) + "," +
                                                 row("progressive_ads", on.progressiveAds) + "," +
                                                 row("interstitials", on.interstitials) + "," +
                                                 row("localisation", true) + "]");
        Orvex::Configuration::ConfigurationService::ClearEntireCache();
    }

    // Initialising the machine drops its listeners: a fixture adds its own
    // in Listen.
    void Start() {
        manager->Initialize(&instantiator, &setup);
        Listen();
    }
    virtual void Listen() {}
    [[nodiscard]] bool Active(const std::type_info& type) const {
        return manager->ActiveStateType() == Orvex::StatesManager::StateType(type);
    }
    // The machine has settled in `type`: entered, and nothing queued.
    [[nodiscard]] bool SettledIn(const std::type_info& type) const {
        return Active(type) && manager->InternalState() == ZQStatesManager::InternalStates::Idle &&
               manager->GetTransitionsQueueCount() == 0;
    }
    [[nodiscard]] bool Failed() const {
        return manager->InternalState() == ZQStatesManager::InternalStates::Failure;
    }

    CorvaTest::FakeAppStateSeams seams;
    CorvaTest::FakePendingPurchaseHandler purchases;
    CorvaTest::FakePromoEngine promo;
    Corvalis::Headless::HeadlessPromoDelegates delegates;
    CorvaTest::FakeAdsServiceLocator ads;
    CorvaTest::FakeExtraCardConditionValidator extraCard;
    CorvaTest::FakeAdImpressionAnalytics analytics;
    CorvaTest::FakeGdprConsentRecord consent;
    CorvaTest::FakePrivacyWindows popups;
    CorvaTest::FakeSocialServicesPrivacy social;
    FakeProfileManager profiles;
    CorvaTest::FakeInAppPurchasesService store;

    // After the fakes: the states it made go first.
    Platform::DiContainer container;
    Orvex::StatesManager::ZQStatesContainerManagerSetup setup{container};
    Orvex::StatesManager::ZQStatesContainerInstantiator instantiator{container};
    ZQStatesManager* manager = nullptr;
};

}  // namespace LoadChainTest
