#include <gtest/gtest.h>

#include <typeinfo>

#include "TablesFixture.h"
#include "accounts/privacy/GdprManager.h"
#include "app/headless/HeadlessServices.h"
#include "app/headless/HeadlessWindows.h"
#include "app/headless/startup/HeadlessLoadServices.h"
#include "app/headless/startup/HeadlessStartupServices.h"
#include "app/install/GameAds.h"
#include "app/install/GamePrivacy.h"
#include "app/install/GameWindows.h"
#include "app/states/menu/MainMenuState.h"
#include "app/states/privacy/GdprState.h"
#include "app/states/privacy/UserPrivacyImplementation.h"
#include "app/states/startup/AdsInitialisationState.h"
#include "app/states/startup/PromoSystemLoadState.h"
#include "core/states/ZQStatesManager.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/native/FakeZrGdpr.h"
#include "platform/native/NativeLibrary.h"
#include "promo/engine/DataAccess.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoStorage.h"
#include "promo/engine/PromoSystem.h"
#include "services/IUserPrivacyImplementation.h"
#include "support/FakeAppStateSeams.h"
#include "support/FakeInAppPurchasesService.h"
#include "support/FakeLoadChainSeams.h"
#include "support/FakePrivacySeams.h"
#include "support/FakeUserPrivacy.h"
#include "tables/KillSwitchChecker.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/GenericPopup.h"

namespace {

namespace PS = Orvex::PromoSystem;
namespace S = Corvalis::States;
using Corvalis::States::AdManagerType;

// An ad manager without ads: initialising is counted, and its cycle-state
// request (when it has cycles) completes at once.
class CountingAdsManager final : public S::IAdsManager, private S::ICustomAdsStateResolver {
public:
    explicit CountingAdsManager(bool hasCycles) : hasCycles_(hasCycles) {}

    void Initialize() override { ++initializations_; }
    // The resolver base is private, so outside callers reach it through this pointer. Null means
    // that there is no cycle state to ask for.
    [[nodiscard]] S::ICustomAdsStateResolver* StateResolver() override { return hasCycles_ ? this : nullptr; }
    [[nodiscard]] int Initializations() const noexcept { return initializations_; }
    [[nodiscard]] int StateRequests() const noexcept { return stateRequests_; }

private:
    // Private in this class, yet called virtually through the resolver pointer. The completed task
    // means that a caller awaiting it needs no further frame.
    [[nodiscard]] Platform::Task<void> SendGetCyclicVideoAdsStateRequest() override {
        ++stateRequests_;
        return Platform::Task<void>::CompletedTask();
    }

    bool hasCycles_;
    int initializations_ = 0;
    int stateRequests_ = 0;
};

// The ad-mediation SDK stand-in: initialised as soon as it is set up.
class CountingAdProvider final : public S::IAdProvider {
public:
    void Setup() override { ++setups_; }
    // Follows from the counter: false until the first Setup, true from then on.
    [[nodiscard]] bool IsInitialized() const override { return setups_ > 0; }
    [[nodiscard]] int Setups() const noexcept { return setups_; }

private:
    int setups_ = 0;
};

// The ad stack without an ad network: the preload requests are counted, no ad
// ever loads; the four managers only count their initialisation.
class CountingAdStack final : public S::IAdsServiceLocator {
public:
    void PreloadInterstitial() override { ++interstitials; }
    void PreloadProgressiveRewardedVideo() override { ++rewardedVideos; }
    [[nodiscard]] int InterstitialPreloads() const noexcept { return interstitials; }
    [[nodiscard]] int RewardedVideoPreloads() const noexcept { return rewardedVideos; }

