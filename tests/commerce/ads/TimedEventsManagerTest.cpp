/*
 * Checks the free-coins flow from the server's answer to the button, the badge and the rewards
 * window. Start connects a real client to a loopback backend and builds the manager on a small
 * state machine; entering the menu state makes the manager ask for the events and store the moment
 * of the next one. That moment decides which face the button shows, and a tap on the ready face
 * claims the event through the manager. The calendar clock is moved by hand while frames drive the
 * countdown, so a test chooses which kind of time passes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commerce/ads/AdsMenuTemplates.h"
#include "commerce/ads/FreeCoinsButton.h"
#include "commerce/ads/TimedEventsManager.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/states/ZQStatesManager.h"
#include "net/backend/VorlinkComm.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/util/WallClock.h"
#include "qbx.proto/qbx.pb.h"
#include "support/CoreFixture.h"
#include "support/FakeRewardsSeams.h"
#include "support/FakeStartupSeams.h"
#include "support/FramePump.h"
#include "support/RecordingRemoteWallet.h"
#include "support/TestBackend.h"
#include "support/TestBackendTimedEvents.h"
#include "support/TestSession.h"
#include "ui/widgets/InGameNotificationManager.h"
#include "ui/widgets/StandardTimer.h"

namespace AdsGameTest {
namespace {

namespace user = vorlink::user_proto;
namespace FreeCoins = Orvex::Corvalis::Events::FreeCoins;
using Corvalis::Ads::FreeCoinsButton;
using Corvalis::Ads::FreeCoinsButtonAvailable;
using Corvalis::Ads::FreeCoinsButtonUnavailable;
using Corvalis::Ads::TimedEventsManager;
using CorvaTest::TestBackendTimedEvents;
using Orvex::StatesManager::ZQStatesManager;
using Orvex::UI::InGameNotificationType;

// Gives the state machine somewhere to be outside the menu. EnterMenu steps back here first, so
// that entering the menu again is a real transition.
class BootState final : public Orvex::StatesManager::ZQState {
public:
    explicit BootState(Platform::DiContainer& c) : ZQState(c.Resolve<ZQStatesManager>()) {}
};
// Its type is handed to the manager, which asks the backend for the events when this state is
// entered.
class MenuState final : public Orvex::StatesManager::ZQState {
public:
    explicit MenuState(Platform::DiContainer& c) : ZQState(c.Resolve<ZQStatesManager>()) {}
};

// The loading overlay and the error popup, recorded; every task completes at once.
class RecordingWindows final : public Corvalis::Ads::ITimedEventsWindows {
public:
    Platform::Task<void> ShowLoadingAsync() override {
        calls.push_back("show-loading");
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<void> HideLoadingAsync() override {
        calls.push_back("hide-loading");
        return Platform::Task<void>::CompletedTask();
    }
    // Keeps the confirm action instead of running it, so a test can first check the popup and then
    // press confirm itself. The error code becomes part of the log entry, which lets one
    // comparison cover both order and reason.
    void EnterFreeCoinsErrorPopup(std::function<void()> onConfirm, std::string errorCode) override {
        calls.push_back("error-popup:" + errorCode);
        confirm = std::move(onConfirm);
    }
    void ExitTopGenericPopup() override { calls.push_back("exit-popup"); }

    std::vector<std::string> calls;
    std::function<void()> confirm;
};

// Describes one event on the backend: initialRest is the seconds until it can first be claimed, 0
// meaning at once, and cooldown the rest that follows a claim. The reward bytes do not depend on
// either argument.
TestBackendTimedEvents::Event Resting(std::uint32_t initialRest, std::uint32_t cooldown = 3600) {
    TestBackendTimedEvents::Event event;
    event.InitialRestSeconds = initialRest;
    event.CooldownSeconds = cooldown;
    // A wallet message without changes: the rewards window opens with no card.
    qbx::proto::FromServer wallet;
    // Calling the mutable accessor marks the submessage as present although it has no content.
    // Without it the message would serialize without any wallet update.
    wallet.mutable_wallet_update();
    event.RewardBytes = wallet.SerializeAsString();
    return event;
}

// The timed events over a loopback backend (TLS, as the game connects) with
// a session, the application-state machine with a menu state, the badge
// manager with its free-coins badge and the manual calendar clock.
class FreeCoinsTest : public CorvaTest::CoreTest {
protected:
    // Builds everything in order of dependence: the clock before anything reads the time, the
    // event handlers before a client can connect, the state machine before the manager that
    // watches it, and the subscription before the session opens.
    void Start(std::map<std::string, TestBackendTimedEvents::Event> events) {
        Platform::WallClock::SetCurrent(&clock);
        timedEvents = std::make_unique<TestBackendTimedEvents>(std::move(events));
        backend = std::make_unique<CorvaTest::TestBackend>();
        timedEvents->Serve(*backend);
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), nullptr, 20000,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), nullptr});
        states = Platform::GameObject::Create("MainStatesManager")->AddComponent<ZQStatesManager>();
        // Must precede the initialization of the states, whose constructors resolve the manager
        // from this container.
        container.Bind<ZQStatesManager>().FromInstance(states);
        setup.RegisterState<BootState>(true);
        setup.RegisterState<MenuState>();
        states->Initialize(&instantiator, &setup);
        manager = std::make_unique<TimedEventsManager>(comm, wallet, *states, typeid(MenuState), windows);

        auto* badgeNode = Platform::GameObject::Create("Badges");
        badges = badgeNode->AddComponent<CorvaTest::FakeNotificationManager>();
        Orvex::UI::InGameNotificationInfo freeCoinsBadge;
        freeCoinsBadge.Type = InGameNotificationType::FreeCoinsNotification;
        badges->inGameNotifications = {freeCoinsBadge};

        // Records the updates in the order they are published. The handler writes to a member, so
        // TearDown drops the subscription first.
        updates = Orvex::Core::GlobalEventDispatcher::Subscribe<FreeCoins::OnFreeCoinsUpdateEvent>(
            [this](const FreeCoins::OnFreeCoinsUpdateEvent& event) {
                published.push_back(event.updateType);
            });
        ASSERT_TRUE(Await(comm->OpenChannelAsync()));
        Connect();
    }

    // Takes things down against the order of Start: first the subscription, then the manager, then
    // the connection it uses, and the backend last. The null checks cover a test that ended before
    // Start got that far.
    void TearDown() override {
        updates.Reset();
        manager.reset();
        if (comm) comm->Close();
        comm.reset();
        // Asked after the client has closed and before the backend goes away, so every test that
        // started a backend also checks that it recorded no problems.
        if (backend) EXPECT_EQ(backend->Problems(), std::vector<std::string>());
        backend.reset();
        CoreTest::TearDown();
    }

    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }

    void Connect() { ASSERT_TRUE(CorvaTest::CreateTestSession(GetEngine(), *comm)); }

    // Enters the menu state and waits until the answer has changed the
    // stored moment of `eventId`.
    void EnterMenu(const std::string& eventId = "free_coins") {
        // The wait ends when the stored moment differs from this one. An answer that brings the
        // same moment again would not end it, so the caller needs an event whose moment is unknown
        // or will change.
        const std::int64_t before = manager->GetNextEventTimestamp(eventId);
        // If the menu is already active it is left first, since the request hangs on entering it.
        if (states->ActiveStateType() == std::type_index(typeid(MenuState)))
            states->TransitionTo<BootState>();
        states->TransitionTo<MenuState>();
        ASSERT_TRUE(Pump([&] { return manager->GetNextEventTimestamp(eventId) != before; }));
    }

    template <class T>
    T Await(Platform::Task<T> task) {
        // A non-fatal check, because the fatal kind returns from the function without a value and
        // so works only in void functions.
        EXPECT_TRUE(Pump([&] { return task.IsCompleted(); })) << "the task did not complete";
        return task.GetResult();
    }

    [[nodiscard]] std::int64_t Now() const {
        // Whole seconds since the epoch on the manual clock, the same unit as the manager's
        // timestamps, so the two can be compared directly.
        return std::chrono::duration_cast<std::chrono::seconds>(clock.UtcNow().time_since_epoch()).count();
    }

    // The main menu's button as the game's template builds it, given the
    // services the container gives the window.
    FreeCoinsButton& MakeButton() {
        // Needs Start to have run, as the manager is passed on as a plain pointer. The timer is
        // kept aside for tests that look at the countdown.
        auto* menu = Platform::GameObject::Create("Menu");
        FreeCoinsButton* button = Corvalis::Ads::AdsMenuTemplates::BuildFreeCoinsButton(*menu);
        timer = button->freeCoinsUnavailable->timer.Get();
        button->freeCoinsAvailable->Construct(manager.get(), &rewardsWindow);
        button->Construct(manager.get());
        return *button;
    }
    // The ready face's button, as the player taps it.
    static void TapAvailable(FreeCoinsButton& button) {
        button.freeCoinsAvailable->GetGameObject()->GetComponent<Platform::Button>()->Click();
    }

    [[nodiscard]] static bool ShowsAvailable(const FreeCoinsButton& button) {
        // Both flags count: two visible faces at once are not accepted as available. A false
        // result therefore does not prove that the resting face is visible.
        return button.freeCoinsAvailable->GetGameObject()->ActiveSelf() &&
               !button.freeCoinsUnavailable->GetGameObject()->ActiveSelf();
    }
    [[nodiscard]] bool BadgeLit() const {
        // Relies on the badge that Start puts into the notification list.
        return badges->GetNotification(InGameNotificationType::FreeCoinsNotification)->Notify();
    }

    Platform::ManualWallClock clock;
    std::unique_ptr<TestBackendTimedEvents> timedEvents;
    std::unique_ptr<CorvaTest::TestBackend> backend;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    Platform::DiContainer container;
    Orvex::StatesManager::ZQStatesContainerManagerSetup setup{container};
    Orvex::StatesManager::ZQStatesContainerInstantiator instantiator{container};
    // Owned by its game object, not by the fixture.
    ZQStatesManager* states = nullptr;
    CorvaTest::RecordingRemoteWallet wallet;
    RecordingWindows windows;
    CorvaTest::FakeRewardsWindowEntry rewardsWindow;
    // Declared after the states, the wallet and the windows it works with, so it would be
    // destroyed before them even without TearDown.
    std::unique_ptr<TimedEventsManager> manager;
    CorvaTest::FakeNotificationManager* badges = nullptr;
    Orvex::UI::StandardTimer* timer = nullptr;
    std::vector<FreeCoins::FreeCoinsUpdateType> published;
    Platform::Subscription updates;
};

TEST_F(FreeCoinsTest, AnAnswerOfZeroSecondsMakesTheButtonAvailableAtOnce) {
    Start({{"free_coins", Resting(0)}});
    FreeCoinsButton& button = MakeButton();
    EXPECT_FALSE(ShowsAvailable(button));

    EnterMenu();

    // Zero seconds left gives exactly the current moment, because the manual clock stands still
    // between the answer and the check.
    EXPECT_EQ(manager->GetNextEventTimestamp("free_coins"), Now());
    // One update and nothing else: an event that is ready in the answer itself is not announced as
    // the end of a countdown.
    EXPECT_EQ(published, std::vector<FreeCoins::FreeCoinsUpdateType>{FreeCoins::FreeCoinsUpdateType::Update});
    EXPECT_TRUE(ShowsAvailable(button));
    EXPECT_TRUE(BadgeLit());
}

// The menu is not entered, so no request goes out and the moment stays at -1, unknown. The resting
// face turns this into the largest possible timestamp, which no clock reaches.
TEST_F(FreeCoinsTest, WithNoTimeKnownTheRestingFaceHidesItsCountdownAndNeverTurnsAvailable) {
    Start({{"free_coins", Resting(0)}});
    FreeCoinsButton& button = MakeButton();

    EXPECT_EQ(manager->GetNextEventTimestamp("free_coins"), -1);
    EXPECT_FALSE(ShowsAvailable(button));
    EXPECT_FALSE(timer->GetGameObject()->ActiveSelf());
    EXPECT_EQ(button.freeCoinsUnavailable->TimestampToCollect(), std::numeric_limits<std::int64_t>::max());
    // Moves both kinds of time, a day on the calendar and then 50 s of frames, to show that
    // neither makes the button available.
    clock.Advance(std::chrono::hours(24));
    Frames(500, 0.1);  // 50 seconds
    EXPECT_FALSE(ShowsAvailable(button));
    EXPECT_FALSE(BadgeLit());
    EXPECT_TRUE(published.empty());
}

// Starts from a rest of 20 s and lets frames alone finish it, after a single request.
TEST_F(FreeCoinsTest, TheCountdownEndingTurnsTheButtonAvailableWithoutANewRequest) {
    Start({{"free_coins", Resting(20)}});
    FreeCoinsButton& button = MakeButton();
    EnterMenu();
    const std::int64_t due = manager->GetNextEventTimestamp("free_coins");
    // The backend counts whole seconds on its own clock: 19 or 20 are left.
    EXPECT_GE(due, Now() + 19);
    EXPECT_LE(due, Now() + 20);
    EXPECT_FALSE(ShowsAvailable(button));
    EXPECT_TRUE(timer->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(timer->IsCounting());

    // 15 s lie below the lower bound of 19, and the 6 s that follow bring the total to 21, above
    // the upper bound of 20. The result is the same whichever of the two was stored.
    Frames(150, 0.1);  // 15 seconds
    EXPECT_FALSE(ShowsAvailable(button));
    Frames(60, 0.1);  // 6 more
    EXPECT_TRUE(ShowsAvailable(button));
    EXPECT_TRUE(BadgeLit());
    EXPECT_EQ(published.back(), FreeCoins::FreeCoinsUpdateType::ReadyToCollect);
    // Still the one request from entering the menu; the end of the countdown did not ask the
    // backend again.
    EXPECT_EQ(timedEvents->ListRequestCount(), 1u);
}

TEST_F(FreeCoinsTest, ANewSessionEmptiesTheMapAndTheNextMenuEntryFillsItAgain) {
    Start({{"free_coins", Resting(600)}});
    EnterMenu();
    ASSERT_GE(manager->GetNextEventTimestamp("free_coins"), 0);

    // The backend sends a session answer nobody asked for, as when a session is renewed. The
    // manager then forgets its moments, and the lookup returns -1.
    backend->LatestConnection()->Push(CorvaTest::TestBackend::DefaultSessionResponse());
    ASSERT_TRUE(Pump([&] { return manager->GetNextEventTimestamp("free_coins") == -1; }));

    EnterMenu();
    // 599 and not 600, because the backend may already have counted down one whole second.
    EXPECT_GE(manager->GetNextEventTimestamp("free_coins"), Now() + 599);
    EXPECT_EQ(timedEvents->ListRequestCount(), 2u);
}

TEST_F(FreeCoinsTest, EventsOtherThanFreeCoinsAreRecordedButPublishNoUpdate) {
    Start({{"daily_spin", Resting(60)}});
    // The event's own name is needed here: with the default the wait would watch free_coins, whose
    // moment does not change in this test.
    EnterMenu("daily_spin");

    EXPECT_GE(manager->GetNextEventTimestamp("daily_spin"), Now() + 59);
    EXPECT_EQ(manager->GetNextEventTimestamp("free_coins"), -1);
    EXPECT_TRUE(published.empty());
}

TEST_F(FreeCoinsTest, AClaimOverTlsPaysTheWalletRestsTheEventAndOpensTheRewardsWindow) {
    Start({{"free_coins", Resting(0, 3600)}});
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    ASSERT_EQ(backend->Endpoint().rfind("tls://", 0), 0u) << backend->Endpoint();
    CorvaTest::FakeRewardCardProvider cards;
    // The provider is a local object installed by pointer, so it is taken out again before the
    // test returns.
    Orvex::Gacha::RewardCardProvider::Install(&cards);
    int currencyUpdates = 0;
    // The handler counts into a local variable; the last argument is the key under which it is
    // removed at the end.
    Orvex::Core::EventDispatcher<>::GlobalInstance().AddSubscriber(
        "currency_updater", [&](const std::string&, const Orvex::Core::ObjectArray&) { ++currencyUpdates; },
        this);
    FreeCoinsButton& button = MakeButton();
    EnterMenu();
    ASSERT_TRUE(ShowsAvailable(button));

    TapAvailable(button);
    // Waiting for the second entry in the window's log carries the whole claim through: request,
    // answer, wallet and window. The checks below need no further frames.
    ASSERT_TRUE(Pump([&] { return rewardsWindow.log.size() == 2; }));

    EXPECT_EQ(windows.calls, (std::vector<std::string>{"show-loading", "hide-loading"}));
    ASSERT_EQ(wallet.received.size(), 1u);
    // The wallet gets the bytes exactly as the backend holds them. Any call of Resting gives the
    // same reward, so a fresh one serves for comparison.
    EXPECT_EQ(wallet.received[0].Bytes, Resting(0).RewardBytes);
    // The cooldown runs from the moment of the claim, so 3600 s are added to the current time and
    // the button goes back to rest.
    EXPECT_EQ(manager->GetNextEventTimestamp("free_coins"), Now() + 3600);
    EXPECT_FALSE(ShowsAvailable(button));
    EXPECT_TRUE(button.freeCoinsUnavailable->GetGameObject()->ActiveSelf());
    EXPECT_EQ(currencyUpdates, 1);
    EXPECT_FALSE(BadgeLit());
    EXPECT_EQ(timedEvents->ActivateRequests().at(0).event_id(), "free_coins");

    Orvex::Core::EventDispatcher<>::GlobalInstance().RemoveSubscriber("currency_updater", this);
    Orvex::Gacha::RewardCardProvider::Install(nullptr);
}

// For a refused activation the task still completes with a response, but the success callback is
// not called, the stored moment stays and the wallet receives nothing. The popup follows the
// hiding of the loading overlay and carries the server's reason.
TEST_F(FreeCoinsTest, AFailedActivationShowsTheReasonAndItsConfirmReadsTheEventsAgain) {
    struct Row {
        const char* name;
        const char* eventId;
        const char* errorCode;
    };
    const Row rows[] = {
        {"a resting event", "free_coins", "NotAvailable"},
        {"an unknown event", "weekly_chest", "NotFound"},
    };
    Start({{"free_coins", Resting(900)}});
    EnterMenu();
    const std::int64_t due = manager->GetNextEventTimestamp("free_coins");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The recorder is shared by both rows, so the first row's calls must not count for the
        // second.
        windows.calls.clear();
        bool succeeded = false;
        auto response = Await(manager->TriggerTimedEvent(
            row.eventId, [&](const TimedEventsManager::ActivateTimedEventResponse&) { succeeded = true; }));
        ASSERT_TRUE(response.has_value());
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(windows.calls, (std::vector<std::string>{"show-loading", "hide-loading",
                                                           std::string("error-popup:") + row.errorCode}));
        EXPECT_EQ(manager->GetNextEventTimestamp("free_coins"), due);
        EXPECT_TRUE(wallet.received.empty());

        // Compared with the count just before the confirm, as requests add up over the rows: menu
        // entry makes 1, the first confirm 2, the second 3.
        const std::size_t listed = timedEvents->ListRequestCount();
        ASSERT_TRUE(windows.confirm);
        windows.confirm();
        // The popup closes within the confirm call itself, while the new request needs frames to
        // reach the backend.
        EXPECT_EQ(windows.calls.back(), "exit-popup");
        EXPECT_TRUE(Pump([&] { return timedEvents->ListRequestCount() == listed + 1; }));
    }
}

}  // namespace
}  // namespace AdsGameTest
