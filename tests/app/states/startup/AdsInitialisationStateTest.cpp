/*
 * Tests the ads initialisation state, the last step of the loading chain before the main menu. A
 * first pass sets up the ad SDK, waits for it, initialises the managers whose features are on,
 * registers analytics and offers the tutorial; a pass with the SDK already initialised goes
 * straight to the tutorial. Tests script the fakes, run the chain and compare the filtered call
 * log. The fakes keep their state between passes on one machine, so loops clear or reset what they
 * compare. The failure test builds separate machines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoadChainFixture.h"

namespace LoadChainTest {
namespace {

using Corvalis::States::AdManagerType;
using Corvalis::States::AdsInitialisationState;
using Corvalis::States::MainMenuState;
using Corvalis::States::PromoSystemLoadState;

// The text without its prefix, which comes from the state itself and is put in front when the log
// is searched.
constexpr const char* TimedOutError =
    "The ad-mediation SDK's initialisation timed out after 10 s; going on without it.";

// The chain runs through the promotion load (both loads done) and the consent
// state (nothing to ask) to the ads initialisation.
class AdsInitialisation : public LoadChainTest {
protected:
    AdsInitialisation() {
        promo.configurationsLoaded = true;
        promo.displayTypesLoaded = true;
    }
    // Keeps the log prefix of the state as it is entered, because the expected timeout error
    // starts with it.
    void Listen() override {
        manager->AddEnterEventListener<AdsInitialisationState>(
            this, [this](const Orvex::StatesManager::StateEventArgs& args, ZQStatesManager&) {
                adsStatePrefix = args.State->LogPrefix();
            });
    }
    // The calls of the ads state's own seams, in order.
    [[nodiscard]] std::vector<std::string> AdCalls() const {
        std::vector<std::string> calls;
        for (const auto& entry : seams.log.entries) {
            // Keeps the entries that begin with one of the three prefixes; window and consent
            // calls of the rest of the chain drop out.
            if (entry.rfind("ads.", 0) == 0 || entry.rfind("analytics.", 0) == 0 ||
                entry.rfind("tutorial.", 0) == 0) {
                calls.push_back(entry);
            }
        }
        return calls;
    }
    void ExpectMainMenu() {
        // A miss fails the test but lets it go on to the checks that follow.
        EXPECT_TRUE(FramesUntil([&] { return SettledIn(typeid(MainMenuState)); }, 50));
    }

    std::string adsStatePrefix;
};

// Managers come in a fixed order: progressive, gacha acceleration, interstitials, extra card. In
// these lists the progressive and extra card managers also get a state request, and the SDK is set
// up just when an ad feature is on. Analytics and the tutorial follow in all rows.
TEST_F(AdsInitialisation, InitialisesTheManagersOfTheFeaturesThatAreOnInOrder) {
    const struct {
        const char* name;
        Switches on;
        std::vector<std::string> calls;
    } cases[] = {
        {"everything off", {}, {"analytics.RegisterEvents", "tutorial.TryStartTutorial"}},
        // Card packs alone switch no ad feature on: no SDK, no acceleration ads.
        {"card packs only", {.gacha = true}, {"analytics.RegisterEvents", "tutorial.TryStartTutorial"}},
        {"progressive only",
         {.progressiveAds = true},
         {"ads.Setup", "ads.Initialize ProgressiveAdsManager", "ads.StateRequest ProgressiveAdsManager",
          "analytics.RegisterEvents", "tutorial.TryStartTutorial"}},
        {"interstitials only",
         {.interstitials = true},
         {"ads.Setup", "ads.Initialize InterstitialAdsManager", "analytics.RegisterEvents",
          "tutorial.TryStartTutorial"}},
        {"everything on",
         {.gdpr = false, .gacha = true, .progressiveAds = true, .interstitials = true},
         {"ads.Setup", "ads.Initialize ProgressiveAdsManager", "ads.StateRequest ProgressiveAdsManager",
          "ads.Initialize GachaAccelerationAdsManager", "ads.Initialize InterstitialAdsManager",
          "ads.Initialize ExtraCardAdsManager", "ads.StateRequest ExtraCardAdsManager",
          "analytics.RegisterEvents", "tutorial.TryStartTutorial"}},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSwitches(c.on);
        // The extra card needs both progressive ads and card packs, which among these rows holds
        // for the last one alone.
        extraCard.enabled = c.on.progressiveAds && c.on.gacha;
        seams.log.Clear();
        // Without this, a row after one that set the SDK up would take the short path and skip the
        // managers.
        ads.provider.initialized = false;
        if (first) {
            Start();
        } else {
            PromoSystemLoadState::ResetPromoSystemLoadState();
            manager->TransitionTo<PromoSystemLoadState>();
        }
        first = false;
        ExpectMainMenu();
        EXPECT_EQ(AdCalls(), c.calls);
    }
}

// The chain runs twice with nothing reset but the promotion load. The counts taken after the first
// pass must not move in the second, whose one remaining call is the tutorial offer.
TEST_F(AdsInitialisation, ASecondPassWithTheSdkInitialisedMovesOnAtOnce) {
    SetSwitches({.gacha = true, .progressiveAds = true, .interstitials = true});
    extraCard.enabled = true;
    Start();
    ExpectMainMenu();
    const int initializations = ads.Initializations();
    const int requests = ads.StateRequests();
    seams.log.Clear();

    PromoSystemLoadState::ResetPromoSystemLoadState();
    manager->TransitionTo<PromoSystemLoadState>();
    ExpectMainMenu();
    EXPECT_EQ(AdCalls(), std::vector<std::string>{"tutorial.TryStartTutorial"});
    EXPECT_EQ(ads.provider.setups, 1);
    EXPECT_EQ(ads.Initializations(), initializations);
    EXPECT_EQ(ads.StateRequests(), requests);
    EXPECT_EQ(analytics.registrations, 1);
}

TEST_F(AdsInitialisation, AStartedTutorialReplacesTheMainMenu) {
    SetSwitches({.progressiveAds = true});
    seams.tutorial.startsTutorial = true;
    Start();
    ASSERT_TRUE(FramesUntil([&] { return SettledIn(typeid(AdsInitialisationState)); }, 50));
    // Ten further frames give the state time to move on by mistake; with a started tutorial it has
    // to stay where it is.
    Frames(10);
    EXPECT_TRUE(SettledIn(typeid(AdsInitialisationState))) << "the tutorial's own state takes over";
    EXPECT_EQ(analytics.registrations, 1) << "the first pass's steps ran before the tutorial";
    EXPECT_EQ(seams.tutorial.calls, 1);

    // The second pass, SDK initialised, also offers the tutorial first.
    PromoSystemLoadState::ResetPromoSystemLoadState();
    manager->TransitionTo<PromoSystemLoadState>();
    ASSERT_TRUE(FramesUntil([&] { return SettledIn(typeid(AdsInitialisationState)); }, 50));
    Frames(10);
    EXPECT_TRUE(SettledIn(typeid(AdsInitialisationState)));
    // This count is what proves the second pass, since the machine was in the ads state before the
    // restart as well.
    EXPECT_EQ(seams.tutorial.calls, 2);

    // With the tutorial declining, the same chain now ends in the main menu, after a third offer.
    seams.tutorial.startsTutorial = false;
    PromoSystemLoadState::ResetPromoSystemLoadState();
    manager->TransitionTo<PromoSystemLoadState>();
    ExpectMainMenu();
    EXPECT_EQ(seams.tutorial.calls, 3);
}

TEST_F(AdsInitialisation, WaitsForTheSdkAtMostTenSecondsThenGoesOnAsIfReady) {
    const struct {
        const char* name;
        int readyAfterFrames;  // of 0.1 s; 0: never
        int errors;
    } cases[] = {{"ready after 3 s", 30, 0}, {"never ready", 0, 1}};
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSwitches({.gacha = true, .progressiveAds = true});
        extraCard.enabled = true;
        ads.provider.initialized = false;
        // Set-up now leaves the SDK uninitialised, so the state has to wait until the test or the
        // time limit ends it.
        ads.provider.initializeOnSetup = false;
        seams.log.Clear();
        log.Clear();
        if (first) {
            Start();
        } else {
            PromoSystemLoadState::ResetPromoSystemLoadState();
            manager->TransitionTo<PromoSystemLoadState>();
        }
        first = false;
        // The fake counts set-ups over both rows, so the start of this row's wait is seen as an
        // increase.
        const int setupsBefore = ads.provider.setups;
        ASSERT_TRUE(FramesUntil([&] { return ads.provider.setups > setupsBefore; }, 50, 0.1));
        const int setups = ads.provider.setups;
        const int initializations = ads.Initializations();
        // 30 frames of 0.1 s are 3 s. The row that never gets ready runs 95 frames, 9.5 s, which
        // stays just below the 10 s limit so that the wait can still be observed.
        const int waitFrames = c.readyAfterFrames > 0 ? c.readyAfterFrames : 95;
        Frames(waitFrames, 0.1);
        EXPECT_EQ(ads.Initializations(), initializations) << "still waiting for the SDK";
        // The SDK becomes ready after the check above, so the managers cannot have been
        // initialised early.
        if (c.readyAfterFrames > 0) ads.provider.initialized = true;
        ExpectMainMenu();
        // Neither the wait nor the timeout sets the SDK up a second time.
        EXPECT_EQ(ads.provider.setups, setups);
        EXPECT_EQ(log.Texts(Platform::LogLevel::Error).size(), static_cast<std::size_t>(c.errors));
        if (c.errors > 0) {
            EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, adsStatePrefix + TimedOutError));
        }
        // Both rows expect the same calls: after a timeout the managers are initialised just as if
        // the SDK had answered, and the logged error is the one difference.
        EXPECT_EQ(AdCalls(),
                  (std::vector<std::string>{
                      "ads.Setup", "ads.Initialize ProgressiveAdsManager",
                      "ads.StateRequest ProgressiveAdsManager", "ads.Initialize GachaAccelerationAdsManager",
                      "ads.Initialize ExtraCardAdsManager", "ads.StateRequest ExtraCardAdsManager",
                      "analytics.RegisterEvents", "tutorial.TryStartTutorial"}))
            << "set up once, then on as if ready";
        seams.log.Clear();
    }
}

// The progressive manager's answer is held back. Until it arrives, neither the next manager nor
// analytics may start; after Answer() the chain runs to its end, including the extra card's
// request.
TEST_F(AdsInitialisation, WaitsForEachStateRequestBeforeTheNextManager) {
    SetSwitches({.gacha = true, .progressiveAds = true});
    extraCard.enabled = true;
    auto& progressive = ads.managers.at(AdManagerType::ProgressiveAds);
    progressive.holdRequest = true;
    Start();
    ASSERT_TRUE(FramesUntil([&] { return progressive.stateRequests == 1; }, 50));
    Frames(5);
    EXPECT_EQ(ads.managers.at(AdManagerType::GachaAcceleration).initializations, 0);
    EXPECT_EQ(analytics.registrations, 0);
    progressive.Answer();
    ExpectMainMenu();
    EXPECT_EQ(ads.managers.at(AdManagerType::ExtraCard).stateRequests, 1);
}

TEST_F(AdsInitialisation, AnyOtherFailureStopsTheStateMachine) {
    ExpectLoggedExceptions();
    const struct {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*script)(CorvaTest::FakeAdsServiceLocator&);
    } cases[] = {
        {"set-up throws", [](CorvaTest::FakeAdsServiceLocator& a) { a.provider.failSetup = true; }},
        {"state request fails",
         [](CorvaTest::FakeAdsServiceLocator& a) {
             a.managers.at(AdManagerType::ProgressiveAds).failRequest = true;
         }},
        {"no manager",
         [](CorvaTest::FakeAdsServiceLocator& a) { a.missing = {AdManagerType::ProgressiveAds}; }},
        {"no state resolver",
         [](CorvaTest::FakeAdsServiceLocator& a) {
             a.managers.at(AdManagerType::ProgressiveAds).hasResolver = false;
         }},
    };
    // Lives outside the loop, so no setup is freed while later ones are made and no address can
    // come round again.
    std::vector<std::unique_ptr<Orvex::StatesManager::ZQStatesManagerSetup>> setups;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh machine per case: a failure is final.
        CorvaTest::FakeAdsServiceLocator scripted;
        // The fake is broken before the machine starts. The last three rows all damage the
        // progressive manager, which is why that feature is switched on below.
        c.script(scripted);
        CorvaTest::FakeAppStateSeams otherSeams;
        CorvaTest::FakeExtraCardConditionValidator noExtraCard;
        CorvaTest::FakeAdImpressionAnalytics otherAnalytics;
        SetSwitches({.progressiveAds = true});
        auto* machine = Platform::GameObject::Create("Machine")->AddComponent<ZQStatesManager>();
        // Each machine needs a setup of its own, at an address never used before.
        setups.push_back(std::make_unique<Orvex::StatesManager::ZQStatesManagerSetup>());
        Orvex::StatesManager::ZQStatesManagerSetup& own = *setups.back();
        // Makes the state on demand and keeps ownership of it; the machine receives a plain
        // pointer. So it must live as long as the machine uses the state.
        struct Instantiator final : Orvex::StatesManager::IZQStatesInstantiator {
            std::function<Orvex::StatesManager::ZQState*()> make;
            std::unique_ptr<AdsInitialisationState> made;
            Orvex::StatesManager::ZQState* Instantiate(Orvex::StatesManager::StateType) override {
                return make();
            }
        } instantiate;
        instantiate.make = [&]() -> Orvex::StatesManager::ZQState* {
            instantiate.made = std::make_unique<AdsInitialisationState>(*machine, scripted, noExtraCard,
                                                                        otherAnalytics, otherSeams.tutorial);
            return instantiate.made.get();
        };
        // The ads state is registered alone and as the initial one, so the machine enters it
        // directly, without the chain before it.
        own.RegisterState<AdsInitialisationState>(true, Caching::DiscardInstanceAfterExit);
        machine->Initialize(&instantiate, &own);
        ASSERT_TRUE(FramesUntil(
            [&] { return machine->InternalState() == ZQStatesManager::InternalStates::Failure; }, 50));
        // The failure ends the pass on the spot: the steps after the managers, analytics and the
        // tutorial, are not reached.
        EXPECT_EQ(otherAnalytics.registrations, 0);
        EXPECT_EQ(otherSeams.tutorial.calls, 0);
        // The machine is destroyed and one more frame run while the fakes and the instantiator it
        // refers to still exist; they are locals of this iteration.
        Platform::GameObject::Destroy(machine->GetGameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace LoadChainTest
