/*
 * Supplies the local notifications of the game to the base manager. Once the game is initialised,
 * the categories, groups and channels are read from the tables and sent to the native module. A
 * schedule is built on request from the notifications table, combined with the live state that the
 * sources report: card pack slots, the free coins event and promotions. What was scheduled, and
 * when, is kept in the save record as JSON and a date text, and the load methods turn both back
 * into values.
 */
#include "app/notifications/CorvaNotificationsManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

#include "accounts/SocialServicesManager.h"
#include "accounts/notifications/NotificationsService.h"
#include "app/notifications/GameNotificationDefinitions.h"
#include "commerce/ads/TimedEventsManager.h"
#include "core/config/ConfigurationService.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/localization/LocalizationService.h"
#include "core/persistence/UserService.h"
#include "core/util/Json.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "platform/util/WallClock.h"
#include "promo/engine/PromoManager.h"
#include "rewards/cardpacks/CorvaGachaService.h"
#include "services/SaveData.h"
#include "tables/GameTables.h"

namespace Orvex::Notifications {

namespace {

using ::Corvalis::Configuration::NotificationsList;
using ::Corvalis::Configuration::NotificationsListEntity;
using ZQNotifications::LocalNotifications::NotificationPriorityAndroid;
using Notification = CorvaNotificationsManager::Notification;
using NotificationList = CorvaNotificationsManager::NotificationList;
using LocalDateTime = CorvaNotificationsManager::LocalDateTime;

// The manager that woke last, not owned. Awake sets it and OnDestroy clears it, so it is null
// outside that span.
CorvaNotificationsManager* instance = nullptr;

// Names are compared exactly, case included: "High" matches, "high" does not.
constexpr std::array<std::pair<std::string_view, NotificationPriorityAndroid>, 5> PriorityNames = {{
    {"Min", NotificationPriorityAndroid::Min},
    {"Low", NotificationPriorityAndroid::Low},
    {"Default", NotificationPriorityAndroid::Default},
    {"High", NotificationPriorityAndroid::High},
    {"Max", NotificationPriorityAndroid::Max},
}};

std::string TextOrEmpty(const Configuration::Text& text) { return text.value_or(std::string()); }

// The localized text of a key; an absent key gives the empty text.
std::string LocalizedText(const Configuration::Text& key) {
    return key ? Localization::LocalizationService::GetLocalizedText(*key) : std::string();
}

// An absent text matches no prefix, not even an empty one.
bool StartsWith(const Configuration::Text& text, std::string_view prefix) {
    return text && text->starts_with(prefix);
}

// Drops the fraction and limits the result to the 32-bit range: 90.9 gives 90, and 3,000,000,000
// gives 2,147,483,647. The limits are applied while the value is still a double, because
// converting an out-of-range double to an integer is undefined. NaN would pass through the clamp,
// so it is turned into 0 first.
std::int32_t ClampToInt32(double seconds) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(seconds)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::trunc(seconds), low, high));
}

std::int64_t UnixSecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(Platform::WallClock::UtcNow().time_since_epoch())
        .count();
}

// The first row whose message id is `messageId`; InvalidOperationException when none is.
const NotificationsListEntity& RequireRow(const NotificationsList& table, std::string_view messageId) {
    for (const auto& entry : table) {
        if (entry.Row->MessageId() && *entry.Row->MessageId() == messageId) return *entry.Row;
    }
    throw Platform::InvalidOperationException("The notifications table has no row with the message id \"" +
                                              std::string(messageId) + "\".");
}

// Takes the first match in table order, or null when there is none. The pointer belongs to the
// table's entry, so it is good only while the table is held.
const NotificationsListEntity* FirstRowWithPrefix(const NotificationsList& table, std::string_view prefix) {
    for (const auto& entry : table) {
        if (StartsWith(entry.Row->MessageId(), prefix)) return entry.Row.get();
    }
    return nullptr;
}

