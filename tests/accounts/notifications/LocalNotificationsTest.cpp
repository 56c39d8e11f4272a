/*
 * Follows a schedule from the registered delegates through the quiet-hours shift and payload
 * building to the Java bindings and the stored record. Pausing or quitting the engine runs a full
 * pass, while resuming only cancels what was scheduled. A pass collects the delegates' lists
 * first, then opens the native scheduling, cancels, schedules each entry, closes, and saves the
 * record last, so a failure leaves the record unsaved. The fixture fixes local time at 14:00:00
 * and scripts the random draws, so every expected delay is plain arithmetic in seconds from that
 * moment.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounts/notifications/JavaLocalNotificationsImplementation.h"
#include "accounts/notifications/LocalNotificationsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/util/WallClock.h"
#include "support/EngineFixture.h"
#include "support/ScriptedIntegerRandom.h"

namespace {

namespace Json = Orvex::Core::Json;
using namespace std::chrono_literals;
using Platform::Java::As;
using Platform::Java::FakeJavaBridge;
using Platform::Java::FakeJavaObject;
using Platform::Java::JavaObjectPtr;
using Platform::Java::JavaValue;
using ZQNotifications::LocalNotifications::JavaLocalNotificationsImplementation;
using ZQNotifications::LocalNotifications::JSONDelegate;
using ZQNotifications::LocalNotifications::LocalDateTime;
using ZQNotifications::LocalNotifications::LocalNotificationsManager;
using ZQNotifications::LocalNotifications::LocalNotificationsPersistenceDelegate;
using ZQNotifications::LocalNotifications::LocalNotificationsSchedulingDelegate;
using ZQNotifications::LocalNotifications::Notification;
using ZQNotifications::LocalNotifications::NotificationList;
using ZQNotifications::LocalNotifications::NotificationPriorityAndroid;
using ZQNotifications::LocalNotifications::SafeTimeSpanCalculator;
using ZQNotifications::LocalNotifications::TriggeredLocalNotifications;
using Span = SafeTimeSpanCalculator::SafeTimeSpan;
using ::testing::ElementsAre;

// The Java class whose static methods the fakes answer; handler and queries must name the same
// class to meet.
constexpr const char* Bindings = JavaLocalNotificationsImplementation::NotificationsBindingsClass;

// The record kept in memory, counting clears and saves.
class MemoryPersistence final : public LocalNotificationsPersistenceDelegate {
public:
    std::string LoadUserId() override { return userId; }
    std::vector<Notification> LoadTriggeredNotifications() override { return list; }
    LocalDateTime LoadScheduleDate() override { return date; }
    // Only counts and leaves the stored fields as they are, so the effect of clearing shows in the
    // list handed to the next Save.
    void ClearData() override { ++clears; }
    void Save(const std::string& currentUserId, const std::vector<Notification>& triggered,
              LocalDateTime scheduleDate) override {
        // Each save replaces the whole record, so appending has to happen in the manager before it
        // calls here.
        userId = currentUserId;
        list = triggered;
        date = scheduleDate;
        ++saves;
    }

    std::string userId;
    std::vector<Notification> list;
    LocalDateTime date{};
    int clears = 0;
    int saves = 0;
};

class TestManager final : public LocalNotificationsManager {
public:
    // Read through GetSafeTimeSpan while the component wakes, which is before a case can reach the
    // field; CreateManager therefore hands the span over again.
    Span span;
    MemoryPersistence persistence;
    std::string userId = "user-1";
    bool canSchedule = true;

protected:
    Span GetSafeTimeSpan() override { return span; }
    LocalNotificationsPersistenceDelegate& GetLocalNotificationsPersistenceDelegate() override {
        return persistence;
    }
    std::string GetUserId() override { return userId; }
    bool CanScheduleLocalNotifications() override { return canSchedule; }
};

class ListDelegate final : public LocalNotificationsSchedulingDelegate {
public:
    // The list is copied but its shared pointers are not deep copies, so a pass that changes a
    // delay or a payload changes the notification the case still holds.
    std::optional<NotificationList> GetNotificationsSchedule() override { return schedule; }
    std::optional<NotificationList> schedule;
};

class PrefixJson final : public JSONDelegate {
public:
    std::string ConvertUserDataToJsonString(const Json::Map& map) override {
        // The prefix marks the payloads that went through this delegate, which tells them from
        // those the manager builds without it.
        return "json:" + Json::Serialize(Json::Value(map));
    }
};

std::shared_ptr<Notification> Make(std::int32_t id, std::int32_t delay, bool safe,
                                   std::string text = "Come back") {
    auto n = std::make_shared<Notification>();
    n->notificationId = id;
    n->secondsDelay = delay;
    // Decides whether the quiet-hours path is taken at all; with false the delay is passed on
    // untouched, even when it is negative.
    n->applySafeTimespan = safe;
    n->text = std::move(text);
    return n;
}

// Local time 14:00:00 on 2024-03-10 (UTC 12:00 with a +2 h offset) unless a
// case shifts it; the engine's integer draws come from a script.
class LocalNotificationsTest : public CorvaTest::EngineTest {
protected:
    LocalNotificationsTest() {
        clock.SetLocalUtcOffset(2h);
        clock.Set(std::chrono::sys_days{std::chrono::year{2024} / 3 / 10} + 12h);
        Platform::WallClock::SetCurrent(&clock);
        // Scripted draws make the random extra seconds exact, and the source also records which
        // ranges were asked for.
        GetEngine().SetRandomSource(&random);
        java.DefineStatics(Bindings, [this](const std::string& method, const Platform::Java::JavaArgs& args) {
            // Argument 0 is the Java notification object and argument 1 the delay in seconds.
            // Every method name is also kept in order, so a case can check the whole sequence and
            // not just the schedule calls.
            if (method == "schedule")
                scheduled.push_back({As<JavaObjectPtr>(args.at(0)), As<std::int32_t>(args.at(1))});
            methods.push_back(method);
            return JavaValue{};
        });
        java.DefineConstructor(JavaLocalNotificationsImplementation::NotificationDataClass,
                               [](const Platform::Java::JavaArgs&) {
                                   // A new object for each construction, so the field writes of
                                   // one notification stay apart from those of the next.
                                   return std::make_shared<FakeJavaObject>(
                                       JavaLocalNotificationsImplementation::NotificationDataClass, true);
                               });
        // Installed after the handlers are defined, so no Java call can arrive before there is an
        // answer for it.
        Platform::Java::JavaInterop::SetCurrent(&java);
    }

    TestManager& CreateManager(Span span = {}) {
        Platform::GameObject* node = Platform::GameObject::Create("Notifications");
        // The span is read when the manager wakes, so set it through a fresh one.
        manager = node->AddComponent<TestManager>();
        manager->span = span;
        // The manager built its calculator from a default span on waking, so this call is what
        // puts the wanted hours into effect.
        manager->SetSafeTimeSpan(span);
        // The delegate is asked only when a pass runs, so a case may fill in delegate.schedule
        // after this returns.
        manager->RegisterSchedulingDelegate(&delegate);
        return *manager;
    }

    // Keeps the order of the native calls and gathers over several passes until a case clears the
    // record.
    std::vector<std::int32_t> ScheduledDelays() const {
        std::vector<std::int32_t> delays;
        for (const auto& call : scheduled) delays.push_back(call.delay);
        return delays;
    }

    struct Scheduled {
        JavaObjectPtr notification;
        std::int32_t delay;
    };
    Platform::ManualWallClock clock;
    CorvaTest::ScriptedIntegerRandom random;
    FakeJavaBridge java;
    std::vector<Scheduled> scheduled;
    std::vector<std::string> methods;
    ListDelegate delegate;
    TestManager* manager = nullptr;
};

// ---- quiet hours -------------------------------------------------------------------

struct QuietCase {
    const char* name;
    // The first two numbers are the hours at which quiet time begins and ends, and the default is
    // 22 to 7. The start belongs to it and the end does not: 22:00:00 moves, 07:00:00 stays. A
    // span such as 1 to 5 does not cross midnight, so 23:00 stays there.
    Span span;
    std::int32_t delay;                  // from 14:00:00 local
    // With 400 ms added, a 9 h delay lands at 23:00:00.400, which is 61199.6 s before the fixed
    // 07:00 less the 9 h already counted, so the total must round up to 61200 and not fall to
    // 61199.
    std::chrono::milliseconds fraction;  // added to now
    // For the integer limit, 2147483647 s is 24855 days and 11647 s, which lands at 17:14:07. That
    // lies within 17 to 23, so the entry is moved, but the sum no longer fits and the delay is
    // held at the limit.
    std::int32_t expected;               // seconds scheduled
    bool draws;                          // a random draw was asked for
};

class QuietHoursTest : public LocalNotificationsTest, public ::testing::WithParamInterface<QuietCase> {};

// A moved entry goes to the end of the quiet hours plus one draw. For 23:15 the delay is 33300 s;
// 07:00 is 17 h away, so it becomes 61200 + 100 = 61300.
TEST_P(QuietHoursTest, MovesOutOfTheQuietHoursAsScheduled) {
    const QuietCase& c = GetParam();
    clock.Advance(c.fraction);
    random.draws = {100};
    TestManager& m = CreateManager(c.span);
    delegate.schedule = NotificationList{Make(12, c.delay, true)};

    GetEngine().SetApplicationPause(true);

    EXPECT_THAT(ScheduledDelays(), ElementsAre(c.expected)) << c.name;
    if (c.draws) {
        // One draw from zero to the span's maximum for the one moved entry; an entry that stays
        // must not use up a draw.
        EXPECT_THAT(random.ranges,
                    ElementsAre(std::pair{0, c.span.MaxAdditionalRandomSecondsForDelayedNotifications}));
    } else {
        EXPECT_TRUE(random.ranges.empty());
    }
    // The pass's own count ended at one moved notification or none.
    EXPECT_EQ(m.Calculator()->NumDelayedNotifications(), c.draws ? 1 : 0);
}

// From 14:00 local: 17 h to 07:00 of the next day.
INSTANTIATE_TEST_SUITE_P(
    Spans, QuietHoursTest,
    ::testing::Values(
        QuietCase{"23:15 moves to the next morning", Span{}, 9 * 3600 + 15 * 60, 0ms, 17 * 3600 + 100, true},
        QuietCase{"03:00 moves to the same morning", Span{}, 13 * 3600, 0ms, 17 * 3600 + 100, true},
        QuietCase{"07:00:00 stays", Span{}, 17 * 3600, 0ms, 17 * 3600, false},
        QuietCase{"21:59:59 stays", Span{}, 8 * 3600 - 1, 0ms, 8 * 3600 - 1, false},
        QuietCase{"22:00:00 moves", Span{}, 8 * 3600, 0ms, 17 * 3600 + 100, true},
        QuietCase{"a fraction of a second rounds up", Span{}, 9 * 3600, 400ms, 17 * 3600 + 100, true},
        QuietCase{"1 to 5: 03:00 moves to 05:00", Span{1, 5, 30, 1800}, 13 * 3600, 0ms, 15 * 3600 + 100,
                  true},
        QuietCase{"1 to 5: 05:00 stays", Span{1, 5, 30, 1800}, 15 * 3600, 0ms, 15 * 3600, false},
        QuietCase{"moved past the integer's limit stays at it", Span{17, 23, 30, 1800}, 2147483647, 0ms,
                  2147483647, true},
        QuietCase{"1 to 5: 23:00 stays", Span{1, 5, 30, 1800}, 9 * 3600, 0ms, 9 * 3600, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(LocalNotificationsTest, ThreeMovedNotificationsOfOneNightAreSpreadHalfAnHourApart) {
    // One draw for each moved entry, taken in list order; the 16:00 entry uses none.
    random.draws = {0, 1799, 5};
    CreateManager();
    // 23:15, 00:00 and 03:00, plus one at 16:00 that is left alone.
    delegate.schedule = NotificationList{Make(1, 9 * 3600 + 15 * 60, true), Make(2, 2 * 3600, true),
                                         Make(3, 10 * 3600, true), Make(4, 13 * 3600, true)};

    GetEngine().SetApplicationPause(true);

    constexpr std::int32_t seven = 17 * 3600;
    // Each moved entry is put 1800 s later for every one moved before it, plus its own draw: 61200
    // + 0, then 61200 + 1800 + 1799 = 64799, then 61200 + 3600 + 5 = 64805. The entry in between
    // keeps its 7200 s and does not widen the spacing.
    EXPECT_THAT(ScheduledDelays(), ElementsAre(seven + 0, 2 * 3600, seven + 1800 + 1799, seven + 3600 + 5));
    EXPECT_EQ(random.ranges.size(), 3u);

    // The next pass starts the spacing again.
    random.draws = {7};
    // Delays from the first pass would otherwise stand in front of the one expected here.
    scheduled.clear();
    delegate.schedule = NotificationList{Make(5, 9 * 3600 + 15 * 60, true)};
    GetEngine().SetApplicationPause(false);
    GetEngine().SetApplicationPause(true);
    // Only the draw is added to 61200, so the count of moved entries did not carry over from the
    // earlier pass.
    EXPECT_THAT(ScheduledDelays(), ElementsAre(seven + 7));
}

TEST_F(LocalNotificationsTest, QuietHoursSkipTextlessAndNegativeOnlyOnTheirPath) {
    CreateManager();
    // The null entry is dropped like the textless and the negative one that ask for the quiet
    // hours. Number 3 is both textless and negative but does not ask for them, so it is still
    // scheduled.
    delegate.schedule = NotificationList{Make(1, 60, true, ""), Make(2, -5, true), nullptr,
                                         Make(3, -5, false, ""), Make(4, 60, true)};

    GetEngine().SetApplicationPause(true);

    EXPECT_THAT(ScheduledDelays(), ElementsAre(-5, 60));
    // Dropped entries are left out of the record too, not just out of the native calls.
    ASSERT_EQ(manager->Triggered()->NotificationsList().size(), 2u);
    EXPECT_EQ(manager->Triggered()->NotificationsList()[0].notificationId, 3);
}

// ---- native calls ------------------------------------------------------------------

TEST_F(LocalNotificationsTest, PauseSchedulesEachNotificationWithItsFieldsAndPayload) {
    CreateManager();
    PrefixJson json;
    manager->SetJSONDelegate(&json);
    auto plain = Make(12, 3600, false);
    plain->messageId = "notif_pack_ready";
    plain->soundFileName = "ding";
    plain->androidGroupName = "packs";
    plain->androidChannelId = "default";
    plain->androidTitle = "Ready";
    plain->androidSummaryText = "Packs";
    plain->androidIsStackable = true;
    plain->androidPriority = NotificationPriorityAndroid::High;
    auto emptyData = Make(13, 60, false);
    // An empty map is treated like no user data: the id is still added and the JSON delegate is
    // not used.
    emptyData->userData = Json::Map{};
    auto withData = Make(14, 60, false);
    withData->userData = Json::Map{{"slot", 2}};
    auto ownId = Make(15, 60, false);
    // An id the user data already holds must win over the notification's own 15.
    ownId->userData = Json::Map{{"notificationId", "x"}};
    delegate.schedule = NotificationList{plain, emptyData, withData, ownId};

    GetEngine().SetApplicationPause(true);

    // The earlier schedule is cancelled inside the same opened scheduling, before the first new
    // entry goes in.
    EXPECT_THAT(methods, ElementsAre("startScheduling", "cancelAll", "schedule", "schedule", "schedule",
                                     "schedule", "endScheduling"));
    ASSERT_EQ(scheduled.size(), 4u);
    EXPECT_EQ(scheduled[0].delay, 3600);
    // The fake type is needed here because it records the field writes.
    auto* native = dynamic_cast<FakeJavaObject*>(scheduled[0].notification.get());
    ASSERT_NE(native, nullptr);
    std::vector<std::string> names;
    for (const auto& write : native->FieldWrites()) names.push_back(write.fieldName);
    // The full list in write order, so a field that is added, dropped or renamed on the Java
    // side's object shows up here.
    EXPECT_THAT(names, ElementsAre("notificationId", "messageId", "text", "payload", "soundFileName",
                                   "groupName", "channelId", "title", "summaryText", "priority",
                                   "isStackable", "isRemoteNotification"));
    const auto writes = native->FieldWrites();
    EXPECT_EQ(writes[0].value, JavaValue{std::int32_t{12}});
    EXPECT_EQ(writes[1].value, JavaValue{std::string("notif_pack_ready")});
    // The id is written as text, not as a number, and without the prefix because there is no user
    // data to convert.
    EXPECT_EQ(writes[3].value, JavaValue{std::string(R"({"notificationId":"12"})")});
    EXPECT_EQ(writes[5].value, JavaValue{std::string("packs")});
    // High crosses the bridge as the plain integer 1, not as an enum object.
    EXPECT_EQ(writes[9].value, JavaValue{std::int32_t{1}});
    EXPECT_EQ(writes[10].value, JavaValue{true});
    EXPECT_EQ(writes[11].value, JavaValue{false});

    auto payloadOf = [&](std::size_t i) {
        // Casting to a reference throws if the object is of another type, so a wrong object cannot
        // pass as an empty payload.
        return As<std::string>(*dynamic_cast<FakeJavaObject&>(*scheduled[i].notification).Field("payload"));
    };
    EXPECT_EQ(payloadOf(1), R"({"notificationId":"13"})");
    // The id is added after the user's own members, and the whole map then goes through the
    // delegate.
    EXPECT_EQ(payloadOf(2), R"(json:{"slot":2,"notificationId":"14"})");
    EXPECT_EQ(payloadOf(3), R"(json:{"notificationId":"x"})");
}

TEST_F(LocalNotificationsTest, ResumeCancelsAndQuitSchedules) {
    CreateManager();
    delegate.schedule = NotificationList{Make(1, 60, false)};

    GetEngine().SetApplicationPause(false);
    // The delegate has an entry ready, yet resuming only opens, cancels and closes.
    EXPECT_THAT(methods, ElementsAre("startScheduling", "cancelAll", "endScheduling"));
    EXPECT_TRUE(manager->Triggered()->NotificationsList().empty());

    methods.clear();
    // Quitting runs the same full pass as pausing, including the cancel that comes first.
    GetEngine().Quit();
    EXPECT_THAT(methods, ElementsAre("startScheduling", "cancelAll", "schedule", "endScheduling"));
}

TEST_F(LocalNotificationsTest, NoNativeCallWhileSchedulingIsNotAllowed) {
    TestManager& m = CreateManager();
    m.canSchedule = false;
    delegate.schedule = NotificationList{Make(1, 60, false)};

    GetEngine().SetApplicationPause(true);

    // Not even a cancel may go out, so whatever was scheduled before is left standing.
    EXPECT_TRUE(java.StaticCalls(Bindings, "cancelAll").empty());
    EXPECT_TRUE(methods.empty());
    EXPECT_EQ(m.persistence.saves, 0);
}

TEST_F(LocalNotificationsTest, AFailingNativeCallIsLoggedClosesTheSchedulingAndLeavesTheRecordUnsaved) {
    // A failed open is not closed, since nothing was opened. A failed cancel or schedule stops the
    // pass there but still closes, so the second entry is never tried. A failed close is not
    // repeated.
    const struct {
        const char* failing;
        std::vector<std::string> calls;
    } cases[] = {
        {"startScheduling", {"startScheduling"}},
        {"cancelAll", {"startScheduling", "cancelAll", "endScheduling"}},
        {"schedule", {"startScheduling", "cancelAll", "schedule", "endScheduling"}},
        {"endScheduling", {"startScheduling", "cancelAll", "schedule", "schedule", "endScheduling"}},
    };
    TestManager& m = CreateManager();
    delegate.schedule = NotificationList{Make(1, 60, false), Make(2, 120, false)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        methods.clear();
        log.Clear();
        java.DefineStatics(Bindings, [&](const std::string& method, const Platform::Java::JavaArgs&) {
            // Noted before the throw, so the failing call itself appears in the expected sequence.
            methods.push_back(method);
            if (method == c.failing) throw Platform::Java::JavaException("module gone");
            return JavaValue{};
        });

        // The pass catches the Java exception and logs it, so a pause never throws into the
        // engine.
        EXPECT_NO_THROW(m.ScheduleLocalNotifications());

        EXPECT_EQ(methods, c.calls);
        // Exactly one error, made of the fixed prefix and the exception's own text.
        EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
                  std::vector<std::string>{std::string(LocalNotificationsManager::SchedulingFailedError) +
                                           "module gone"});
        // One manager serves all the rounds, so zero here means that none of them has saved, not
        // only the latest.
        EXPECT_EQ(m.persistence.saves, 0);
    }

    // Clearing on resume throws, but closes what it opened first.
    methods.clear();
    java.DefineStatics(Bindings, [&](const std::string& method, const Platform::Java::JavaArgs&) {
        methods.push_back(method);
        if (method == "cancelAll") throw Platform::Java::JavaException("module gone");
        return JavaValue{};
    });
    // Unlike the scheduling pass, this call lets the exception through to its caller.
    EXPECT_THROW(m.ClearScheduledNotifications(), Platform::Java::JavaException);
    EXPECT_THAT(methods, ElementsAre("startScheduling", "cancelAll", "endScheduling"));
}

TEST_F(LocalNotificationsTest, ADelegateThatFailsLeavesTheEarlierScheduleWithoutANativeCall) {
    TestManager& m = CreateManager();
    delegate.schedule = NotificationList{Make(1, 60, false)};
    GetEngine().SetApplicationPause(true);
    // The first pass must have saved, otherwise the unchanged count further down would prove
    // nothing.
    ASSERT_EQ(m.persistence.saves, 1);

    // A later delegate fails after the first one answered.
    struct FailingDelegate final : LocalNotificationsSchedulingDelegate {
        std::optional<NotificationList> GetNotificationsSchedule() override {
            throw std::runtime_error("no row for notif_free_coins_ready");
        }
    } failing;
    // Registered second, so the list of the first delegate is already in hand when this one
    // throws; a partial schedule must not go out.
    m.RegisterSchedulingDelegate(&failing);
    methods.clear();
    log.Clear();
    delegate.schedule = NotificationList{Make(2, 60, false)};

    GetEngine().SetApplicationPause(true);

    EXPECT_TRUE(methods.empty()) << "no startScheduling, no cancelAll: the earlier schedule stays";
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
              std::vector<std::string>{std::string(LocalNotificationsManager::ScheduleNotBuiltError) +
                                       "no row for notif_free_coins_ready"});
    EXPECT_EQ(m.persistence.saves, 1);
    // Number 2 was offered in the failed pass but is not recorded; the record still describes what
    // is scheduled natively.
    ASSERT_EQ(m.Triggered()->NotificationsList().size(), 1u);
    EXPECT_EQ(m.Triggered()->NotificationsList()[0].notificationId, 1);

    // Once the delegate answers again, the pass goes through.
    m.UnregisterSchedulingDelegate(&failing);
    // One failure does not block later passes: with the failing delegate gone, the next pause
    // cancels and schedules as usual.
    GetEngine().SetApplicationPause(true);
    EXPECT_THAT(methods, ElementsAre("startScheduling", "cancelAll", "schedule", "endScheduling"));
    EXPECT_EQ(m.persistence.saves, 2);
}

// ---- the record --------------------------------------------------------------------

TEST_F(LocalNotificationsTest, PassesForOneUserAppendAndAnotherUserStartsAfresh) {
    TestManager& m = CreateManager();
    delegate.schedule = NotificationList{Make(1, 60, false), Make(2, 120, false)};
    GetEngine().SetApplicationPause(true);
    // Resuming cancels the native schedule but does not empty the record, so the next pass adds to
    // entries 1 and 2.
    GetEngine().SetApplicationPause(false);
    delegate.schedule = NotificationList{Make(3, 60, false)};
    GetEngine().SetApplicationPause(true);

    std::vector<std::int32_t> ids;
    for (const auto& n : m.persistence.list) ids.push_back(n.notificationId);
    EXPECT_THAT(ids, ElementsAre(1, 2, 3));
    EXPECT_EQ(m.persistence.userId, "user-1");
    EXPECT_EQ(m.persistence.saves, 2);
    // The date is saved in local time: 12:00 UTC plus the 2 h offset gives 14:00.
    EXPECT_EQ(
        m.persistence.date,
        LocalDateTime{(std::chrono::sys_days{std::chrono::year{2024} / 3 / 10} + 14h).time_since_epoch()});

    // The first pass emptied the record loaded (no user); an empty id keeps
    // it; another user empties it.
    EXPECT_EQ(m.persistence.clears, 1);
    m.userId = "";
    GetEngine().SetApplicationPause(true);
    // The delegate still returns number 3, so it is recorded once more and the list grows from
    // three to four; repeated ids are kept.
    EXPECT_EQ(m.persistence.list.size(), 4u);
    EXPECT_EQ(m.persistence.clears, 1);
    m.userId = "user-2";
    GetEngine().SetApplicationPause(true);
    EXPECT_EQ(m.persistence.clears, 2);
    // The four entries of the previous user are gone and only the new pass's entry is left.
    ASSERT_EQ(m.persistence.list.size(), 1u);
    EXPECT_EQ(m.persistence.userId, "user-2");

    const auto tracking = m.GetTrackingData();
    EXPECT_EQ(tracking.LastTriggererUserId, "user-2");
    // Telling the manager that the data was tracked empties its record, so the same entries are
    // not reported again.
    m.OnDataTracked();
    EXPECT_TRUE(m.Triggered()->NotificationsList().empty());
}

TEST_F(LocalNotificationsTest, TheRecordKeepsTheMostRecentEntries) {
    TestManager& m = CreateManager();
    NotificationList many;
    for (int i = 0; i < 200; ++i) many.push_back(Make(i, 60, false));
    delegate.schedule = many;
    GetEngine().SetApplicationPause(true);
    GetEngine().SetApplicationPause(true);

    // Two passes make 400 entries and the record keeps 256: numbers 144 to 199 of the first pass,
    // which are 56, and all 200 of the second.
    ASSERT_EQ(m.persistence.list.size(), TriggeredLocalNotifications::MaxRecordedNotifications);
    // 400 scheduled: the oldest 144 went, the second pass's last one is last.
    EXPECT_EQ(m.persistence.list.front().notificationId, 144);
    EXPECT_EQ(m.persistence.list.back().notificationId, 199);
    // The limit applies to the record alone; every notification of both passes still reached the
    // native side.
    EXPECT_EQ(scheduled.size(), 400u);
}

TEST_F(LocalNotificationsTest, TheRecordIsLoadedWhenTheManagerWakes) {
    Platform::GameObject* node = Platform::GameObject::Create("Inactive");
    // A component added to an inactive object does not wake yet, which leaves time to fill the
    // persistence before the record is loaded.
    node->SetActive(false);
    TestManager* m = node->AddComponent<TestManager>();
    m->persistence.userId = "stored";
    m->persistence.list = {*Make(9, 1, false)};
    // Activating the object wakes the manager, and the loading happens here.
    node->SetActive(true);
    EXPECT_EQ(m->Triggered()->TriggererUserId(), "stored");
    ASSERT_EQ(m->Triggered()->NotificationsList().size(), 1u);
    EXPECT_EQ(LocalNotificationsManager::Instance(), m);
}

TEST_F(LocalNotificationsTest, SimulateScheduleChangesNothingNative) {
    // Only the night entry needs a draw, so the 20 is left over.
    random.draws = {10, 20};
    TestManager& m = CreateManager();
    auto night = Make(1, 9 * 3600 + 15 * 60, true);
    auto textless = Make(2, 60, true, "");
    auto day = Make(3, 60, false);
    delegate.schedule = NotificationList{night, textless, day};

    const NotificationList result = m.SimulateSchedule();

    // The textless entry is dropped just as in a real pass, so the result shows what would be
    // scheduled.
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0], night);  // the delegate's own object, changed in place
    EXPECT_EQ(night->secondsDelay, 17 * 3600 + 10);
    // The payload is filled in even for an entry that skips the quiet hours.
    EXPECT_EQ(day->payload, R"({"notificationId":"3"})");
    EXPECT_TRUE(methods.empty());
    EXPECT_EQ(m.persistence.saves, 0);
    // One entry was moved, yet the count reads zero, so a simulation leaves no trace in the
    // spacing; after a real pass it would read one.
    EXPECT_EQ(m.Calculator()->NumDelayedNotifications(), 0);
}

TEST(NotificationStoredForm, RoundTripsAndSurvivesMalformedMembers) {
    Notification n = *Make(7, 30, true);
    n.userData = Json::Map{{"k", "v"}};
    n.androidPriority = NotificationPriorityAndroid::Min;
    // Larger than 2147483647, so the value survives only if the round trip keeps it as an unsigned
    // number.
    n.iosRepeatInterval = 4000000000u;
    EXPECT_EQ(Notification::FromJson(n.ToJson()), n);

    // A text for a number, an id too large for 32 bits, a priority of 9 and a number for a text
    // each fall back to the member's default. None of them throws or spoils the rest.
    const Notification odd = Notification::FromJson(Json::Deserialize(
        R"({"secondsDelay":"x","notificationId":99999999999,"androidPriority":9,"text":5})"));
    EXPECT_EQ(odd, Notification{});
    // A value that is no map at all is read as an empty notification.
    EXPECT_EQ(Notification::FromJson(Json::Value("not a map")), Notification{});
}

}  // namespace
