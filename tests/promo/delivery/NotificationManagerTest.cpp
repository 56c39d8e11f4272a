/*
 * Checks when a promo offer's notifications fall due, first through the per-offer delay
 * calculation and then through the query that collects them for all offers. A Shape describes an
 * offer's state and dates, Build turns it into a real Offer, and Add hands that offer to the promo
 * system, where All finds it. The delay table calls NotificationManager directly and needs no
 * registered offer. The later tests go through PromoManager, which adds a random jitter to the
 * delay, so they script the draws before they ask. Times are in seconds relative to Start, the
 * clock value given to each offer.
 */
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DeliveryFixture.h"
#include "platform/engine/Random.h"
#include "promo/engine/CampaignContent.h"
#include "promo/engine/Offer.h"
#include "promo/engine/notifications/NotificationManager.h"
#include "promo/engine/triggers/TriggerOnDate.h"
#include "support/ScriptedIntegerRandom.h"

namespace DeliveryTest {
namespace {

using PS::NotificationManager;
using PS::NotificationType;
using PS::OfferState;

using ScriptedRandom = CorvaTest::ScriptedIntegerRandom;

// How an offer stands when it is asked for its notifications.
struct Shape {
    // The state decides which of the dates below count: a start date matters before the offer has
    // started, the last activation once it is active.
    OfferState state = OfferState::NotStarted;
    // -1 stands for a date that is not set, so a case names just the dates it depends on.
    std::int64_t start = -1, end = -1, endOfActivation = -1, lastActivation = -1;
    std::string startTrigger{};          // the start trigger's JSON, none when empty
    std::int64_t startTriggerNext = -1;  // a date start trigger's next due time
    std::int64_t wake = -1;              // a date wake-up trigger's next due time, none when -1
};

// Puts a scripted random source into the engine, so that the jitter added to a notification is a
// number the test has chosen.
class NotificationTest : public DeliveryTest {
protected:
    // Members are constructed before this body runs, so the address handed over already belongs to
    // a finished object.
    NotificationTest() { GetEngine().SetRandomSource(&random); }
    void TearDown() override {
        // The source is a member of this fixture and dies with it, so the engine has to let go of
        // it first, while the base fixture is still up.
        GetEngine().SetRandomSource(nullptr);
        DeliveryTest::TearDown();
    }

    static std::unique_ptr<PS::Offer> Build(const Shape& shape,
                                            std::vector<PS::NotificationConfig> notifications = {},
                                            const std::string& name = "Offer") {
        // The offer goes through the real config reader, so its triggers are built from JSON as in
        // production; the runtime fields are then written over the result.
        std::string json = "{";
        if (!shape.startTrigger.empty()) json += R"("startTriggerConfig": )" + shape.startTrigger + ",";
        // The activation date 1 is a mere filler that makes the reader create a date trigger; the
        // due time that counts is written into the trigger further down.
        if (shape.wake >= 0)
            json += R"("wakeUpTriggerConfig": {"kind": "TriggerOnDate", "ActivationDates": [1]},)";
        json += R"("offerType": 0})";
        auto config = PS::CampaignContent::ReadOfferConfig(json, name);
        EXPECT_NE(config, nullptr) << json;
        // The notifications are set on the config before the offer is made from it, past the JSON
        // reader.
        config->notificationConfigs = std::move(notifications);
        auto offer = std::make_unique<PS::Offer>(config);
        offer->OfferState = shape.state;
        offer->StartTimestamp = shape.start;
        offer->EndTimestamp = shape.end;
        offer->EndOfActivationTimestamp = shape.endOfActivation;
        offer->LastActivationTimestamp = shape.lastActivation;
        offer->CurrentTimestamp = Start;
        // The cast gives null for a missing trigger or one of another kind, so offers without a
        // date trigger pass through unchanged.
        if (auto* date = dynamic_cast<PS::TriggerOnDateBase*>(offer->StartTrigger.get()))
            date->timeOfNextActivation = shape.startTriggerNext;
        if (auto* wake = dynamic_cast<PS::TriggerOnDateBase*>(offer->WakeUpTrigger.get()))
            wake->timeOfNextActivation = shape.wake;
        return offer;
    }
    // The message is derived from the id, "first" giving "msg_first", so an expected notification
    // can be written down from the id alone.
    static PS::NotificationConfig Config(NotificationType type, std::int32_t delta,
                                         const std::string& id = "n") {
        return PS::NotificationConfig{id, "msg_" + id, type, delta};
    }
    // Ownership goes to the promo system; the returned reference lets a test change the offer
    // after it has been registered.
    static PS::Offer& Add(std::unique_ptr<PS::Offer> offer) {
        return PS::PromoSystem::Instance().AddOffer(std::move(offer));
    }
    static std::optional<std::vector<PS::Notification>> All() {
        // Starts out holding an empty list, so an empty optional afterwards can only come from the
        // call, which clears it when there is nothing to report.
        std::optional<std::vector<PS::Notification>> all = std::vector<PS::Notification>{};
        const bool any = PS::PromoManager::GetAllNotifications(all);
        // The returned flag and the optional must agree, and this holds for each query made
        // through the helper.
        EXPECT_EQ(any, all.has_value());
        return all;
    }

