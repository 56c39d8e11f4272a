/*
 * Follows offers through their states, from loading over activation, sleep and interruption to
 * being killed, and checks the list of active offers along the way. Time moves only through
 * Advance, starting at Start, while events arrive through PromoManager::Publish or direct calls on
 * the offer. Each test initializes the engine and then loads its configs; loading already runs the
 * offers forward, so many of them are Active or Killed before the first explicit step. Records
 * that should look like saved data must be in storage before loading.
 */
#include <gtest/gtest.h>

#include "PromoEngineFixture.h"

namespace PromoEngineTest {
namespace {

using Platform::LogLevel;
using S = PS::OfferState;

// Has no outer braces, so that a test can add further fields to the same object.
constexpr const char* PopupDisplay =
    R"("displayConfigs": [{"Type": {"layoutType": 1}, "AssetPath": "popup"}])";

TEST_F(EngineTest, OfferWithoutStartReachesActiveInOnePassAndIsStoredOnce) {
    Initialize();
    Load({Config("Now", std::string("{") + PopupDisplay + "}")});
    PS::Offer& offer = OfferNamed("Now");
    EXPECT_EQ(offer.OfferState, S::Active);
    EXPECT_EQ(offer.LastActivationTimestamp, Start);
    EXPECT_TRUE(offer.IsReady());  // the base delivery hook marks it ready at once
    // The offer passes through several states during loading, yet it is saved once at the end and
    // not once per state.
    EXPECT_EQ((storage.offerSaves[{"DefaultPack", "Now"}]), 1);
    ASSERT_EQ(PS::PromoSystem::Instance().ActiveOffers().size(), 1u);
}

TEST_F(EngineTest, PastStartDateIsTheActivationTime) {
    Initialize();
    Load({Config("Past", R"({"startDate": )" + std::to_string(Start - 500) + "}")});
    EXPECT_EQ(OfferNamed("Past").OfferState, S::Active);
    // The activation is dated by the configured start, 500 before the current time, and not by the
    // moment of loading.
    EXPECT_EQ(OfferNamed("Past").LastActivationTimestamp, Start - 500);
}

TEST_F(EngineTest, EndOfActivationEndsOnlyOffersOutsideActive) {
    Initialize();
    // The end of activation lies at Start + 10 and the end date at Start + 100, which leaves a
    // span where the two rules give different results.
    const std::string dates = R"("endOfActivationDate": )" + std::to_string(Start + 10) + R"(, "endDate": )" +
                              std::to_string(Start + 100);
    Load({Config("Stays", "{" + dates + "}"),
          Config("Sleeps", "{" + dates + R"(, "wakeUpTriggerConfig": {"kind": "TriggerOnEvent",
                  "activationEventConfig": {"EventsNames": ["ON_WAKE_EVENT"]}}})")});
    // The second flag puts the offer to sleep, so it waits for its wake-up event instead of
    // staying Active.
    OfferNamed("Sleeps").OnActionSuccess(false, true, false, nullptr);
    EXPECT_EQ(OfferNamed("Sleeps").OfferState, S::WaitWakeUpTrigger);
    // Now at Start + 20, past the end of activation. The sleeping offer may not become active
    // again and is killed; the active one may run on to its end date.
    Advance(20);
    EXPECT_EQ(OfferNamed("Stays").OfferState, S::Active);
    EXPECT_EQ(OfferNamed("Sleeps").OfferState, S::Killed);
    // Brings the clock to exactly Start + 100, which shows that the end date itself already ends
    // the offer.
    Advance(80);
    EXPECT_EQ(OfferNamed("Stays").OfferState, S::Killed);
}

TEST_F(EngineTest, EndTimestampZeroKillsAtTheFirstSecond) {
    Initialize();
    // 0 is a real date far in the past, unlike -1, which means that there is no end.
    Load({Config("Gone", R"({"endDate": 0})")});
    EXPECT_EQ(OfferNamed("Gone").OfferState, S::Killed);
}

TEST_F(EngineTest, DoubleFocusHoldsOneSubscription) {
    Initialize();
    Load({Config("Focus")});
    PS::Offer& offer = OfferNamed("Focus");
    // Both calls raise the focus count, but the dismissed event is subscribed to once. A second
    // subscription would lower the count twice for a single dismissal.
    offer.AddFocusedCountAndRegisterForDismissedEvent("popup");
    offer.AddFocusedCountAndRegisterForDismissedEvent("popup");
    EXPECT_EQ(offer.FocusedCount(), 2);
    offer.OnActionSuccess(false, false, true, nullptr);  // killed while focused
    EXPECT_EQ(offer.OfferState, S::Killed);
    // The offer is Killed but stays listed, because a display of it still has the focus.
    EXPECT_EQ(PS::PromoSystem::Instance().ActiveOffers().size(), 1u);
    offer.SendGotDismissedEvents("popup");
    // The single dismissal takes the count from 2 to 1 and uses up the one subscription.
    EXPECT_EQ(offer.FocusedCount(), 1);
    offer.SendGotDismissedEvents("popup");  // nobody listens any more
    EXPECT_EQ(offer.FocusedCount(), 1);
    // The count is still above zero and the offer is dead, so its display is told to close.
    EXPECT_TRUE(offer.ShouldCloseFocusedOfferDisplay());
    EXPECT_EQ(PS::PromoSystem::Instance().ActiveOffers().size(), 1u);
}

TEST_F(EngineTest, ReloadWithTwoPendingDismissNamesSendsFourEvents) {
    PS::MemoryPromoStorage::OfferRecord record;
    record.State = S::Active;
    record.CurrentTimestamp = Start - 10;
    record.LastActivationTimestamp = Start - 100;
    // Names of displays that were open when the data was saved and whose dismissal was never
    // announced.
    record.PendingDismissEventsDisplayTypes = {"a", "b"};
    storage.offers[{"DefaultPack", "Stored"}] = record;
    Initialize();
    // Must exist before Load, because the pending dismissals are sent while the offer is being
    // restored.
    EventLog seen(
        {"DisplayGotDismissed_Stored", "DisplayGotDismissed_Stored_a", "DisplayGotDismissed_Stored_b"});
    Load({Config("Stored")});
    // Each pending name produces a pair, the general event and then the one with the display name,
    // so two names give four events.
    EXPECT_EQ(seen.events,
              (std::vector<std::string>{"DisplayGotDismissed_Stored", "DisplayGotDismissed_Stored_a",
                                        "DisplayGotDismissed_Stored", "DisplayGotDismissed_Stored_b"}));
    // Cleared after sending; otherwise the same dismissals would be announced again after the next
    // start.
    EXPECT_TRUE(OfferNamed("Stored").PendingDismissEventsDisplayTypes.empty());
}

TEST_F(EngineTest, BadgeAndEndTimeQueries) {
    Initialize();
    Load({Config("NoEnd"), Config("Ends", R"({"endDate": )" + std::to_string(Start + 300) + "}"),
          Config("Badge", R"({"badgeEndTriggerConfig": {"kind": "TriggerOnDate", "ActivationDates": [)" +
                              std::to_string(Start + 600) + "]}}")});
    EXPECT_EQ(OfferNamed("NoEnd").GetBadgeRemainingTime(), -1);
    // Without a badge trigger the badge runs until the end date, 300 from now.
    EXPECT_EQ(OfferNamed("Ends").GetBadgeRemainingTime(), 300);
    EXPECT_EQ(OfferNamed("Ends").GetEndTimestamp(), static_cast<double>(Start + 300));
    EXPECT_EQ(OfferNamed("Ends").GetRemainingActiveTime(-1), std::chrono::seconds(300));
    // The badge trigger's own date sets the badge time, yet it does not count as an end of the
    // offer, as the next check shows.
    EXPECT_EQ(OfferNamed("Badge").GetBadgeRemainingTime(), 600);
    EXPECT_EQ(OfferNamed("Badge").GetEndTimestamp(), -1);  // no end date
}

TEST_F(EngineTest, SecondDisplayOfOneTypeKeepsTheFirst) {
    Initialize();
    Load({Config("Twice", R"({"displayConfigs": [{"Type": {"layoutType": 1}, "AssetPath": "first"},
                                                  {"Type": {"layoutType": 1}, "AssetPath": "second"},
                                                  {"Type": {"layoutType": 2}, "AssetPath": "badge"}]})")});
    PS::Offer& offer = OfferNamed("Twice");
    // The displays are built from the config by this call; the second entry of layout type 1 is
    // dropped at this point.
    offer.UpdateDisplayConfigs(std::nullopt);
    ASSERT_TRUE(offer.Displays.has_value());
    // Three entries give two displays, since type 1 appears twice and the first one wins.
    ASSERT_EQ(offer.Displays->size(), 2u);
    EXPECT_EQ(offer.GetDisplay(PS::DisplayType(1))->DisplayName, "first");
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "PromotionOffer Twice: a second display of display type 1 is ignored"));
}

