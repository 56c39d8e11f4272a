/*
 * Drives the telemetry parts with state changes, UI updates, dispatcher events, engine callbacks
 * and session replies, then compares the exact lines the fakes journaled, so both the content and
 * the order of writes are pinned. CrashKeys builds the logger itself and leaves Initialize to the
 * tests, while SdkManager lets FirebaseManager start the parts after its dependency check. A
 * journal keeps growing until a test clears it, so a check that indexes from zero depends on the
 * clear before it. Where a test runs the states machine, it initialises the machine before the
 * part that listens to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TelemetryFixture.h"
#include "analytics/telemetry/CrashlyticsStateLogger.h"
#include "analytics/telemetry/FirebaseAnalyticsCustomEvents.h"
#include "analytics/telemetry/FirebaseAnalyticsUserIdManager.h"
#include "analytics/telemetry/FirebaseManager.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/UserService.h"
#include "monetization/ads/AdTypes.h"
#include "platform/log/Log.h"
#include "services/SaveData.h"
#include "support/FakeUserService.h"
#include "ui/UIComponent.h"
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"

namespace {

using namespace TelemetrySamples;
using Orvex::ZQFirebase::CrashlyticsStateLogger;
using Platform::Telemetry::AnalyticsParameter;
using Platform::Telemetry::DependencyStatus;
using UIState = Orvex::UI::UIManagerBase::State;
using Strings = std::vector<std::string>;

// The UI state that the logger writes is the name of the GameObject holding the window, so this
// one class can play the shop and the profile alike.
class SampleWindow final : public Orvex::UI::UIComponent {
public:
    void SetDrawOrder(int) override {}
};

// The keys written, without their values.
Strings KeyNames(const Strings& journal) {
    Strings names;
    for (const auto& line : journal) {
        // rfind with position 0 is a prefix test, so "log ..." and "crash user ..." lines are
        // skipped. The prefix is 4 characters long: in "key InternalBuild=False" the '=' is at
        // index 17, and substr(4, 13) gives "InternalBuild".
        if (line.rfind("key ", 0) == 0) names.push_back(line.substr(4, line.find('=') - 4));
    }
    return names;
}

// One full refresh in write order. The tests also index the journal by these positions (1 is the
// current state, 3 the current UI state), so a change of order here must be carried into those
// indexes.
const Strings RefreshOrder = {"Previous State",
                              "Current State",
                              "UI Previous State",
                              "UI Current State",
                              "Seconds Elapsed for Session",
                              "InternalBuild",
                              "Was Connected to Internet"};

// The logger is constructed but not initialised here, so a test can check the silence before
// Initialize and choose when listening begins.
class CrashKeys : public TelemetryTest {
protected:
    CrashKeys() {
        // The scene has no content; it is registered so that the single-key test can load and
        // unload it by name.
        Platform::Engine::RegisterScene("Telemetry", [](Platform::Scene&) {});
        logger = std::make_unique<CrashlyticsStateLogger>(*states, *connection, *ui);
    }

    // Returns a list with one window. The event carries the list's address, so the caller has to
    // keep the result in a variable while the event is handled.
    Orvex::UI::UIComponentList Window(const std::string& name) {
        auto* window = Platform::GameObject::Create(name)->AddComponent<SampleWindow>();
        return {Platform::Handle<Orvex::UI::UIComponent>(window)};
    }

    std::unique_ptr<CrashlyticsStateLogger> logger;
};

TEST_F(CrashKeys, StateEntriesRefreshEveryKeyInOrderOnlyAfterInitializeAndOnlyOnChange) {
    logger->OnAnyStateEnter({nullptr});
    EXPECT_TRUE(crash.journal.empty());
    // The machine comes first because its initialisation drops every listener; a logger subscribed
    // earlier would hear no state entry.
    states->Initialize(&instantiator, &setup);
    logger->Initialize();
    EXPECT_EQ(crash.journal, Strings{"key Monitor Id=device-7"});
    Frames(2);
    // 1 + 7 = 8 keys: the monitor id from Initialize, still in the journal, and one refresh for
    // the entry into Boot during the two frames.
    EXPECT_EQ(KeyNames(crash.journal).size(), 1u + RefreshOrder.size());
    crash.journal.clear();

    GoTo<Menu>();
    EXPECT_EQ(KeyNames(crash.journal), RefreshOrder);
    EXPECT_EQ(crash.journal[0], "key Previous State=TelemetrySamples.Boot");
    EXPECT_EQ(crash.journal[1], "key Current State=TelemetrySamples.Menu");
    EXPECT_EQ(crash.journal[5], "key InternalBuild=False");
    EXPECT_EQ(crash.journal[6], "key Was Connected to Internet=False");

    // The same state entered again writes nothing.
    crash.journal.clear();
    // Menu is already the current state. Had the logger treated this as a change, the previous
    // state would have moved from Boot to Menu, which the last check rules out.
    logger->OnAnyStateEnter({states->GetActiveState()});
    EXPECT_TRUE(crash.journal.empty());
    EXPECT_EQ(logger->PreviousState(), "TelemetrySamples.Boot");
}

TEST_F(CrashKeys, OnlyEnteringWindowsChangeTheUIState) {
    // The states machine is not started in this test, so the refresh further down can only come
    // from the UI update.
    logger->Initialize();
    crash.journal.clear();
    const auto shop = Window("ShopWindow");
    const Orvex::UI::UIComponentList none;

    struct Case {
        UIState state;
        const Orvex::UI::UIComponentList* components;
    };
    // Each case misses one condition: the first two have a window but the wrong UI state, the last
    // two have the right state but an empty or null list.
    for (const Case& c : {Case{UIState::Idle, &shop}, Case{UIState::ExitingUIs, &shop},
                          Case{UIState::EnteringUIs, &none}, Case{UIState::EnteringUIs, nullptr}}) {
        logger->OnUIStateUpdated({c.state, c.components});
    }
    // One check after the loop covers the four cases, since a line written by an earlier one would
    // still be in the journal.
    EXPECT_TRUE(crash.journal.empty());

    logger->OnUIStateUpdated({UIState::EnteringUIs, &shop});
    // A UI change alone rewrites the whole set of seven keys, not just the two UI ones.
    EXPECT_EQ(KeyNames(crash.journal), RefreshOrder);
    EXPECT_EQ(crash.journal[3], "key UI Current State=ShopWindow");
    crash.journal.clear();
    logger->OnUIStateUpdated({UIState::EnteringUIs, &shop});
    EXPECT_TRUE(crash.journal.empty());

    const auto profile = Window("ProfileWindow");
    logger->OnUIStateUpdated({UIState::EnteringUIs, &profile});
    EXPECT_EQ(crash.journal[2], "key UI Previous State=ShopWindow");
    EXPECT_EQ(crash.journal[3], "key UI Current State=ProfileWindow");
}

TEST_F(CrashKeys, SingleKeysAreWrittenAtOnceAndNothingAfterUnsubscribing) {
    states->Initialize(&instantiator, &setup);
    logger->Initialize();
    // Lets the entry into Boot and its refresh happen now, so that those keys are cleared and
    // don't mix with the single ones.
    Frames(2);
    crash.journal.clear();
    Orvex::Core::GlobalEventDispatcher::Publish(
        Orvex::Corvalis::Events::LastButtonClickedUpdate("Canvas/Play"));
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::LastButtonClickedUpdate(""));
    GetEngine().SetApplicationFocus(false);
    GetEngine().SetApplicationPause(true);
    GetEngine().LoadScene("Telemetry", Platform::LoadSceneMode::Additive);
    GetEngine().UnloadScene("Telemetry");
    Frames(1);
    auto& app = Corvalis::Services::SaveData::AppData();
    // AppData returns a reference, so the version set here outlives the event and is reset
    // straight after it.
    app.previousAppVersion = "1.3.0";
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Game::OnGameInitializedEvent{});
    app.previousAppVersion.reset();
    // Seven triggers give seven lines in the order they were fired. Comparing the whole journal
    // also shows that none of them sets off a full refresh.
    EXPECT_EQ(crash.journal, (Strings{"key Last Button Clicked=Canvas/Play", "key Last Button Clicked=",
                                      "key Application was Focused=False", "key Application Paused=True",
                                      "key Last Scene Loaded=Telemetry", "key Last Scene Unloaded=Telemetry",
                                      "key Previous App version=1.3.0"}));

    // The steps after this try one source of each kind: a dispatcher event, an engine callback and
    // a state entry.
    logger->UnsubscribeToEvents();
    crash.journal.clear();
    Orvex::Core::GlobalEventDispatcher::Publish(
        Orvex::Corvalis::Events::LastButtonClickedUpdate("Canvas/Shop"));
    GetEngine().SetApplicationPause(false);
    GoTo<Menu>();
    EXPECT_TRUE(crash.journal.empty());
}

TEST_F(CrashKeys, UserIdGoesToAnalyticsThenCrashReporterThenUserProperty) {
    CorvaTest::FakeUserService users;
    Orvex::User::UserService::SetImplementation(&users);
    Strings shared;
    // Both fakes also write to this one list; with separate journals the order between analytics
    // and the crash reporter could not be compared.
    crash.sharedJournal = &shared;
    analytics.sharedJournal = &shared;
    auto record = std::make_shared<Orvex::User::UserData>();
    record->UserId = "user-41";
    Orvex::User::UserService::SetUserData(record);

    Orvex::ZQFirebase::FirebaseAnalyticsUserIdManager manager(*comm);
    // The id comes from the stored record at this point, before any session reply has been
    // delivered.
    manager.Initialize();
    EXPECT_EQ(shared, (Strings{"analytics user user-41", "crash user user-41",
                               "analytics property user_ingame_id=user-41"}));
    // A session reply replaces the stored record's id.
    shared.clear();
    SessionReply("user-99");
    EXPECT_EQ(shared, (Strings{"analytics user user-99", "crash user user-99",
                               "analytics property user_ingame_id=user-99"}));

    // A stored record without a user id names nobody.
    shared.clear();
    Orvex::User::UserService::SetUserData(std::make_shared<Orvex::User::UserData>());
    Orvex::ZQFirebase::FirebaseAnalyticsUserIdManager second(*comm);
    second.Initialize();
    EXPECT_TRUE(shared.empty());
    // The service was given the address of `users`, a local, so it must let go of it before the
    // test returns. The checks above are EXPECTs, which don't return early and so can't skip this
    // line.
    Orvex::User::UserService::SetImplementation(nullptr);
}

TEST(CustomAdImpression, CarriesSixParametersInOrderWithZeroForAMissingAmount) {
    // The handlers are static and are passed no analytics object; this fake has to exist before
    // they are called to receive their events.
    CorvaTest::FakeMobileAnalytics analytics;
    Zq::Ads::ImpressionData paid;
    paid.RevenueAmount = 0.0125;
    paid.RevenueCurrency = "EUR";
    paid.AdUnit = "rewarded_unit";
    paid.Placement = "ExtraCard";
    Zq::Ads::ImpressionData unpaid;
    unpaid.AdUnit = "interstitial_unit";
    unpaid.Placement = "MatchEnd";

    // The "network" argument turns up in no parameter: the source is taken from the placement,
    // "ExtraCard" here.
    Orvex::ZQFirebase::FirebaseAnalyticsCustomEvents::OnRewardedVideoImpression(nullptr, "network", paid);
    Orvex::ZQFirebase::FirebaseAnalyticsCustomEvents::OnInterstitialImpression(nullptr, "network", unpaid);
    // Sends no event of its own: three calls are made and two events are expected.
    Orvex::ZQFirebase::FirebaseAnalyticsCustomEvents::OnImpressionRegistered(nullptr, true);

    ASSERT_EQ(analytics.events.size(), 2u);
    const std::vector<AnalyticsParameter> paidParameters = {{"ad_platform", std::string("ironSource")},
                                                            {"ad_source", std::string("ExtraCard")},
                                                            {"ad_unit_name", std::string("rewarded_unit")},
                                                            {"ad_format", std::string("rewarded video")},
                                                            {"currency", std::string("EUR")},
                                                            {"value", 0.0125}};
    // Neither amount nor currency was set on this impression, so 0.0 and "USD" are the fallbacks.
    // The vectors are compared element by element, which makes the order of parameters part of the
    // check.
    const std::vector<AnalyticsParameter> unpaidParameters = {
        {"ad_platform", std::string("ironSource")},
        {"ad_source", std::string("MatchEnd")},
        {"ad_unit_name", std::string("interstitial_unit")},
        {"ad_format", std::string("interstitial")},
        {"currency", std::string("USD")},
        {"value", 0.0}};
    EXPECT_EQ(analytics.events[0].Name, "custom_ad_impression");
    EXPECT_EQ(analytics.events[0].Parameters, paidParameters);
    EXPECT_EQ(analytics.events[1].Parameters, unpaidParameters);
}

class SdkManager : public TelemetryTest {
protected:
    SdkManager() { states->Initialize(&instantiator, &setup); }
    Orvex::ZQFirebase::FirebaseManager* MakeManager() {
        auto* manager =
            Platform::GameObject::Create("Firebase")->AddComponent<Orvex::ZQFirebase::FirebaseManager>();
        // The dependencies are handed over before any frame has run on the new component.
        manager->Construct(*states, *connection, *ui, *comm);
        return manager;
    }
};

TEST_F(SdkManager, FailedDependencyCheckLogsTheStatusAndStartsNothing) {
    analytics.status = DependencyStatus::UnavailableMissing;
    MakeManager();
    Frames(2);
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
              Strings{"Could not resolve all Firebase dependencies: UnavailableMissing"});
    EXPECT_FALSE(Orvex::ZQFirebase::FirebaseManager::IsInitialized());
    // Tries both inputs of the running parts, a wallet error and a state entry, to show that
    // neither reaches a fake after a failed check.
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Qbx::OnQbxErrorEvent("wallet broke"));
    GoTo<Menu>();
    EXPECT_TRUE(crash.journal.empty());
    EXPECT_TRUE(perf.journal.empty());
}

TEST_F(SdkManager, StartsThePartsOnceTheCheckAnswersAndDisablingEndsTheWalletCopy) {
    // Keeps the dependency check pending until the test sets its result, so the time before the
    // answer can be observed.
    analytics.holdCheck = true;
    auto* manager = MakeManager();
    Frames(2);
    EXPECT_EQ(analytics.checks, 1);
    EXPECT_FALSE(Orvex::ZQFirebase::FirebaseManager::IsInitialized());
    analytics.pendingCheck.TrySetResult(DependencyStatus::Available);
    Frames(2);
    EXPECT_TRUE(Orvex::ZQFirebase::FirebaseManager::IsInitialized());
    // Just the monitor id and no refresh: Boot was entered while the check was still pending,
    // before the logger listened. The move to Menu then brings the count to 1 + 7.
    EXPECT_EQ(crash.journal, Strings{"key Monitor Id=device-7"});
    GoTo<Menu>();
    EXPECT_EQ(KeyNames(crash.journal).size(), 1u + RefreshOrder.size());

    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Qbx::OnQbxErrorEvent("wallet broke"));
    EXPECT_EQ(crash.journal.back(), "log wallet broke");
    EXPECT_EQ(perf.journal.back(), "log 3 wallet broke");

    manager->SetEnabled(false);
    // Cleared after disabling, so the check covers only what later events cause.
    crash.journal.clear();
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Qbx::OnQbxErrorEvent("again"));
    GoTo<Menu>();
    EXPECT_TRUE(crash.journal.empty());
}

}  // namespace
