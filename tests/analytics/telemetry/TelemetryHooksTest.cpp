/*
 * Exercises three telemetry hooks: the one that publishes the path of a clicked button, the one
 * that reports equipment above its maximum level, and the one that leaves breadcrumbs in the
 * performance monitor. Inputs are clicks, dispatcher events, state changes and session replies;
 * results are read from a subscription or from the fakes' journals. The button finder does its
 * work in frames, so those tests run a frame after a click, while the equipment report is checked
 * straight after Publish.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "TelemetryFixture.h"
#include "analytics/telemetry/LastButtonClickedFinder.h"
#include "analytics/telemetry/PerformanceMonitorManager.h"
#include "analytics/telemetry/SessionWithWrongEquipmentLevel.h"
#include "characters/CharacterServices.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "monetization/ads/IDependencyResolver.h"
#include "monetization/ads/OnInterstitialShown.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace {

using namespace TelemetrySamples;
using Orvex::Core::GlobalEventDispatcher;
using Strings = std::vector<std::string>;
namespace Events = Orvex::Corvalis::Events;

// Builds the tree Canvas/MainMenu with the buttons Play and Shop, and collects each published path
// in `paths`. The nesting matters, since the path is made of the names from the root down.
class LastButton : public CorvaTest::CoreTest {
protected:
    LastButton() {
        Platform::GameObject::Create("EventSystem")->AddComponent<Platform::EventSystem>();
        Platform::GameObject::Create("Finder")->AddComponent<Corvalis::Telemetry::LastButtonClickedFinder>();
        auto* canvas = Platform::GameObject::Create("Canvas");
        auto* menu = Platform::GameObject::Create("MainMenu");
        menu->SetParent(canvas);
        play = MakeButton("Play", menu);
        shop = MakeButton("Shop", menu);
        published = GlobalEventDispatcher::Subscribe<Events::LastButtonClickedUpdate>(
            [this](const Events::LastButtonClickedUpdate& e) { paths.push_back(e.LastButtonClickedPath); });
    }

    static Platform::Button* MakeButton(const std::string& name, Platform::GameObject* parent) {
        auto* node = Platform::GameObject::Create(name);
        node->SetParent(parent);
        return node->AddComponent<Platform::Button>();
    }
    void Tap(Platform::Button* button) {
        button->Click();
        // The finder looks at the selection during a frame, so without this one the click would
        // not have been noticed yet.
        Frames(1);
    }

    Platform::Button* play = nullptr;
    Platform::Button* shop = nullptr;
    Strings paths;
    Platform::Subscription published;
};

TEST_F(LastButton, PublishesEachNewSelectionOnceWithItsPathFromTheRoot) {
    Frames(2);
    EXPECT_TRUE(paths.empty());
    Tap(play);
    Frames(3);  // staying selected publishes nothing more
    Tap(shop);
    Tap(play);
    // Play is still selected, so this tap adds nothing: four taps, three paths. Play does appear
    // twice, because Shop was selected in between.
    Tap(play);
    EXPECT_EQ(paths, (Strings{"Canvas/MainMenu/Play", "Canvas/MainMenu/Shop", "Canvas/MainMenu/Play"}));
    EXPECT_EQ(Corvalis::Telemetry::LastButtonClickedFinder::LastPublishedPath(), "Canvas/MainMenu/Play");
}

TEST_F(LastButton, NothingWithoutAnEventSystemOrASelection) {
    Platform::EventSystem::Current()->SetEnabled(false);
    Tap(play);
    // Disabling the only event system leaves no current one, which is the null case the finder has
    // to survive.
    EXPECT_EQ(Platform::EventSystem::Current(), nullptr);
    EXPECT_TRUE(paths.empty());
    Platform::GameObject::Create("Other")->AddComponent<Platform::EventSystem>();
    // The new event system has nothing selected, so the earlier tap on Play must not surface now.
    Frames(2);
    EXPECT_TRUE(paths.empty());
    Tap(shop);
    EXPECT_EQ(paths, Strings{"Canvas/MainMenu/Shop"});
}

// Needs only the dispatcher and the crash fake. The session object listens from construction on,
// and the tests reach it through published events.
class OverMaximum : public CorvaTest::CoreTest {
protected:
    OverMaximum() { session.SubscribeToEvents(); }
    static void Over(const std::string& productId, int level, int maxLevel) {
        GlobalEventDispatcher::Publish(
            Corvalis::Characters::EquipmentOverMaxLevelEvent{productId, level, maxLevel});
    }
    static void NewSession() { GlobalEventDispatcher::Publish(Events::Network::OnSessionCreated("user-1")); }

    CorvaTest::FakeCrashReporter crash;
    Corvalis::Telemetry::SessionWithWrongEquipmentLevel session;
};

TEST_F(OverMaximum, EachItemIsReportedOncePerSession) {
    const std::string report =
        "nonfatal Corvalis.Telemetry.SessionWithWrongEquipmentLevel.EquipmentOverMaxLevelException";
    const Strings racket = {"key ProductId=racket_3", "key CurrentEquipmentLevel=12",
                            "key MaxEquipmentLevel=10", report};
    Over("racket_3", 12, 10);
    // Same product at another level, 13 instead of 12: still a duplicate, because items are told
    // apart by product id alone.
    Over("racket_3", 13, 10);
    EXPECT_EQ(crash.journal, racket);

    // A second item in the same session is reported too; the keys now hold its values.
    Over("shoes_1", 7, 6);
    // One report is four lines, three keys and then the nonfatal entry, so the last four belong to
    // the shoes. The keys come first so that they are already set when the report is made.
    EXPECT_EQ(
        Strings(crash.journal.end() - 4, crash.journal.end()),
        (Strings{"key ProductId=shoes_1", "key CurrentEquipmentLevel=7", "key MaxEquipmentLevel=6", report}));

    // A new session forgets which products were reported, so the same racket counts again.
    NewSession();
    crash.journal.clear();
    Over("racket_3", 12, 10);
    EXPECT_EQ(crash.journal, racket);

    session.UnsubscribeToEvents();
    // Without a new session the racket would be a duplicate anyway, and the empty journal would
    // not show that unsubscribing worked.
    NewSession();
    crash.journal.clear();
    Over("racket_3", 12, 10);
    EXPECT_TRUE(crash.journal.empty());
}

// Puts the performance monitor component on a states machine that is initialised but has not run a
// frame, with Boot named as its startup state.
class Breadcrumbs : public TelemetryTest {
protected:
    Breadcrumbs() {
        // The machine is initialised before the game's telemetry exists (its
        // initialisation drops every listener).
        states->Initialize(&instantiator, &setup);
        auto* node = Platform::GameObject::Create("Monitor");
        manager = node->AddComponent<Corvalis::Telemetry::PerformanceMonitorManager>();
        manager->Construct(*comm, resolver, std::type_index(typeid(Boot)));
    }
    Corvalis::Install::ContainerDependencyResolver resolver{container};
    Corvalis::Telemetry::PerformanceMonitorManager* manager = nullptr;
};

TEST_F(Breadcrumbs, StartEveryStateEntryAndEndOfStartupOnce) {
    EXPECT_EQ(perf.journal, Strings{"start 0"});
    Frames(2);  // the first frame enters Boot, then the manager subscribes
    GoTo<Menu>();
    GoTo<Boot>();
    GoTo<Menu>();
    // Boot's first entry leaves no crumb because the manager was not yet subscribed. Startup ends
    // on the first move from Boot to Menu; the second such move adds only its crumb.
    EXPECT_EQ(perf.journal, (Strings{"start 0", "startup end", "crumb State Enter: TelemetrySamples.Menu",
                                     "crumb State Enter: TelemetrySamples.Boot",
                                     "crumb State Enter: TelemetrySamples.Menu"}));
}

TEST_F(Breadcrumbs, ButtonInterstitialAndConnectionClose) {
    Frames(2);
    perf.journal.clear();
    GlobalEventDispatcher::Publish(Events::LastButtonClickedUpdate("Canvas/MainMenu/Play"));
    GlobalEventDispatcher::Publish(Orvex::ZQAdsImplementation::AdsEvents::OnInterstitialShown{});
    GlobalEventDispatcher::Publish(Events::Network::OnConnectionClosingEvent(0));
    SessionReply("user-5");
    // The session reply accounts for the last two lines: the user id is set before the crumb is
    // left.
    EXPECT_EQ(perf.journal, (Strings{"crumb Button Click: Canvas/MainMenu/Play", "crumb Show interstitial",
                                     "crumb Connection Closed", "user user-5", "crumb Session Created"}));

    Platform::Object::Destroy(manager->GetGameObject());
    // The destruction gets a frame to take effect; then a dispatcher event, a state entry and a
    // session reply must all go unheard.
    Frames(1);
    perf.journal.clear();
    GlobalEventDispatcher::Publish(Orvex::ZQAdsImplementation::AdsEvents::OnInterstitialShown{});
    GoTo<Menu>();
    SessionReply("user-6");
    EXPECT_TRUE(perf.journal.empty());
}

}  // namespace