// Gives the list's own element, not a copy, so a change made through the result also shows in the
// list. An empty list throws, because there is nothing to pick.
std::shared_ptr<Notification> RandomElement(const NotificationList& list) {
    if (list.empty()) {
        throw Platform::InvalidOperationException(
            std::string("The notifications table has no row whose message id "
                        "begins with \"") +
            CorvaNotificationsManager::NotificationPackIdPrefix + "\".");
    }
    // The clamp keeps the index inside the list even if the generator returned its upper bound:
    // with three elements, 3 would become 2.
    const auto index = Platform::Random::Range(0, static_cast<std::int32_t>(list.size()));
    return list[static_cast<std::size_t>(
        std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(list.size()) - 1))];
}

}  // namespace

// ---- the game's sources ------------------------------------------------------

bool GameNotificationScheduleSources::HasSessionCreated() const {
    return socialServicesManager_->HasSessionCreated();
}

std::int64_t GameNotificationScheduleSources::GetNextEventTimestamp(const std::string& eventId) const {
    return timedEventsManager_->GetNextEventTimestamp(eventId);
}

// No value means that the slots cannot be read yet, which is different from an empty list: with no
// value the schedule leaves out the pack step, while an empty list still runs it and so still
// needs the pack rows in the table.
std::optional<std::vector<Gacha::GachaSlotInfo>> GameNotificationScheduleSources::CardPackSlots() const {
    if (!Gacha::CorvaGachaService::IsReady()) return std::nullopt;
    const Gacha::GachaSlotsController* controller = Gacha::GachaService::GachaSlotsController();
    if (controller == nullptr) return std::nullopt;
    std::vector<Gacha::GachaSlotInfo> slots;
    slots.reserve(controller->Count());
    // Copies the slots, so the schedule works on a snapshot and does not depend on the
    // controller's container. The slot indices are dropped.
    for (const auto& [index, slot] : controller->GachaSlots()) slots.push_back(slot);
    return slots;
}

bool GameNotificationScheduleSources::GetPromotionNotifications(
    std::optional<std::vector<PromoSystem::Notification>>& notifications) const {
    return PromoSystem::PromoManager::GetAllNotifications(notifications);
}

// ---- texts of the rows and the record ---------------------------------------

NotificationPriorityAndroid ParseAndroidPriority(const Configuration::Text& text) {
    // Names are tried first, then a whole number from -2 to 2. An absent text skips both and ends
    // in the exception below.
    if (text) {
        for (const auto& [name, member] : PriorityNames) {
            if (*text == name) return member;
        }
        std::int32_t number = 0;
        const char* end = text->data() + text->size();
        const auto [last, error] = std::from_chars(text->data(), end, number);
        // The whole text must be the number: "1" passes, while "1x" stops before the end and is
        // refused. from_chars takes neither leading spaces nor a plus sign, so " 1" and "+1" are
        // refused too.
        if (!text->empty() && error == std::errc() && last == end && number >= -2 && number <= 2) {
            return static_cast<NotificationPriorityAndroid>(number);
        }
    }
    throw Platform::FormatException("The priority \"" + text.value_or("") +
                                    "\" is not a NotificationPriorityAndroid member.");
}

std::string ScheduleDateText(LocalDateTime date) {
    // The default time point stands for "no date" and is written as the fixed minimum text, which
    // ParseScheduleDate turns back into the default.
    if (date == LocalDateTime{}) return ::Corvalis::Services::MinDateTime;
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // Works in ticks of 100 nanoseconds, which give the seven fraction digits: half a second is
    // 5,000,000 ticks and prints as .5000000. Rounding down, instead of toward zero, keeps the
    // time of day and the fraction from turning negative for times before the epoch.
    const auto ticks = std::chrono::floor<Ticks>(date.time_since_epoch());
    const auto day = std::chrono::floor<std::chrono::days>(ticks);
    const std::chrono::year_month_day ymd{std::chrono::sys_days{day}};
    const std::chrono::hh_mm_ss time{ticks - day};
    const auto fraction = (ticks - std::chrono::floor<std::chrono::seconds>(ticks)).count();
    // This is the offset in force at the time of writing, not one worked out for the date.
    // ParseScheduleDate does not read it back.
    const auto offset =
        std::chrono::duration_cast<std::chrono::minutes>(Platform::WallClock::Current().LocalUtcOffset());
    const long minutes = static_cast<long>(offset.count());
    // The sign is printed on its own, so hours and minutes come from the absolute value: -210
    // minutes gives 3 and 30 and prints as -03:30.
    const long absMinutes = minutes < 0 ? -minutes : minutes;
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02u-%02uT%02ld:%02ld:%02lld.%07lld%c%02ld:%02ld",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<long>(time.hours().count()),
                  static_cast<long>(time.minutes().count()), static_cast<long long>(time.seconds().count()),
                  static_cast<long long>(fraction), minutes < 0 ? '-' : '+', absMinutes / 60,
                  absMinutes % 60);
    return buffer.data();
}

