/*
 * Checks how the game turns table rows, card-pack slots, the free-coins time and promotions into a
 * list of local notifications, and how that list reaches the Java side and the saved record. The
 * NotificationSchedule fixture plugs fakes into process-wide service slots, so a test changes a
 * source or rewrites the table and then asks the manager for a schedule or runs a whole pass.
 * Results are read from the returned list, the calls recorded by the fake bridge, the log and
 * SaveData. The remaining tests cover the text parsers and the category, group and channel
 * definitions sent when the game-initialized event is published.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TablesFixture.h"
#include "accounts/notifications/AndroidNotificationsSetup.h"
#include "accounts/notifications/JavaLocalNotificationsImplementation.h"
#include "accounts/notifications/NotificationsService.h"
#include "app/notifications/CorvaNotificationsManager.h"
#include "app/notifications/GameNotificationDefinitions.h"
#include "core/config/ConfigurationService.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "core/util/Json.h"
#include "platform/engine/GameObject.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/util/Exceptions.h"
#include "platform/util/WallClock.h"
#include "rewards/cardpacks/GachaSlotInfo.h"
#include "services/SaveData.h"
#include "support/FakeHudServices.h"
#include "support/FakeUserService.h"
#include "support/LogCapture.h"
#include "support/ScriptedIntegerRandom.h"
#include "tables/GameTables.h"

namespace {

using namespace std::chrono_literals;
using Orvex::Configuration::ConfigurationService;
using Orvex::Gacha::GachaSlotInfo;
using Orvex::Gacha::GachaSlotState;
using Orvex::Notifications::CorvaNotificationsManager;
using Orvex::Notifications::INotificationScheduleSources;
using ZQNotifications::LocalNotifications::JavaLocalNotificationsImplementation;
using ZQNotifications::LocalNotifications::NotificationPriorityAndroid;
using ZQNotifications::Setup::CategoryOption;
using Promotion = Orvex::PromoSystem::Notification;

// Unix seconds of the fixture's clock: 2024-03-06 12:00:00 UTC, local offset 0.
constexpr std::int64_t NowUnix = 1709726400;

// What the schedule reads, as a test sets it.
struct FakeSources final : INotificationScheduleSources {
    bool HasSessionCreated() const override { return session; }
    std::int64_t GetNextEventTimestamp(const std::string& eventId) const override {
        // Any id but "free_coins" gives -1, the same answer as an unknown time, so a manager
        // asking for the wrong event would fall back to the forgotten-coins reminder.
        return eventId == "free_coins" ? freeCoins : -1;
    }
    std::optional<std::vector<GachaSlotInfo>> CardPackSlots() const override { return slots; }
    bool GetPromotionNotifications(std::optional<std::vector<Promotion>>& notifications) const override {
        // The output is assigned even when the result is false; it then holds no value.
        notifications = promotions;
        return promotions.has_value();
    }

    bool session = true;
    std::int64_t freeCoins = -1;
    // An absent value stands for a card-pack service that is not ready, an empty list for one that
    // is ready but has no slots. Neither adds a pack reminder, but they differ in which table rows
    // must exist.
    std::optional<std::vector<GachaSlotInfo>> slots = std::vector<GachaSlotInfo>{};
    std::optional<std::vector<Promotion>> promotions;
};

GachaSlotInfo Slot(std::uint32_t index, GachaSlotState state, double secondsLeft = 0) {
    GachaSlotInfo slot;
    slot.SlotIndex = index;
    slot.GachaSlotState = state;
    slot.GachaId = state == GachaSlotState::Free ? "" : "pack_basic";
    // The timestamp is absolute, not a remaining time: with secondsLeft 300 the slot holds
    // 1709726400 + 300 = 1709726700. Slots in other states keep the default.
    if (state == GachaSlotState::Unlocking)
        slot.UnlockingTimestamp = static_cast<double>(NowUnix) + secondsLeft;
    return slot;
}

// A NotificationsList row; priority text as given.
std::string Row(int id, const std::string& messageId, int delay, const std::string& priority = "Default") {
    // Text and title are derived from the message id, so "notif_retention_d1" gets
    // "notif_retention_d1_body" and "notif_retention_d1_title" and a copied field can be traced to
    // its row. The arguments are inserted without escaping, so they must not contain quotes or
    // backslashes.
    return R"({"id": )" + std::to_string(id) + R"(, "messageId": ")" + messageId + R"(", "text": ")" +
           messageId + R"(_body", "defaultSecondsDelay": )" + std::to_string(delay) +
           R"(, "soundFileName": "ping.wav", "applySafeTimespan": false, "iosCategory": "default",
              "iosRepeatInterval": 0, "iosThreadIdentifier": "t", "iosAttachmentId": null,
              "androidChannelId": "general", "androidGroupName": "retention", "androidTitle": ")" +
           messageId +
           R"(_title", "androidSummaryText": null, "androidIsStackable": true, "androidPriority": ")" +
           priority + R"("})";
}

std::string Table(const std::vector<std::string>& rows) {
    std::string text = "[";
    // The text is just "[" before the first row, so a comma precedes the later rows only; no rows
    // at all give "[]".
    for (const auto& row : rows) text += (text.size() > 1 ? ",\n" : "") + row;
    return text + "]";
}

// The delays all differ, so a delay in a schedule points to one row. Two rows share the prefix
// "notif_pack_ready" to give the random draw a choice.
const std::vector<std::string> FixtureRows = {
    Row(1, "notif_retention_d1", 86400),
    Row(2, "notif_retention_d3", 259200),
    Row(10, "notif_pack_ready_a", 600),
    Row(11, "notif_pack_ready_b", 900),
    Row(12, "notif_pack_forgot_to_open", 7200),
    Row(20, "notif_free_coins_ready", 3600),
    Row(21, "notif_free_coins_forgot_to_collect", 1800),
    Row(500, "notif_promotions_template", 5, "High"),
};

// The fixture's rows but those whose message id begins with `prefix`.
std::vector<std::string> Without(const std::string& prefix) {
    std::vector<std::string> rows;
    for (const auto& row : FixtureRows) {
        // This is a prefix match on the row's raw text: "notif_pack_ready" drops ids 10 and 11
        // together. It relies on the exact spacing that Row writes; if the two drift apart, no row
        // is dropped.
        if (row.find("\"messageId\": \"" + prefix) == std::string::npos) rows.push_back(row);
    }
    return rows;
}

// The game's manager on a node of its own over the fixture's notification
// rows, the fake sources, a recording Java bridge that accepts every call,
// a scripted random draw, a signed-in user and a clock at noon.
class NotificationSchedule : public TablesTest::TablesTest {
protected:
    // The fakes go in before the manager is created, so whatever it reads while being added or
    // constructed already comes from them.
    NotificationSchedule() {
        Platform::WallClock::SetCurrent(&clock);
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        GetEngine().SetRandomSource(&random);
        java.SetLenient(true);
        Platform::Java::JavaInterop::SetCurrent(&java);
        auto user = std::make_shared<Orvex::User::UserData>();
        user->UserId = "user-1";
        users.record = user;
        Orvex::User::UserService::SetImplementation(&users);
        // Starts from a record with no stored list, which the test without a session relies on
        // when it expects the record to stay absent.
        Corvalis::Services::SaveData::NotificationData().SaveNotificationData(
            std::nullopt, Corvalis::Services::MinDateTime);
        UseRows(FixtureRows);
        manager = Platform::GameObject::Create("CorvaNotificationsManager")
                      ->AddComponent<CorvaNotificationsManager>();
        manager->Construct(sources);
    }
    // The global slots point at members of this fixture, so they are emptied here, before those
    // members are destroyed. The base class tears down last.
    void TearDown() override {
        Corvalis::Services::SaveData::Instance().ClearCachedInfo();
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        Platform::Java::JavaInterop::SetCurrent(nullptr);
        ZQNotifications::Setup::AndroidNotificationsSetup::ResetContext();
        GetEngine().SetRandomSource(nullptr);
        Platform::WallClock::SetCurrent(nullptr);
        TablesTest::TearDown();
    }

    // Replaces NotificationsList and loads it.
    void UseRows(const std::vector<std::string>& rows) {
        Write("table_NotificationsList.json", Table(rows));
        // Without clearing the cache, the Get below could return the rows loaded earlier. That Get
        // is needed too, since a table that is not loaded gives an empty schedule instead of an
        // error.
        ConfigurationService::ClearEntireCache();
        // A failed ASSERT returns from this function only; the calling test or constructor carries
        // on.
        ASSERT_NE(ConfigurationService::Get<Corvalis::Configuration::NotificationsList>(), nullptr);
    }

    // The schedule as (notification id, delay) pairs.
    std::vector<std::pair<int, int>> Schedule() {
        std::vector<std::pair<int, int>> pairs;
        // value() throws when there is no schedule at all, which is different from an empty one.
        const auto schedule = manager->GetNotificationsSchedule().value();
        for (const auto& n : schedule) pairs.emplace_back(n->notificationId, n->secondsDelay);
        return pairs;
    }

    [[nodiscard]] std::vector<Platform::Java::FakeJavaBridge::Call> Native(const char* method) const {
        return java.StaticCalls(JavaLocalNotificationsImplementation::NotificationsBindingsClass, method);
    }

    Platform::ManualWallClock clock{std::chrono::sys_seconds{std::chrono::seconds{NowUnix}}};
    CorvaTest::ScriptedIntegerRandom random;
    Platform::Java::FakeJavaBridge java;
    Orvex::Persistence::VolatilePersistenceService storage;
    CorvaTest::FakeUserService users;
    // Shared with the manager, so a field changed by a test after Construct shows up in the next
    // schedule.
    std::shared_ptr<FakeSources> sources = std::make_shared<FakeSources>();
    // The component belongs to its game object; the fixture only borrows the pointer and does not
    // delete it.
    CorvaNotificationsManager* manager = nullptr;
};

// Retention rows come first, then the pack reminder, then free coins.
const std::vector<std::pair<int, int>> Retention = {{1, 86400}, {2, 259200}};
// Expected whenever the free-coins time is not in the future, which includes the fake's default of
// -1.
const std::pair<int, int> CoinsForgot = {21, 1800};

TEST_F(NotificationSchedule, ThePackReminderFollowsTheFirstSlotStateThatCounts) {
    using S = GachaSlotState;
    // Unlocking wins over open, and open over locked, wherever the slots stand in the list.
    // Unlocking and open use a "ready" row, locked uses the "forgot to open" row, and free slots
    // add nothing.
    const struct {
        const char* name;
        std::optional<std::vector<GachaSlotInfo>> slots;
        // The scripted results of the random draw, used as an index into the ready rows: 0 picks
        // id 10, 1 picks id 11.
        std::deque<std::int32_t> draws;
        // For an unlocking slot the delay is the larger of the row's delay and the whole seconds
        // left. 7200.9 seconds become 7200, while 300 seconds are raised to the 600 of row 10. An
        // open slot has no time left, so row 11 keeps its 900.
        std::optional<std::pair<int, int>> pack;
    } cases[] = {
        {"unlocking, two hours left", {{Slot(1, S::Unlocking, 7200.9)}}, {0}, {{10, 7200}}},
        {"unlocking, five minutes left", {{Slot(1, S::Unlocking, 300)}}, {0}, {{10, 600}}},
        {"unlocking before open: the first unlocking slot's time",
         {{Slot(1, S::Open), Slot(2, S::Unlocking, 3000), Slot(3, S::Unlocking, 9000)}},
         {1},
         {{11, 3000}}},
        {"open", {{Slot(1, S::Locked), Slot(2, S::Open)}}, {1}, {{11, 900}}},
        {"locked", {{Slot(1, S::Free), Slot(2, S::Locked)}}, {}, {{12, 7200}}},
        {"all free", {{Slot(1, S::Free), Slot(2, S::Free)}}, {}, std::nullopt},
        {"card-pack service not ready", std::nullopt, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sources->slots = c.slots;
        random.draws = c.draws;
        // Clears the ranges recorded by the previous case, so that the check below sees this
        // case's draw alone.
        random.ranges.clear();
        std::vector<std::pair<int, int>> expected = Retention;
        if (c.pack) expected.push_back(*c.pack);
        expected.push_back(CoinsForgot);
        EXPECT_EQ(Schedule(), expected);
        if (!c.draws.empty()) {
            // Exactly one draw is made, and its upper bound is the number of ready rows, so the
            // bound itself is never a valid index.
            EXPECT_EQ(random.ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 2}}));
        }
    }
}

TEST_F(NotificationSchedule, FreeCoinsAreReadyWhenTheEventLiesAheadAndForgottenOtherwise) {
    const struct {
        const char* name;
        std::int64_t next;
        // The ready row's 3600 seconds are a minimum: three hours ahead gives 10800, ten minutes
        // ahead is raised to 3600. The event must lie strictly ahead, so a time equal to now
        // already counts as forgotten.
        std::pair<int, int> coins;
    } cases[] = {
        {"due in three hours", NowUnix + 3 * 3600, {20, 10800}},
        {"due in ten minutes: the row's delay", NowUnix + 600, {20, 3600}},
        {"due now", NowUnix, CoinsForgot},
        {"past", NowUnix - 60, CoinsForgot},
        {"unknown", -1, CoinsForgot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sources->freeCoins = c.next;
        std::vector<std::pair<int, int>> expected = Retention;
        expected.push_back(c.coins);
        EXPECT_EQ(Schedule(), expected);
    }
}

TEST_F(NotificationSchedule, PromotionsCopyTheTemplateWithConsecutiveIds) {
    // The three entries have different delays, and the last is 0, below the template's 5. The
    // results keep 3600, 60 and 0, so the template's delay is neither a default nor a minimum
    // here.
    sources->promotions = std::vector<Promotion>{{"spring_sale", "promo_spring", 3600},
                                                 {"gems_back", "promo_gems", 60},
                                                 {"last_call", "promo_last", 0}};
    const auto schedule = manager->GetNotificationsSchedule().value();
    // Two retention rows, the forgotten-coins row and three promotions. The fake's empty slot list
    // adds no pack reminder.
    ASSERT_EQ(schedule.size(), 6u);
    const struct {
        int id;
        const char* messageId;
        const char* text;
        int delay;
    } expected[] = {{500, "spring_sale", "promo_spring", 3600},
                    {501, "gems_back", "promo_gems", 60},
                    {502, "last_call", "promo_last", 0}};
    for (std::size_t j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        // Promotions come last, after the three ordinary entries at indexes 0 to 2. Their ids
        // count up from the template's own: 500, 501, 502.
        const auto& n = *schedule[3 + j];
        EXPECT_EQ(n.notificationId, expected[j].id);
        EXPECT_EQ(n.messageId, expected[j].messageId);
        EXPECT_EQ(n.text, expected[j].text);
        EXPECT_EQ(n.secondsDelay, expected[j].delay);
        // The rest is the template's.
        EXPECT_EQ(n.androidTitle, "notif_promotions_template_title");
        EXPECT_EQ(n.androidPriority, NotificationPriorityAndroid::High);
        EXPECT_EQ(n.androidChannelId, "general");
        EXPECT_TRUE(n.androidIsStackable);
        EXPECT_EQ(n.androidSummaryText, "");
        EXPECT_FALSE(n.userData.has_value());
    }
    // Id, text and delay are set per promotion, so a shared object would leave all of them with
    // the values of the last one.
    EXPECT_NE(schedule[3].get(), schedule[4].get()) << "each promotion has a copy of its own";

    // No promotions need no template; promotions without one fail.
    UseRows(Without("notif_promotions_template"));
    // A list that is present but empty must not look for the template, which has just been removed
    // from the table.
    sources->promotions = std::vector<Promotion>{};
    EXPECT_EQ(Schedule().size(), 3u);
    sources->promotions = std::vector<Promotion>{{"spring_sale", "promo_spring", 3600}};
    EXPECT_THROW((void)manager->GetNotificationsSchedule(), Platform::InvalidOperationException);
}

TEST_F(NotificationSchedule, MissingRowsFailTheScheduleWhenTheyAreNeeded) {
    using S = GachaSlotState;
    const struct {
        const char* name;
        // A prefix handed to Without, so "notif_pack_ready" takes out both ready rows.
        const char* removed;
        std::optional<std::vector<GachaSlotInfo>> slots;
        std::int64_t freeCoins;
        // A missing row matters only if the state calls for it. All-free slots are the exception
        // to note: they add no reminder, yet the "forgot to open" row must exist once the slots
        // can be read. When the service is not ready, that row is not needed.
        bool fails;
    } cases[] = {
        {"no forgot row, all slots free", "notif_pack_forgot_to_open", {{Slot(1, S::Free)}}, -1, true},
        {"no forgot row, service not ready", "notif_pack_forgot_to_open", std::nullopt, -1, false},
        {"no ready row, unlocking", "notif_pack_ready", {{Slot(1, S::Unlocking, 60)}}, -1, true},
        {"no ready row, open", "notif_pack_ready", {{Slot(1, S::Open)}}, -1, true},
        {"no ready row, locked", "notif_pack_ready", {{Slot(1, S::Locked)}}, -1, false},
        {"no coins-ready row, due", "notif_free_coins_ready", std::nullopt, NowUnix + 60, true},
        {"no coins-ready row, past", "notif_free_coins_ready", std::nullopt, -1, false},
        {"no coins-forgot row, past", "notif_free_coins_forgot_to_collect", std::nullopt, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is rebuilt for each case from the full fixture rows, so removals do not add
        // up.
        UseRows(Without(c.removed));
        sources->slots = c.slots;
        sources->freeCoins = c.freeCoins;
        if (c.fails) {
            EXPECT_THROW((void)manager->GetNotificationsSchedule(), Platform::InvalidOperationException);
        } else {
            EXPECT_NO_THROW((void)manager->GetNotificationsSchedule());
        }
    }
}

TEST_F(NotificationSchedule, ARowBecomesANotificationWithItsTextsLocalized) {
    // The sound file name is given a translation on purpose: it must come out as "ping.wav", which
    // shows that only the body and the title are looked up.
    CorvaTest::FakeLocalization texts({{"notif_retention_d1_body", "Come back!"},
                                       {"notif_retention_d1_title", "Corva"},
                                       {"ping.wav", "not a key"}});
    // Most values differ from a field's natural default, so a field the conversion forgets to copy
    // shows up. The priority is written as a number in text form and must still be read as Low.
    UseRows({R"({"id": 7, "messageId": "notif_retention_d1", "text": "notif_retention_d1_body",
                 "defaultSecondsDelay": 86400, "soundFileName": "ping.wav", "applySafeTimespan": true,
                 "iosCategory": "card_pack", "iosRepeatInterval": 3, "iosThreadIdentifier": "thread",
                 "iosAttachmentId": "attachment", "androidChannelId": "rewards", "androidGroupName": "rewards",
                 "androidTitle": "notif_retention_d1_title", "androidSummaryText": null,
                 "androidIsStackable": true, "androidPriority": "-1"})"});
    const auto row =
        Corvalis::Configuration::ReadTable<Corvalis::Configuration::NotificationsList>()->begin()->Row;
    const auto n = CorvaNotificationsManager::ConvertNotificationEntityToDefinition(*row);
    EXPECT_EQ(n.secondsDelay, 86400);
    EXPECT_EQ(n.notificationId, 7);
    EXPECT_EQ(n.messageId, "notif_retention_d1");
    EXPECT_EQ(n.text, "Come back!");
    EXPECT_EQ(n.soundFileName, "ping.wav");
    EXPECT_FALSE(n.userData.has_value());
    // The row has no payload and the conversion leaves it empty; it is filled by the time a pass
    // hands the notification to Java.
    EXPECT_EQ(n.payload, "");
    EXPECT_EQ(n.iosCategory, "card_pack");
    EXPECT_EQ(n.iosRepeatInterval, 3u);
    EXPECT_EQ(n.iosThreadIdentifier, "thread");
    EXPECT_EQ(n.iosAttachmentId, "attachment");
    EXPECT_EQ(n.androidChannelId, "rewards");
    EXPECT_EQ(n.androidGroupName, "rewards");
    EXPECT_EQ(n.androidTitle, "Corva");
    // A null in the table becomes an empty string.
    EXPECT_EQ(n.androidSummaryText, "");
    EXPECT_TRUE(n.androidIsStackable);
    EXPECT_EQ(n.androidPriority, NotificationPriorityAndroid::Low);
    EXPECT_TRUE(n.applySafeTimespan);
}

TEST_F(NotificationSchedule, WithoutTheTableLoadedTheScheduleIsEmpty) {
    ConfigurationService::ClearEntireCache();
    const auto schedule = manager->GetNotificationsSchedule();
    // An unloaded table gives a list without entries, not an absent one, so callers that use
    // value() do not throw.
    ASSERT_TRUE(schedule.has_value());
    EXPECT_TRUE(schedule->empty());
}

TEST_F(NotificationSchedule, APassSchedulesTheListAndKeepsItInTheSavedRecord) {
    sources->slots = std::vector<GachaSlotInfo>{Slot(1, GachaSlotState::Locked)};
    manager->ScheduleLocalNotifications();

    const auto scheduled = Native("schedule");
    // Two retention rows, the "forgot to open" row for the locked slot and the forgotten-coins
    // row.
    ASSERT_EQ(scheduled.size(), 4u);
    const std::vector<std::pair<int, int>> expected = {{1, 86400}, {2, 259200}, {12, 7200}, {21, 1800}};
    for (std::size_t i = 0; i < scheduled.size(); ++i) {
        SCOPED_TRACE(i);
        // The native call takes the notification object as argument 0 and the delay in seconds as
        // argument 1.
        const auto data = Platform::Java::As<Platform::Java::JavaObjectPtr>(scheduled[i].args.at(0));
        EXPECT_EQ(data->Get<std::int32_t>("notificationId"), expected[i].first);
        // The payload carries the id as a JSON string, not a number: for id 12 it is
        // {"notificationId":"12"}.
        EXPECT_EQ(data->Get<std::string>("payload"),
                  R"({"notificationId":")" + std::to_string(expected[i].first) + R"("})");
        EXPECT_EQ(Platform::Java::As<std::int32_t>(scheduled[i].args.at(1)), expected[i].second);
    }

    const auto& record = Corvalis::Services::SaveData::NotificationData();
    ASSERT_TRUE(record.TriggeredNotifications().has_value());
    const auto stored = Orvex::Core::Json::Deserialize(*record.TriggeredNotifications());
    ASSERT_EQ(stored.Get<Orvex::Core::Json::Value::List>().size(), 4u);
    // The fixture's clock stands at noon with no local offset, hence 12:00 and +00:00.
    EXPECT_EQ(record.ScheduleDate(), "2024-03-06T12:00:00.0000000+00:00");

    // A manager made later reads the record back.
    EXPECT_EQ(manager->LoadTriggeredNotifications(), manager->Triggered()->NotificationsList());
    EXPECT_EQ(Orvex::Notifications::ScheduleDateText(manager->LoadScheduleDate()), record.ScheduleDate());
}

TEST_F(NotificationSchedule, AMissingRowFailsThePassAndKeepsTheEarlierNativeSchedule) {
    // A pass with every row schedules and records four notifications.
    sources->slots = std::vector<GachaSlotInfo>{Slot(1, GachaSlotState::Locked)};
    manager->ScheduleLocalNotifications();
    ASSERT_EQ(Native("schedule").size(), 4u);
    // A copy of the text saved by the good pass, compared after each failing one.
    const auto record = Corvalis::Services::SaveData::NotificationData().TriggeredNotifications();
    ASSERT_TRUE(record.has_value());

    // Downloaded content then lacks a row the schedule needs.
    const struct {
        const char* removed;
        const char* message;
    } cases[] = {
        {"notif_pack_forgot_to_open",
         "The notifications table has no row whose message id begins with \"notif_pack_forgot_to_open\"."},
        {"notif_free_coins_forgot_to_collect",
         "The notifications table has no row with the message id \"notif_free_coins_forgot_to_collect\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        UseRows(Without(c.removed));
        // Counts calls of every kind, so any Java call made by the failing pass is noticed, not
        // just a schedule or a cancel.
        const std::size_t callsBefore = java.Calls().size();
        log.Clear();
        // Moves time on so that a record rewritten by mistake would carry a later hour than the
        // 12:00 checked below.
        clock.Advance(1h);

        // The same missing row makes GetNotificationsSchedule throw, but a pass catches that and
        // logs it. The list has to be built before the first Java call; otherwise the earlier
        // native schedule would be lost.
        EXPECT_NO_THROW(manager->ScheduleLocalNotifications());

        EXPECT_EQ(java.Calls().size(), callsBefore) << "no startScheduling, no cancelAll";
        // Exactly one error is expected: the manager's fixed text followed by the exception's
        // message. The two messages differ because pack rows are found by prefix and the coins row
        // by its whole id.
        EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
                  std::vector<std::string>{std::string(CorvaNotificationsManager::ScheduleNotBuiltError) +
                                           c.message});
        EXPECT_EQ(Corvalis::Services::SaveData::NotificationData().TriggeredNotifications(), record);
        EXPECT_EQ(Corvalis::Services::SaveData::NotificationData().ScheduleDate(),
                  "2024-03-06T12:00:00.0000000+00:00");
    }
}

TEST_F(NotificationSchedule, NothingHappensBeforeASessionExists) {
    sources->session = false;
    EXPECT_FALSE(manager->CanScheduleLocalNotifications());
    manager->ScheduleLocalNotifications();
    // A pass without a session must stop before cancelling, or the user would be left with no
    // reminders at all.
    EXPECT_TRUE(Native("cancelAll").empty()) << "the earlier native schedule stays";
    EXPECT_TRUE(Native("schedule").empty());
    EXPECT_FALSE(Corvalis::Services::SaveData::NotificationData().TriggeredNotifications().has_value());
}

TEST_F(NotificationSchedule, TheUserIdIsTheSignedInUsersOrEmpty) {
    EXPECT_EQ(manager->GetUserId(), "user-1");
    // A user record whose id was never filled in gives the same empty id as having no record, the
    // case below.
    users.record = std::make_shared<const Orvex::User::UserData>();
    EXPECT_EQ(manager->GetUserId(), "");
    users.record = nullptr;
    EXPECT_EQ(manager->GetUserId(), "");
}

// ---- definitions -----------------------------------------------------------------

TEST(NotificationTexts, ActionIdsSplitAtEverySpace) {
    const struct {
        Orvex::Configuration::Text text;
        std::vector<std::string> ids;
    } cases[] = {
        {std::nullopt, {}},
        {"", {""}},
        {"open_pack", {"open_pack"}},
        {"open_pack later", {"open_pack", "later"}},
        {"a  b ", {"a", "", "b", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<absent>"));
        EXPECT_EQ(Orvex::Notifications::SplitActionIds(c.text), c.ids);
    }
}

TEST(NotificationTexts, OptionsAndPrioritiesReadNamesOrNumbers) {
    const struct {
        Orvex::Configuration::Text text;
        // No value means that parsing must throw. Named members are combined as bits, so 5 is 1 +
        // 4 and 10 is 2 + 8, and the space after a comma is optional. Plain numbers work while
        // they fit the four flags: 6 does, 16 does not. Names are case-sensitive, and a trailing
        // comma is an error.
        std::optional<std::int32_t> options;
    } optionCases[] = {
        {"None", 0},
        {"CustomDismissAction", 1},
        {"AllowInCarPlay, HiddenPreviewsShowSubtitle", 10},
        {"CustomDismissAction,HiddenPreviewsShowTitle", 5},
        {"6", 6},
        {"16", std::nullopt},
        {"customDismissAction", std::nullopt},
        {"CustomDismissAction,", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : optionCases) {
        SCOPED_TRACE(c.text.value_or("<absent>"));
        if (c.options) {
            EXPECT_EQ(Orvex::Notifications::ParseCategoryOptions(c.text),
                      static_cast<CategoryOption>(*c.options));
        } else {
            EXPECT_THROW((void)Orvex::Notifications::ParseCategoryOptions(c.text), Platform::FormatException);
        }
    }
    const struct {
        Orvex::Configuration::Text text;
        // Unlike the options, a priority is a single value from -2 to 2, given as a name or a
        // number. Surrounding space is not trimmed, so " High" fails, as do "high" and 3.
        std::optional<std::int32_t> priority;
    } priorityCases[] = {
        {"Min", -2},
        {"Low", -1},
        {"Default", 0},
        {"High", 1},
        {"Max", 2},
        {"-2", -2},
        {"2", 2},
        {"3", std::nullopt},
        {"high", std::nullopt},
        {" High", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : priorityCases) {
        SCOPED_TRACE(c.text.value_or("<absent>"));
        if (c.priority) {
            EXPECT_EQ(Orvex::Notifications::ParseAndroidPriority(c.text),
                      static_cast<NotificationPriorityAndroid>(*c.priority));
        } else {
            EXPECT_THROW((void)Orvex::Notifications::ParseAndroidPriority(c.text), Platform::FormatException);
        }
    }
}

TEST(NotificationTexts, ScheduleDatesReadBackTheirLocalPart) {
    using ZQNotifications::LocalNotifications::LocalDateTime;
    // Built as a local time with a quarter second, to check the fraction, which is written with
    // seven digits: 250 ms becomes .2500000.
    const LocalDateTime date{std::chrono::local_days{std::chrono::year{2024} / 3 / 6}.time_since_epoch() +
                             9h + 5min + 7s + 250ms};
    Platform::ManualWallClock clock;
    clock.SetLocalUtcOffset(-5h - 30min);
    Platform::WallClock::SetCurrent(&clock);
    EXPECT_EQ(Orvex::Notifications::ScheduleDateText(date), "2024-03-06T09:05:07.2500000-05:30");
    // Reading gives back 09:05:07.25 as written; the offset is not applied, which would have given
    // 14:35:07.25.
    EXPECT_EQ(Orvex::Notifications::ParseScheduleDate("2024-03-06T09:05:07.2500000-05:30"), date);
    // The default date maps to the fixed minimum text whatever the clock's offset is, here -05:30,
    // and reads back as the default.
    EXPECT_EQ(Orvex::Notifications::ScheduleDateText(LocalDateTime{}), Corvalis::Services::MinDateTime);
    EXPECT_EQ(Orvex::Notifications::ParseScheduleDate(Corvalis::Services::MinDateTime), LocalDateTime{});
    // Text that is not a date gives the default date instead of an exception.
    EXPECT_EQ(Orvex::Notifications::ParseScheduleDate("yesterday"), LocalDateTime{});
    // The clock is a local of this test, so the global pointer must be cleared before it goes out
    // of scope.
    Platform::WallClock::SetCurrent(nullptr);
}

// The definitions go to the live notifications service once the game has
// initialised.
class NotificationDefinitions : public NotificationSchedule {
protected:
    // The base constructor has already installed the bridge and the manager. The service has to
    // exist before a test publishes the event, since it receives the definitions.
    NotificationDefinitions() {
        service = Platform::GameObject::Create("NotificationsService")
                      ->AddComponent<ZQNotifications::NotificationsService>();
    }
    void TearDown() override { NotificationSchedule::TearDown(); }
    // Definitions go through a different Java class from the one Native looks at, so the two sets
    // of calls are queried separately.
    [[nodiscard]] std::vector<Platform::Java::FakeJavaBridge::Call> SetupCalls(const char* method) const {
        return java.StaticCalls(
            ZQNotifications::Setup::AndroidNotificationsSetup::NotificationsSetupBindingsClass, method);
    }
    static std::size_t ListSize(const Platform::Java::FakeJavaBridge::Call& call) {
        // The definitions are argument 1 of a setup call. The cast result is used at once, so this
        // helper is only for calls whose argument 1 is a list made by the fake bridge.
        const auto list = Platform::Java::As<Platform::Java::JavaObjectPtr>(call.args.at(1));
        return std::dynamic_pointer_cast<Platform::Java::FakeJavaArrayList>(list)->Elements().size();
    }

    ZQNotifications::NotificationsService* service = nullptr;
};

TEST_F(NotificationDefinitions, TheGameInitialisedEventSendsTheTablesRows) {
    // The group summary has a translation only to show that it is not used: the summary must
    // arrive as its key, while a channel's name and description are localized.
    CorvaTest::FakeLocalization texts({{"notif_channel_rewards_name", "Rewards"},
                                       {"notif_channel_rewards_desc", "Packs and coins"},
                                       {"notif_group_rewards_summary", "localized by mistake"}});
    // No frame is advanced before the checks, so the definitions must be sent while Publish is
    // still running.
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Game::OnGameInitializedEvent{});

    const auto& setup = service->GetSetup();
    ASSERT_EQ(setup.Categories().size(), 2u);
    EXPECT_EQ(setup.Categories()[0].id, "default");
    // The row's text is present but empty, which splits into one empty id; the second group below
    // has no text at all and gets none.
    EXPECT_EQ(setup.Categories()[0].actionIds, std::vector<std::string>{""});
    EXPECT_EQ(setup.Categories()[0].options, CategoryOption::None);
    EXPECT_EQ(setup.Categories()[1].actionIds, (std::vector<std::string>{"open_pack", "later"}));
    EXPECT_EQ(setup.Categories()[1].options, CategoryOption::CustomDismissAction);
    EXPECT_TRUE(setup.Categories()[1].intentIdentifiers.empty());
    ASSERT_EQ(setup.Groups().size(), 2u);
    EXPECT_EQ(setup.Groups()[0].groupName, "rewards");
    EXPECT_EQ(setup.Groups()[0].summaryText, "notif_group_rewards_summary");
    EXPECT_EQ(setup.Groups()[0].priority, 1);
    EXPECT_EQ(setup.Groups()[0].actionIds, std::vector<std::string>{"open_pack"});
    EXPECT_TRUE(setup.Groups()[1].actionIds.empty()) << "an absent text gives no ids";
    ASSERT_EQ(setup.Channels().size(), 2u);
    EXPECT_EQ(setup.Channels()[1].id, "rewards");
    EXPECT_EQ(setup.Channels()[1].name, "Rewards");
    EXPECT_EQ(setup.Channels()[1].description, "Packs and coins");
    EXPECT_EQ(setup.Channels()[1].lockScreenVisibility, "Public");
    EXPECT_TRUE(setup.Channels()[1].vibrationIsEnabled);
    EXPECT_TRUE(setup.Channels()[1].supportsBadges);
    EXPECT_EQ(setup.Channels()[1].importance, "High");
    EXPECT_EQ(setup.Channels()[1].soundFileName, "notification_reward.wav");

    const auto channels = SetupCalls("SetupChannelsDefinitions");
    const auto groups = SetupCalls("SetupGroupDefinitions");
    const auto actions = SetupCalls("SetupActionsDefinitions");
    ASSERT_EQ(channels.size(), 1u);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(ListSize(channels[0]), 2u);
    EXPECT_EQ(ListSize(groups[0]), 2u);
    // The action list is sent even though it is empty, and although categories and groups name
    // action ids.
    EXPECT_EQ(ListSize(actions[0]), 0u);
}

TEST_F(NotificationDefinitions, AnOptionsTextThatIsNoMemberSendsNothing) {
    // The first row is valid and the second is not. One bad row is enough to hold back everything,
    // so the valid category must not be stored either.
    Write("table_NotificationsCategories.json",
          R"([{"id": "default", "actionIds": "", "options": "None"},
              {"id": "card_pack", "actionIds": "open_pack", "options": "Dismiss"}])");
    // Drops the cached categories so that the rewritten file is the one read.
    ConfigurationService::ClearEntireCache();
    CorvaTest::LogCapture log;
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Game::OnGameInitializedEvent{});
    EXPECT_TRUE(SetupCalls("SetupChannelsDefinitions").empty());
    EXPECT_TRUE(service->GetSetup().Categories().empty());
    // The parser's exception does not reach the publisher; it ends up in the log at Exception
    // level, with the offending text quoted.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Exception,
                             "The category options \"Dismiss\" are not names of CategoryOption members."));
}

}  // namespace