    ScriptedRandom random;
};

// Fires 500 s after Start, which is before the usual start date at Start + 1000 and before the
// wake-up at Start + 600.
const std::string DateStart =
    R"({"kind": "TriggerOnDate", "ActivationDates": [)" + std::to_string(Start + 500) + "]}";
// Has no date of its own: it fires 300 s after whatever moment sets it going.
const std::string DeltaStart = R"({"kind": "TriggerOnDeltaTime", "DeltaTime": 300})";
// Fires on a game event, so no due time can be worked out in advance.
const std::string EventStart =
    R"({"kind": "TriggerOnEvent", "activationEventConfig": {"EventsNames": ["ON_X_EVENT"]}})";

TEST_F(NotificationTest, DelayByTypeAndState) {
    // Far enough away that an end date or end of activation set to it never cuts off a case.
    constexpr std::int64_t Far = Start + 10000;
    struct Case {
        const char* name;
        NotificationType type;
        Shape shape;
        // Seconds from now until the notification is due, or -1 when there is none to schedule.
        std::int32_t expected;
    };
    // The delta is 100 throughout. The Before types subtract it from the moment they refer to, so
    // a start 1000 s away gives 900; the After types add it, so an activation 50 s ago gives 50. A
    // delta start trigger counts from the start date or the wake-up: 600 + 300 - 100 is 800. The
    // result is -1 when the moment cannot be known, when a date the state needs is not set, when
    // the state rules the type out, or when the notification would come after the end of
    // activation, as 500 + 100 does against 550.
    const Case cases[] = {
        {"before begin, not started at the start date",
         NotificationType::BeforeBegin,
         {.start = Start + 1000},
         900},
        {"before begin, not started, date start trigger",
         NotificationType::BeforeBegin,
         {.start = Start + 1000, .startTrigger = DateStart},
         400},
        {"before begin, not started, delta start trigger from the start date",
         NotificationType::BeforeBegin,
         {.start = Start + 1000, .startTrigger = DeltaStart},
         1200},
        {"before begin, not started, event start trigger",
         NotificationType::BeforeBegin,
         {.start = Start + 1000, .startTrigger = EventStart},
         -1},
        {"before begin, waiting for the start trigger without end of activation",
         NotificationType::BeforeBegin,
         {.state = OfferState::WaitStartTrigger, .startTrigger = DateStart, .startTriggerNext = Start + 500},
         -1},
        {"before begin, waiting for the start trigger",
         NotificationType::BeforeBegin,
         {.state = OfferState::WaitStartTrigger,
          .endOfActivation = Far,
          .startTrigger = DateStart,
          .startTriggerNext = Start + 500},
         400},
        {"before begin, waiting for wake-up",
         NotificationType::BeforeBegin,
         {.state = OfferState::WaitWakeUpTrigger, .endOfActivation = Far, .wake = Start + 600},
         500},
        {"before begin, waiting for wake-up, delta start trigger from the wake-up",
         NotificationType::BeforeBegin,
         {.state = OfferState::WaitWakeUpTrigger,
          .endOfActivation = Far,
          .startTrigger = DeltaStart,
          .wake = Start + 600},
         800},
        {"before begin, waiting for wake-up, next start date before the wake-up",
         NotificationType::BeforeBegin,
         {.state = OfferState::WaitWakeUpTrigger,
          .endOfActivation = Far,
          .startTrigger = DateStart,
          .wake = Start + 600},
         -1},
        {"before begin, active",
         NotificationType::BeforeBegin,
         {.state = OfferState::Active, .start = Start + 1000},
         -1},
        {"after begin, not started, start date passed: negative",
         NotificationType::AfterBegin,
         {.start = Start - 500},
         -400},
        {"after begin, active",
         NotificationType::AfterBegin,
         {.state = OfferState::Active, .lastActivation = Start - 50},
         50},
        {"after begin, active long ago",
         NotificationType::AfterBegin,
         {.state = OfferState::Active, .lastActivation = Start - 500},
         -1},
        {"after begin, waiting for the start trigger, due after end of activation",
         NotificationType::AfterBegin,
         {.state = OfferState::WaitStartTrigger,
          .endOfActivation = Start + 550,
          .startTrigger = DateStart,
          .startTriggerNext = Start + 500},
         -1},
        {"after begin, killed",
         NotificationType::AfterBegin,
         {.state = OfferState::Killed, .start = Start + 10},
         -1},
        {"before end date, active",
         NotificationType::BeforeEndDate,
         {.state = OfferState::Active, .end = Start + 1000},
         900},
        {"before end date, waiting without end of activation",
         NotificationType::BeforeEndDate,
         {.state = OfferState::WaitStartTrigger, .end = Start + 1000},
         -1},
        {"before end date, not started",
         NotificationType::BeforeEndDate,
         {.end = Start + 1000, .endOfActivation = Start + 1000},
         900},
        {"before end date, killed",
         NotificationType::BeforeEndDate,
         {.state = OfferState::Killed, .end = Far},
         -1},
        {"after start date",
         NotificationType::AfterStartDate,
         {.start = Start + 100, .end = Far, .endOfActivation = Far},
         200},
        {"after start date without an end date",
         NotificationType::AfterStartDate,
         {.start = Start + 100, .endOfActivation = Far},
         -1},
        {"after start date, active once",
         NotificationType::AfterStartDate,
         {.state = OfferState::WaitStartTrigger,
          .start = Start + 100,
          .end = Far,
          .endOfActivation = Far,
          .lastActivation = Start - 10},
         -1},
        {"before end, badge ends with the end date",
         NotificationType::BeforeEnd,
         {.state = OfferState::Active, .end = Start + 1000},
         900},
        {"before end, not active", NotificationType::BeforeEnd, {.end = Start + 1000}, -1},
        {"unknown type", static_cast<NotificationType>(9), {.start = Start + 1000}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto offer = Build(c.shape);
        // A negative result is not always -1: an offer not yet started whose start date passed 500
        // s ago gives 100 - 500 = -400, while an active offer last activated 500 s ago gives -1.
        EXPECT_EQ(NotificationManager::GetDeltaTimeForNotification(Config(c.type, 100), *offer), c.expected);
    }
}

TEST_F(NotificationTest, BeforeBeginIsDueAtTheDelayPlusAFreshJitterEach) {
    // The delays are 7200 - 3600 = 3600, 7200 - 7200 = 0 and 7200 - 3000 = 4200.
    Add(Build({.start = Start + 7200}, {Config(NotificationType::BeforeBegin, 3600, "first"),
                                        Config(NotificationType::BeforeBegin, 7200, "none"),
                                        Config(NotificationType::BeforeBegin, 3000, "second")}));
    // Two draws for three configs: the one with delay 0 is dropped without using up a draw.
    random.draws = {0, 3599};
    const auto all = All();
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(*all, (std::vector<PS::Notification>{{"first", "msg_first", 3600},
                                                   {"second", "msg_second", 4200 + 3599}}))
        << "7200 s ahead of a start 7200 s away is 0, not positive: no notification";
    // The upper bound of a range is exclusive, so 3600 stands for a largest jitter of 3599.
    EXPECT_EQ(random.ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 3600}, {0, 3600}}))
        << "one draw from 0 to 3599 per notification";
}