// Reads what ScheduleDateText writes and gives the default time point for anything it cannot read,
// without throwing. The time is taken as written: an offset at the end is ignored.
LocalDateTime ParseScheduleDate(const std::string& text) {
    int year = 0;
    unsigned month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    int consumed = 0;
    // The %n conversion stores how many characters were read but is not counted in the result, so
    // 6 means that all six fields were found.
    if (text == ::Corvalis::Services::MinDateTime ||
        std::sscanf(text.c_str(), "%4d-%2u-%2uT%2u:%2u:%2u%n", &year, &month, &day, &hours, &minutes,
                    &seconds, &consumed) != 6) {
        return LocalDateTime{};
    }
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month},
                                          std::chrono::day{day}};
    // The system clock's range ends near 1677 and 2262.
    if (!ymd.ok() || year < 1700 || year > 2200 || hours > 23 || minutes > 59 || seconds > 59)
        return LocalDateTime{};
    LocalDateTime date{std::chrono::local_days{ymd}.time_since_epoch() + std::chrono::hours{hours} +
                       std::chrono::minutes{minutes} + std::chrono::seconds{seconds}};
    // The fraction, if there is one, starts right where the seconds ended.
    std::size_t position = static_cast<std::size_t>(consumed);
    if (position < text.size() && text[position] == '.') {
        std::int64_t fraction = 0;
        int digits = 0;
        for (++position; position < text.size() && text[position] >= '0' && text[position] <= '9';
             ++position) {
            // Digits after the seventh are passed over, since they are finer than one tick.
            if (digits < 7) {
                fraction = fraction * 10 + (text[position] - '0');
                ++digits;
            }
        }
        // Pads a short fraction to seven digits: ".25" is read as 25 and becomes 2,500,000 ticks,
        // a quarter of a second. Without this it would count as 25 ticks.
        for (; digits < 7; ++digits) fraction *= 10;
        // The cast is needed because the system clock's own unit differs between platforms.
        date += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>{fraction});
    }
    return date;
}

// ---- the manager --------------------------------------------------------------

CorvaNotificationsManager* CorvaNotificationsManager::Instance() noexcept { return instance; }

// Registers this object as the source of schedules and as the JSON converter, then waits for the
// game to be initialised before it touches the definitions, which come from configuration.
void CorvaNotificationsManager::Awake() {
    LocalNotificationsManager::Awake();
    RegisterSchedulingDelegate(this);
    SetJSONDelegate(this);
    instance = this;
    gameInitialized_ = Core::GlobalEventDispatcher::Subscribe<Corvalis::Events::Game::OnGameInitializedEvent>(
        [this](const Corvalis::Events::Game::OnGameInitializedEvent&) {
            // A bad row is logged here, so that it does not throw into the dispatcher that is
            // delivering the event.
            try {
                SetupNotificationDefinitions();
            } catch (const std::exception& error) {
                Platform::Log::Exception(error);
            }
        });
}

void CorvaNotificationsManager::OnDestroy() {
    // Dropped first: the handler captures this object and must not be called once it is being
    // destroyed.
    gameInitialized_ = {};
    // If another manager has woken since, the pointer is already its own and stays.
    if (instance == this) instance = nullptr;
    LocalNotificationsManager::OnDestroy();
}

void CorvaNotificationsManager::Construct(const ::Corvalis::Ads::TimedEventsManager& timedEventsManager,
                                          const Social::SocialServicesManager& socialServicesManager) {
    // Until one of the two overloads has run, the sources are null: CanScheduleLocalNotifications
    // then answers false, and GetNotificationsSchedule throws once the table is loaded.
    sources_ = std::make_shared<GameNotificationScheduleSources>(timedEventsManager, socialServicesManager);
}