    [[nodiscard]] CountingAdProvider& AdProvider() override { return provider_; }
    // Gives a manager for each type and never null, unlike what the interface allows.
    [[nodiscard]] S::IAdsManager* GetAdManagerOrNull(S::AdManagerType type) override {
        return &Manager(type);
    }
    // Returns the concrete class, which lets the test read the counters that the interface does
    // not offer.
    [[nodiscard]] CountingAdsManager& Manager(S::AdManagerType type) {
        switch (type) {
            case S::AdManagerType::ProgressiveAds:
                return progressive_;
            case S::AdManagerType::GachaAcceleration:
                return gachaAcceleration_;
            case S::AdManagerType::Interstitial:
                return interstitial_;
            // Leaves the switch for the return at the end, so the function returns on every path.
            // A value outside the enumerators would also end up at the extra-card manager.
            case S::AdManagerType::ExtraCard:
                break;
        }
        return extraCard_;
    }
    // The provider and the managers are members: nothing to build.
    void Initialize(Platform::DiContainer&) override { ++initializations; }
    [[nodiscard]] int Initializations() const noexcept { return initializations; }

private:
    int initializations = 0;
    int interstitials = 0;
    int rewardedVideos = 0;
    CountingAdProvider provider_;
    // The flag decides whether the manager hands out a resolver. Progressive and extra card have
    // one, so the test expects a state request from these two and none is checked for the others.
    CountingAdsManager progressive_{true};
    CountingAdsManager gachaAcceleration_{false};
    CountingAdsManager interstitial_{false};
    CountingAdsManager extraCard_{true};
};

// The chain from the promotion load to the main menu as a headless program
// runs it: the promotion engine itself over the stand-in delegates (in-memory
// promotion records), the stand-in ad stack, the game's privacy service over
// the scripted consent bridge (set up as after a session: nothing cached
// yet), the privacy popups (the game's scrolling popup, on the game's window
// manager) and social services, and the bundled feature switches at level 10.
class HeadlessLoadChain : public TablesTest::TablesTest {
protected:
    using ZQStatesManager = Orvex::StatesManager::ZQStatesManager;
    using Caching = Orvex::StatesManager::ZQStatesCachingMode;