TEST_F(EngineTest, WakeUpFiringWhileActiveIsSkipped) {
    Initialize();
    Load({Config("Awake", R"({"wakeUpTriggerConfig": {"kind": "TriggerOnEvent",
                              "activationEventConfig": {"EventsNames": ["ON_WAKE_EVENT"]}}})")});
    PS::Offer& offer = OfferNamed("Awake");
    // Switched on by hand, so that the event really reaches an offer that is Active and not
    // asleep.
    offer.WakeUpTrigger->SetEnableAndUpdate(true);
    PS::PromoManager::Publish("ON_WAKE_EVENT");
    // The handler checks the state before it acts, so a stray wake-up leaves the offer alone and
    // just logs a line.
    EXPECT_EQ(offer.OfferState, S::Active);
    EXPECT_TRUE(log.Contains(
        LogLevel::Info,
        "PromotionOffer Awake WakeUpTriggerActivated: Not waiting for wake up trigger, skipping..."));
}

TEST_F(EngineTest, KillAndResetTriggersMoveTheOffer) {
    Initialize();
    Load({Config(
        "Life",
        R"({"killTriggerConfig": {"kind": "TriggerOnEvent", "activationEventConfig": {"EventsNames": ["ON_KILL_EVENT"]}},
                             "resetTriggerConfig": {"kind": "TriggerOnEvent", "activationEventConfig": {"EventsNames": ["ON_RESET_EVENT"]}}})")});
    PS::Offer& offer = OfferNamed("Life");
    PS::PromoManager::Publish("ON_RESET_EVENT");
    // A reset clears the activation time and stops at NotStarted; the offer starts again with the
    // next step of the clock, not inside the event.
    EXPECT_EQ(offer.OfferState, S::NotStarted);
    EXPECT_EQ(offer.LastActivationTimestamp, -1);
    Advance(1);
    EXPECT_EQ(offer.OfferState, S::Active);
    PS::PromoManager::Publish("ON_KILL_EVENT");
    EXPECT_EQ(offer.OfferState, S::Killed);
    // No display holds the focus here, so the killed offer leaves the list at once.
    EXPECT_TRUE(PS::PromoSystem::Instance().ActiveOffers().empty());
}

TEST_F(EngineTest, InterruptAndResumeMoveTheOfferOutOfAndBackIntoTheActiveList) {
    Initialize();
    Load({Config(
        "Paused",
        R"({"interruptTriggerConfig": {"kind": "TriggerOnEvent", "activationEventConfig": {"EventsNames": ["ON_PAUSE_EVENT"]}},
                               "resumeTriggerConfig": {"kind": "TriggerOnEvent", "activationEventConfig": {"EventsNames": ["ON_RESUME_EVENT"]}}})")});
    PS::Offer& offer = OfferNamed("Paused");
    // Bound once and read again after every event, so the checks below follow the live list.
    const auto& active = PS::PromoSystem::Instance().ActiveOffers();
    ASSERT_EQ(active.size(), 1u);
    PS::PromoManager::Publish("ON_RESUME_EVENT");  // not interrupted: nothing to resume
    EXPECT_FALSE(offer.IsInterrupted);
    PS::PromoManager::Publish("ON_PAUSE_EVENT");
    // Interruption is kept as a separate flag. It takes the offer off the active list, and
    // resuming puts it back with the state Active.
    EXPECT_TRUE(offer.IsInterrupted);
    EXPECT_TRUE(active.empty());
    PS::PromoManager::Publish("ON_RESUME_EVENT");
    EXPECT_FALSE(offer.IsInterrupted);
    EXPECT_EQ(active.size(), 1u);
    EXPECT_EQ(offer.OfferState, S::Active);
}

TEST_F(EngineTest, AutomaticDisplayRule) {
    Initialize();
    // The three differ in one respect each: Plain has no reason to open by itself, Auto has the
    // isAuto flag, and Trig has the offer type for triggered offers.
    Load({Config("Plain", std::string("{") + PopupDisplay + "}"),
          Config("Auto", std::string("{") + PopupDisplay + R"(, "isAuto": true})"),
          Config("Trig", std::string("{") + PopupDisplay + R"(, "offerType": 150})")});
    const PS::DisplayType popup(1);
    // The rule looks at built displays, so they have to exist before it is asked.
    for (const char* name : {"Plain", "Auto", "Trig"}) OfferNamed(name).UpdateDisplayConfigs(std::nullopt);
    EXPECT_FALSE(OfferNamed("Plain").IsAutoDisplay(popup, false));
    EXPECT_FALSE(OfferNamed("Auto").IsAutoDisplay(PS::DisplayType(2), false));  // no such display
    EXPECT_TRUE(OfferNamed("Auto").IsAutoDisplay(popup, false));
    EXPECT_TRUE(OfferNamed("Trig").IsAutoDisplay(popup, false));
    // A display that was already shown does not open by itself again, unless the second argument
    // is true, which lifts that condition.
    OfferNamed("Auto").GetDisplay(popup)->Shown = true;
    EXPECT_FALSE(OfferNamed("Auto").IsAutoDisplay(popup, false));
    EXPECT_TRUE(OfferNamed("Auto").IsAutoDisplay(popup, true));
}

}  // namespace
}  // namespace PromoEngineTest