void CorvaNotificationsManager::Construct(std::shared_ptr<INotificationScheduleSources> sources) {
    sources_ = std::move(sources);
}

void CorvaNotificationsManager::SetupNotificationDefinitions() {
    // Every list is read before anything is handed over: a row that fails
    // leaves the native module as it was.
    auto categories = ReadCategoryDefinitions();
    auto groups = ReadGroupDefinitions();
    auto channels = ReadChannelDefinitions();
    ZQNotifications::NotificationsService* service = ZQNotifications::NotificationsService::Instance();
    if (service == nullptr) {
        Platform::Log::Warning(
            "[CorvaNotificationsManager] No notifications service: the definitions are not sent.");
        return;
    }
    // The three lists are defined first and ExecuteSetup comes last, so that the setup runs with
    // all of them in place.
    ZQNotifications::Setup::NotificationsSetup& setup = service->GetSetup();
    setup.DefineCategories(std::move(categories));
    setup.DefineGroups(std::move(groups));
    setup.DefineChannels(std::move(channels));
    setup.ExecuteSetup();
}

// Absent plain texts become empty strings. The text, title and summary are localisation keys and
// are resolved here, so they carry the language in force when the schedule is built. A priority
// that cannot be read throws FormatException, and the row gives no notification.
Notification CorvaNotificationsManager::ConvertNotificationEntityToDefinition(
    const NotificationsListEntity& row) {
    Notification notification;
    notification.secondsDelay = row.DefaultSecondsDelay();
    notification.notificationId = row.Id();
    notification.messageId = TextOrEmpty(row.MessageId());
    notification.text = LocalizedText(row.Text());
    notification.soundFileName = TextOrEmpty(row.SoundFileName());
    notification.iosCategory = TextOrEmpty(row.IosCategory());
    notification.iosRepeatInterval = static_cast<std::uint32_t>(row.IosRepeatInterval());
    notification.iosThreadIdentifier = TextOrEmpty(row.IosThreadIdentifier());
    notification.iosAttachmentId = TextOrEmpty(row.IosAttachmentId());
    notification.androidGroupName = TextOrEmpty(row.AndroidGroupName());
    notification.androidChannelId = TextOrEmpty(row.AndroidChannelId());
    notification.androidTitle = LocalizedText(row.AndroidTitle());
    notification.androidSummaryText = LocalizedText(row.AndroidSummaryText());
    notification.androidIsStackable = row.AndroidIsStackable();
    notification.androidPriority = ParseAndroidPriority(row.AndroidPriority());
    notification.applySafeTimespan = row.ApplySafeTimespan();
    return notification;
}

// Builds the list in a fixed order: retention rows, at most one pack notification, one for the
// free coins, then the promotions. A required row that is missing, or one that cannot be
// converted, throws out of this method, so the caller gets no partial list.
std::optional<NotificationList> CorvaNotificationsManager::GetNotificationsSchedule() {
    NotificationList schedule;
    // A table that is not loaded yet gives an empty list, not an empty optional. This comes before
    // the check of the sources, so an unconstructed manager does not throw at this stage.
    if (!Configuration::ConfigurationService::IsLoaded<NotificationsList>()) return schedule;
    if (sources_ == nullptr) {
        throw Platform::InvalidOperationException("CorvaNotificationsManager is not constructed.");
    }
    const auto table = ::Corvalis::Configuration::ReadTable<NotificationsList>();
    for (const auto& entry : *table) {
        if (StartsWith(entry.Row->MessageId(), NotificationRetentionIdPrefix)) {
            schedule.push_back(
                std::make_shared<Notification>(ConvertNotificationEntityToDefinition(*entry.Row)));
        }
    }
    if (const auto slots = sources_->CardPackSlots()) AppendPackNotification(*table, *slots, schedule);
    AppendFreeCoinsNotification(*table, schedule);
    AppendPromotionNotifications(*table, schedule);
    return schedule;
}