    HeadlessLoadChain() {
        // A process-wide singleton now points at a member of this fixture; TearDown sets it back
        // to null.
        PS::PromoSystem::Instance().SetStorage(&records);
        Platform::Native::NativeLibraries::SetDevice(&device);
        // The answer is empty while SetupGdpr runs and is replaced by a filled one further down.
        // The order matters: with consents available from the start, the service could already
        // hold them and there would be no popup to confirm.
        gdprBridge.SetConsentsAnswer(0, {});
        privacy.SetupGdpr("user", "token");
        Corvalis::Configuration::KillSwitchChecker::SetPlayerLevelSource([] { return 10u; });
        manager = Platform::GameObject::Create("States")->AddComponent<ZQStatesManager>();
        container.Bind<ZQStatesManager>().FromInstance(manager);
        // The states' general window requests go to this fake, while the consent popups take the
        // separate IPrivacyWindows binding below.
        container.Bind<S::IGameWindows>().FromInstance(&seams.windows);
        container.Bind<S::IPendingPurchaseQbxUpdateHandler>().FromInstance(&purchases);
        container.Bind<PS::IPromoEngineStartup>().FromInstance(&engine);
        delegates.Bind(container);
        container.Bind<S::IAdsServiceLocator>().FromInstance(&ads);
        // Both bindings lead to the same object, so preloads and initialisations are counted in
        // one place.
        container.Bind<S::IAdPreloader>().FromInstance(static_cast<S::IAdPreloader*>(&ads));
        container.Bind<S::IExtraCardConditionValidator>().FromInstance(&extraCard);
        container.Bind<S::IAdImpressionAnalytics>().FromInstance(&analytics);
        container.Bind<S::ITutorialStarter>().FromInstance(&tutorial);
        container.Bind<Corvalis::Services::IUserPrivacyImplementation>()
            .To<S::UserPrivacyImplementation>()
            .AsSingle();
        container.Bind<S::IGdprConsentRecord>().FromInstance(&consent);
        // Once answered, the service holds the given consent.
        gdprBridge.SetConsentsAnswer(0, {{1, 3, 0, 1, 0}});
        container.Bind<S::IPrivacyWindows>().FromInstance(&popups);
        container.Bind<S::ISocialServicesPrivacy>().FromInstance(&social);
        container.Bind<Corvalis::Match::IPlayerProfileManager>().FromInstance(&profiles);
        container.Bind<Orvex::InAppPurchasing::IInAppPurchasesService>().FromInstance(&store);
        // True marks the state in which the manager starts. States registered with
        // DiscardInstanceAfterExit are made anew on the second pass, while the consent and main
        // menu states are kept and entered again.
        setup.RegisterState<S::PromoSystemLoadState>(true, Caching::DiscardInstanceAfterExit);
        setup.RegisterState<S::GdprState>(false, Caching::KeepInstanceAfterExit);
        setup.RegisterState<S::AdsInitialisationState>(false, Caching::DiscardInstanceAfterExit);
        setup.RegisterState<S::MainMenuState>(false, Caching::KeepInstanceAfterExit);
        // Kept as a pointer because the manager does not exist yet when the members are
        // initialised.
        ui = &Corvalis::Headless::CreateGameUIManager(container);
    }
    void TearDown() override {
        // Comes before the storage is taken away below, because resetting the load state makes the
        // engine save.
        S::PromoSystemLoadState::ResetPromoSystemLoadState();
        // Empty values replace the hooks held in statics, so that a later test does not call into
        // this fixture after it is gone.
        PS::PromoManager::InitializeDelegates({});
        PS::PromoEventDispatcher::SetEnabledSwitchRefresh({});
        PS::DataAccess::SetContext({});
        PS::PromoSystem::Instance().SetStorage(nullptr);
        Corvalis::Configuration::KillSwitchChecker::SetPlayerLevelSource({});
        TablesTest::TearDown();
    }
    // Runs frames until the main menu is reached, tapping the confirm button
    // of each consent popup once, as a player would; the popups tapped.
    int UntilMainMenuAcceptingConsent() {
        int tapped = 0;
        // Remembers the popup already tapped. A popup can stay up for some frames while it closes,
        // and without this comparison it would be tapped and counted again on each of them.
        const Corvalis::UI::GenericPopupWithScroll* last = nullptr;
        // The condition also acts: each time it is evaluated it taps a waiting popup first and
        // then reports whether the menu is reached. EXPECT is needed here because ASSERT returns
        // without a value and this function returns an int.
        EXPECT_TRUE(FramesUntil(
            [&] {
                auto* popup = ui->GetInstanceFromType<Corvalis::UI::GenericPopupWithScroll>();
                // An existing popup is not tapped until its button is active and enabled. It is
                // not stored in last before that, so a later frame tries again.
                if (popup != nullptr && popup != last && popup->confirmButton->IsActiveAndEnabled()) {
                    last = popup;
                    ++tapped;
                    popup->confirmButton->Click();
                }
                return InMainMenu();
            },
            100));
        return tapped;
    }
    // The active type alone is not enough: the state could still be entering, or another
    // transition could be waiting. Idle together with an empty queue means that the chain has come
    // to rest.
    [[nodiscard]] bool InMainMenu() const {
        return manager->ActiveStateType() == Orvex::StatesManager::StateType(typeid(S::MainMenuState)) &&
               manager->InternalState() == ZQStatesManager::InternalStates::Idle &&
               manager->GetTransitionsQueueCount() == 0;
    }

    PS::MemoryPromoStorage records;
    PS::PromoManagerStartup engine;
    CorvaTest::FakeAppStateSeams seams;
    CorvaTest::FakePendingPurchaseHandler purchases;
    Corvalis::Headless::HeadlessPromoDelegates delegates;
    CountingAdStack ads;
    Corvalis::Install::GameExtraCardFeature extraCard;
    CorvaTest::FakeAdImpressionAnalytics analytics;
    Corvalis::Headless::HeadlessTutorialStarter tutorial;
    // The order of the members matters from here on. The bridge takes the device, the privacy
    // service takes both hooks, the consent record takes the privacy service, and the setup and
    // instantiator take the container. Members are constructed in declaration order, so moving one
    // above what it refers to would hand it an unconstructed object.
    Platform::Native::ScriptedNativeDevice device;
    Platform::Native::FakeZrGdpr gdprBridge{device};
    CorvaTest::FakeUserPrivacyImplementation privacyHooks;
    CorvaTest::FakeUserAccountDeletionImplementation deletionHooks;
    Orvex::UserPrivacy::GdprManager privacy{privacyHooks, deletionHooks,
                                            [] { return std::string("https://plinth.example"); }};
    Corvalis::Install::GameGdprConsentRecord consent{privacy};
    Corvalis::Install::GamePrivacyWindows popups;
    CorvaTest::FakeSocialServicesPrivacy social;
    Corvalis::Headless::HeadlessPlayerProfileManager profiles;
    CorvaTest::FakeInAppPurchasesService store;