TEST_F(NotificationTest, AfterBeginDueNowKeepsTheJitterAlone) {
    // The start passed 600 s ago and the delta is 600, so the delay is exactly 0. Unlike
    // BeforeBegin, AfterBegin still counts 0 as due.
    Add(Build({.start = Start - 600}, {Config(NotificationType::AfterBegin, 600)}));
    random.draws = {42};
    const auto all = All();
    ASSERT_TRUE(all.has_value());
    ASSERT_EQ(all->size(), 1u);
    EXPECT_EQ(all->front().TimeOffset, 42);
}

TEST_F(NotificationTest, BadgeEndingSoonerThanTheDelayGivesNothing) {
    // The badge ends in 1800 s: 1800 - 1800 = 0 gives nothing, while 1800 - 600 = 1200 is kept and
    // gets the single draw of 7, making 1207.
    Add(Build({.state = OfferState::Active, .end = Start + 1800},
              {Config(NotificationType::BeforeEnd, 1800, "late"),
               Config(NotificationType::BeforeEnd, 600, "soon")}));
    random.draws = {7};
    const auto all = All();
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(*all, (std::vector<PS::Notification>{{"soon", "msg_soon", 1207}}));
}

TEST_F(NotificationTest, InterruptedOrDisabledOffersAndEmptySystemsGiveNone) {
    EXPECT_FALSE(All().has_value()) << "no offers";
    // This offer stays registered for the rest of the test and must go on adding nothing.
    Add(Build({.start = Start + 7200}, {}, "Quiet"));
    EXPECT_FALSE(All().has_value()) << "no notification configs";

    // Each of the two offers has a notification that would be due in 7190 s, so the flags alone
    // hold them back.
    PS::Offer& interrupted =
        Add(Build({.start = Start + 7200}, {Config(NotificationType::BeforeBegin, 10)}, "Paused"));
    interrupted.IsInterrupted = true;
    PS::Offer& disabled =
        Add(Build({.start = Start + 7200}, {Config(NotificationType::BeforeBegin, 10)}, "Off"));
    disabled.IsEnabled = false;
    EXPECT_FALSE(All().has_value());
    EXPECT_TRUE(random.ranges.empty()) << "nothing is drawn for them";

    // Clearing the flag is enough to bring the notification back, with no new registration; the
    // disabled offer still gives none, hence one entry.
    interrupted.IsInterrupted = false;
    const auto all = All();
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->size(), 1u);
}

}  // namespace
}  // namespace DeliveryTest