// Adds at most one notification, chosen by the state of the slots: one being unlocked wins over an
// open one, and an open one over a locked one. With none of the three, nothing is added.
void CorvaNotificationsManager::AppendPackNotification(const NotificationsList& table,
                                                       const std::vector<Gacha::GachaSlotInfo>& slots,
                                                       NotificationList& schedule) const {
    // These are fresh objects made for this call, so the delay of the picked one can be changed
    // without touching the table or an earlier schedule.
    NotificationList ready;
    for (const auto& entry : table) {
        if (StartsWith(entry.Row->MessageId(), NotificationPackIdPrefix)) {
            ready.push_back(
                std::make_shared<Notification>(ConvertNotificationEntityToDefinition(*entry.Row)));
        }
    }
    // Looked up and converted before the slots are examined, so a table without this row throws
    // even when the reminder would not be used.
    const NotificationsListEntity* forgotRow = FirstRowWithPrefix(table, NotificationForgotToUnlockPack);
    if (forgotRow == nullptr) {
        throw Platform::InvalidOperationException(
            std::string("The notifications table has no row whose message id "
                        "begins with \"") +
            NotificationForgotToUnlockPack + "\".");
    }
    const Notification forgot = ConvertNotificationEntityToDefinition(*forgotRow);

    const auto unlocking = std::ranges::find_if(slots, &Gacha::GachaSlotInfo::IsUnlocking);
    if (unlocking != slots.end()) {
        // Uses the first unlocking slot in slot order. The delay is the longer of the row's
        // default and the time left: with a default of 3600, a slot with 5400.7 seconds left gives
        // 5400, and one with 600 left stays at 3600.
        auto notification = RandomElement(ready);
        notification->secondsDelay =
            std::max(notification->secondsDelay, ClampToInt32(unlocking->GetTimeLeftInSeconds()));
        schedule.push_back(std::move(notification));
    } else if (std::ranges::any_of(slots, &Gacha::GachaSlotInfo::IsOpen)) {
        // The pack is already open to the player, so there is no time to wait for and the row's
        // default delay stands.
        schedule.push_back(RandomElement(ready));
    } else if (std::ranges::any_of(slots, &Gacha::GachaSlotInfo::IsLocked)) {
        schedule.push_back(std::make_shared<Notification>(forgot));
    }
}

void CorvaNotificationsManager::AppendFreeCoinsNotification(const NotificationsList& table,
                                                            NotificationList& schedule) const {
    const std::int64_t next = sources_->GetNextEventTimestamp(FreeCoinsTimedEventId);
    // Both values are Unix seconds, so the difference is the wait in seconds. It is kept in 64
    // bits and narrowed only by the clamp below.
    const std::int64_t remaining = next - UnixSecondsNow();
    if (remaining > 0) {
        auto notification = std::make_shared<Notification>(
            ConvertNotificationEntityToDefinition(RequireRow(table, NotificationFreeCoinsReady)));
        // The row's default is a lower limit: with 7200 seconds remaining and a default of 3600
        // the delay is 7200, and with 60 remaining it is 3600.
        notification->secondsDelay =
            std::max(notification->secondsDelay, ClampToInt32(static_cast<double>(remaining)));
        schedule.push_back(std::move(notification));
    } else {
        // An event that is due now or already past gets the reminder row with its default delay.
        schedule.push_back(std::make_shared<Notification>(
            ConvertNotificationEntityToDefinition(RequireRow(table, NotificationFreeCoinsIdForgot))));
    }
}