    Platform::DiContainer container;
    Corvalis::UI::GameUIManager* ui = nullptr;
    Orvex::StatesManager::ZQStatesContainerManagerSetup setup{container};
    Orvex::StatesManager::ZQStatesContainerInstantiator instantiator{container};
    ZQStatesManager* manager = nullptr;
};

TEST_F(HeadlessLoadChain, ReachesTheMainMenuWithOneConsentAnswerAndASecondPassAsksNothingAgain) {
    // Starts the chain. Bindings and registrations were completed by the constructor, so the
    // states find their services when they are entered.
    manager->Initialize(&instantiator, &setup);
    EXPECT_EQ(UntilMainMenuAcceptingConsent(), 1);
    ASSERT_TRUE(InMainMenu());
    EXPECT_TRUE(PS::PromoManager::IsInitialized());
    EXPECT_TRUE(delegates.Delivery->AreConfigurationsLoaded());
    EXPECT_TRUE(delegates.Layout->AreDisplayTypesLoaded());
    EXPECT_EQ(purchases.registrations, 1);
    // Looks at the latest answer sent over the bridge; the scripted device records the arguments
    // as strings.
    EXPECT_EQ(device.CallsOf("zr_gdpr_setUserAnswer").back().arguments, (std::vector<std::string>{"1", "1"}))
        << "the consent popup's confirm accepts, and the answer is sent";
    EXPECT_TRUE(privacy.Consent().GetTargetedAdsConsent());
    EXPECT_EQ(ui->GetInstanceFromType<Corvalis::UI::GenericPopupWithScroll>(), nullptr) << "and closes it";
    EXPECT_EQ(ads.AdProvider().Setups(), 1);
    for (AdManagerType type : {AdManagerType::ProgressiveAds, AdManagerType::GachaAcceleration,
                               AdManagerType::Interstitial, AdManagerType::ExtraCard}) {
        EXPECT_EQ(ads.Manager(type).Initializations(), 1) << S::AdManagerTypeName(type);
    }
    EXPECT_EQ(ads.Manager(AdManagerType::ProgressiveAds).StateRequests(), 1);
    EXPECT_EQ(ads.Manager(AdManagerType::ExtraCard).StateRequests(), 1);
    EXPECT_EQ(analytics.registrations, 1);
    // Catches a state that logs a failure and still moves on to the menu.
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());

    // A reconnect: the engine saves and cleans up, the chain runs again.
    S::PromoSystemLoadState::ResetPromoSystemLoadState();
    EXPECT_FALSE(PS::PromoManager::IsInitialized());
    // The count falls from 1 back to 0, so the reset also takes back the registration of the
    // purchase handler.
    EXPECT_EQ(purchases.registrations, 0);
    // The manager is already running, so the second pass enters the chain by a transition and not
    // by Initialize.
    manager->TransitionTo<S::PromoSystemLoadState>();
    EXPECT_EQ(UntilMainMenuAcceptingConsent(), 0) << "the service's consent is not asked again";
    EXPECT_TRUE(PS::PromoManager::IsInitialized());
    // The provider's counter only grows and is kept over both passes, so 1 still means that no
    // second Setup took place.
    EXPECT_EQ(ads.AdProvider().Setups(), 1);
    EXPECT_EQ(analytics.registrations, 1);
}

}  // namespace