void CorvaNotificationsManager::AppendPromotionNotifications(const NotificationsList& table,
                                                             NotificationList& schedule) const {
    std::optional<std::vector<PromoSystem::Notification>> promotions;
    // Returns before the template row is looked up, so a table without that row is no error while
    // there are no promotions.
    if (!sources_->GetPromotionNotifications(promotions) || !promotions || promotions->empty()) return;
    const Notification promotionTemplate =
        ConvertNotificationEntityToDefinition(RequireRow(table, NotificationPromotionsTemplateId));
    std::int32_t j = 0;
    for (const PromoSystem::Notification& promotion : *promotions) {
        // Starts from a copy of the template: the sound, channel, title and priority are the
        // template's, and only the fields set below differ.
        auto notification = std::make_shared<Notification>(promotionTemplate);
        notification->messageId = promotion.Identifier;
        // Numbers the promotions upward from the template's id, to keep their ids apart: a
        // template id of 500 with three promotions gives 500, 501 and 502. The ids that follow the
        // template's in the table therefore have to stay free.
        notification->notificationId = promotionTemplate.notificationId + j;
        notification->text = Localization::LocalizationService::GetLocalizedText(promotion.Message);
        // Replaces the template's delay outright. Unlike the pack and free coins delays, the row's
        // default is no lower limit here.
        notification->secondsDelay = promotion.TimeOffset;
        schedule.push_back(std::move(notification));
        ++j;
    }
}

std::string CorvaNotificationsManager::ConvertUserDataToJsonString(const Core::Json::Map& userDataDict) {
    return Core::Json::Serialize(Core::Json::Value(userDataDict));
}

// The empty string stands for both cases: no user record, and a record without an id.
std::string CorvaNotificationsManager::GetUserId() {
    const User::UserRecord user = User::UserService::GetUserData();
    if (user == nullptr || !user->UserId) return {};
    return *user->UserId;
}

bool CorvaNotificationsManager::CanScheduleLocalNotifications() {
    // The order matters: the null check has to come before the call through the sources.
    return !Platform::Application::IsEditor() && sources_ != nullptr && sources_->HasSessionCreated();
}

ZQNotifications::LocalNotifications::SafeTimeSpanCalculator::SafeTimeSpan
CorvaNotificationsManager::GetSafeTimeSpan() {
    // The begin hour is larger than the end hour because the span runs across midnight. The units
    // differ between fields: the wait is in minutes and the random extra in seconds, so 30 and
    // 1800 are both half an hour.
    return {.BeginHour = 22,
            .EndHour = 7,
            .MinutesToWaitWhenPushIsDelayed = 30,
            .MaxAdditionalRandomSecondsForDelayedNotifications = 1800};
}

std::string CorvaNotificationsManager::LoadUserId() { return GetUserId(); }

std::vector<Notification> CorvaNotificationsManager::LoadTriggeredNotifications() {
    std::vector<Notification> list;
    const std::optional<std::string>& stored =
        ::Corvalis::Services::SaveData::NotificationData().TriggeredNotifications();
    // Nothing stored, as after ClearData, gives an empty list and skips the JSON reader.
    if (!stored) return list;
    const Core::Json::Value value = Core::Json::Deserialize(*stored);
    // Stored JSON that is not a list also gives an empty list.
    if (const auto* entries = value.TryGet<Core::Json::Value::List>()) {
        list.reserve(entries->size());
        for (const Core::Json::Value& entry : *entries) list.push_back(Notification::FromJson(entry));
    }
    return list;
}

LocalDateTime CorvaNotificationsManager::LoadScheduleDate() {
    return ParseScheduleDate(::Corvalis::Services::SaveData::NotificationData().ScheduleDate());
}

void CorvaNotificationsManager::ClearData() {
    ::Corvalis::Services::SaveData::NotificationData().SaveNotificationData(
        std::nullopt, ::Corvalis::Services::MinDateTime);
}

void CorvaNotificationsManager::Save(const std::string& currentUserId,
                                     const std::vector<Notification>& triggeredNotifications,
                                     LocalDateTime scheduleDate) {
    (void)currentUserId;  // the record keeps no user id: the signed-in user's record is its own
    // No notifications are stored as an empty JSON list, not as an absent text.
    // LoadTriggeredNotifications returns an empty list for either. The list and the date go to the
    // record in a single call, so they are replaced together.
    Core::Json::Value::List entries;
    entries.reserve(triggeredNotifications.size());
    for (const Notification& notification : triggeredNotifications) entries.push_back(notification.ToJson());
    ::Corvalis::Services::SaveData::NotificationData().SaveNotificationData(
        Core::Json::Serialize(Core::Json::Value(std::move(entries))), ScheduleDateText(scheduleDate));
}

}  // namespace Orvex::Notifications
