/*
 * Keeps the player's save record in memory, writes it as one JSON text, reads it back, and applies
 * the saved language and sound switches after a load. ToJsonText and FromJsonText mirror each
 * other: a member name has to be the same on both sides, or the reader treats it as absent and
 * keeps the value in memory. The small records inside SaveData change their own fields and then
 * ask their holder to save, which works once BindRecords has given them that holder.
 * LoadIfCompatible chooses between loading the stored record and resetting it. Reward tokens of
 * bot matches pass through one list: they are appended on receipt, filled with the match's
 * outcome, offered from the back and removed by DeleteToken.
 */
#include "services/SaveData.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>

#include "core/audio/AudioManager.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/LocalizationUtils.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "platform/util/WallClock.h"
#include "services/Base64.h"
#include "services/CorvaLocalization.h"

namespace Corvalis::Services {

// ---- consumable log ---------------------------------------------------------

ConsumableUsages& ConsumableLog::operator[](const BreakConsumable& key) {
    // A missing key gets an empty usage appended at the end; for a known key the empty value is
    // dropped and the existing entry is returned.
    return emplace(key, ConsumableUsages{}).first->second;
}

// Entries stay in the order of first insertion in entries_, while index_ maps a key to its
// position there. Both must change together. With keys A, B and C at positions 0, 1 and 2,
// emplacing B again returns the entry at position 1 with false, and the stored value is not
// replaced. Treat earlier iterators as invalid once a new key has been added.
std::pair<ConsumableLog::iterator, bool> ConsumableLog::emplace(const BreakConsumable& key,
                                                                ConsumableUsages value) {
    // The size before the append is exactly the position the new entry will take, so the index is
    // right as soon as emplace_back has run.
    const auto [slot, added] = index_.emplace(key, entries_.size());
    if (!added) return {entries_.begin() + static_cast<std::ptrdiff_t>(slot->second), false};
    // The value is moved from only on this path, after the key has proved to be new.
    entries_.emplace_back(key, std::move(value));
    return {entries_.end() - 1, true};
}

// A miss returns the end of entries_, not of index_, so callers compare the result with the log's
// own end.
ConsumableLog::iterator ConsumableLog::find(const BreakConsumable& key) {
    const auto slot = index_.find(key);
    if (slot == index_.end()) return entries_.end();
    return entries_.begin() + static_cast<std::ptrdiff_t>(slot->second);
}

ConsumableLog::const_iterator ConsumableLog::find(const BreakConsumable& key) const {
    const auto slot = index_.find(key);
    if (slot == index_.end()) return entries_.end();
    return entries_.begin() + static_cast<std::ptrdiff_t>(slot->second);
}

using nlohmann::json;

namespace {

// A static inside a function is built on first use, so a source can be set even while other static
// objects are still being constructed. The one source is shared by every SaveData.
std::function<Orvex::Core::BuildEnvironment()>& EnvironmentSource() {
    static std::function<Orvex::Core::BuildEnvironment()> source;
    return source;
}

// Each table serves both directions: NameOf writes from it and ValueNamed reads from it, so a new
// enumerator needs one added row to be stored and loaded.
template <class E>
using NameTable = std::initializer_list<std::pair<E, const char*>>;

// These names are part of the stored text. Changing one makes records already written with the old
// name unreadable for that member.
constexpr NameTable<BotMatchOutcome> OutcomeNames = {{BotMatchOutcome::Win, "Win"},
                                                     {BotMatchOutcome::Loss, "Loss"},
                                                     {BotMatchOutcome::PlayerLeft, "PlayerLeft"},
                                                     {BotMatchOutcome::Draw, "Draw"}};
constexpr NameTable<PerformerType> PerformerNames = {{PerformerType::User, "User"},
                                                     {PerformerType::Bot, "Bot"}};

// A linear search, which is enough for tables of a few rows.
template <class E>
const char* NameOf(NameTable<E> names, E value) {
    for (const auto& [entry, name] : names)
        if (entry == value) return name;
    // A value without a row is written as an empty text. No row carries that name, so ValueNamed
    // will not match it when the text is read back.
    return "";
}
// The comparison is exact, including case: "Win" is found and "win" is not. The caller decides
// what a miss means, because the enumerations fall back differently.
template <class E>
std::optional<E> ValueNamed(NameTable<E> names, const json& stored) {
    // A number or an object counts as an unknown name rather than a type error, and the check must
    // come first because get_ref throws on a value that is not a string.
    if (!stored.is_string()) return std::nullopt;
    for (const auto& [entry, name] : names)
        if (stored.get_ref<const std::string&>() == name) return entry;
    return std::nullopt;
}

void LogRefused(const std::string& path, const std::string& why) {
    Platform::Log::Error("[SaveData] Refused the stored member " + path + ": " + why + ".");
}

// Uses the JSON library's own exception type and its number for a wrong value type, so a caller
// handles this failure like the ones get_to throws.
[[noreturn]] void ThrowNotAnObject(const std::string& path) {
    throw json::type_error::create(302, "the stored member " + path + " is not an object", nullptr);
}

json Nullable(const std::optional<std::string>& value) { return value ? json(*value) : json(nullptr); }

// One stored object of the record's text and its path in the text (for the
// log). Reading a member that is absent, or stored as null (how a null
// reference is written), keeps the value in memory. An integer outside its
// type's range, or a name its enumeration does not have, is refused with a
// logged error and keeps the value too. Any other mismatch of JSON type
// throws: the text is not one this record reads.
class StoredObject {
public:
    // Holds a pointer into the parsed document, not a copy, so the document must outlive this
    // object and the children made from it. A value that is not an object is replaced by the
    // shared empty one, which makes every later lookup a plain miss.
    StoredObject(const json& object, std::string path)
        : object_(object.is_object() ? &object : &Empty()), path_(std::move(path)) {}

    // The member object `name`; an empty one when it is absent or not an object.
    [[nodiscard]] StoredObject Child(const char* name) const {
        // A section of the wrong type therefore reads as if it were missing and its fields keep
        // their values. RecordOf is the strict counterpart and throws instead.
        const json* found = Raw(name);
        return StoredObject(found != nullptr ? *found : Empty(), PathOf(name));
    }
    // The member as stored, null included; none when it is absent.
    [[nodiscard]] const json* Raw(const char* name) const {
        // The lookup uses find because operator[] on a constant object requires the key to exist.
        auto found = object_->find(name);
        return found == object_->end() ? nullptr : &*found;
    }
    // The member unless it is absent or null.
    [[nodiscard]] const json* Find(const char* name) const {
        const json* found = Raw(name);
        return found == nullptr || found->is_null() ? nullptr : found;
    }
    // Only declared here: the body calls the ReadValue overloads, which must be visible before it
    // is defined.
    template <class T>
    void Read(const char* name, T& value) const;
    // A nullable text: null reads as none.
    void ReadNullable(const char* name, std::optional<std::string>& value) const {
        // Uses Raw rather than Find because null carries meaning here: it clears the value, while
        // an absent member leaves it alone.
        const json* found = Raw(name);
        if (found == nullptr) return;
        if (found->is_null())
            value.reset();
        else
            value = found->get<std::string>();
    }
    [[nodiscard]] std::string PathOf(const char* name) const {
        // The root has an empty path, so its members carry no leading dot: "appData" from the
        // root, then "appData.lastAppVersion" below it.
        return path_.empty() ? std::string(name) : path_ + "." + name;
    }

private:
    // The shared empty object lives until the program ends, so a StoredObject may point at it
    // without owning anything.
    static const json& Empty() {
        static const json empty = json::object();
        return empty;
    }

    const json* object_;
    std::string path_;
};

// A stored value of another type makes get_to throw, which ends the whole read of the record.
void ReadValue(const json& stored, const std::string&, bool& value) { stored.get_to(value); }
void ReadValue(const json& stored, const std::string&, std::string& value) { stored.get_to(value); }

// Reads an integer of whatever width the field has. A number that does not fit is logged and the
// field keeps its value; something that is not a number throws. Booleans are excluded because they
// have their own overload and would otherwise match as an integral type.
template <class T>
requires(std::is_integral_v<T> &&
         !std::is_same_v<T, bool>) void ReadValue(const json& stored, const std::string& path, T& value) {
    if (!stored.is_number()) {
        stored.get_to(value);  // throws: not a number
        return;
    }
    // Stays empty until a branch has proved that the number fits, so the cast never changes the
    // value.
    std::optional<T> read;
    // The parser keeps non-negative integers as unsigned, negative ones as signed, and the rest as
    // floating point. Each kind is fetched in its own widest type so that the range check sees the
    // real number: for a 32-bit unsigned field, -1 arrives as signed and is refused instead of
    // wrapping to 4294967295.
    if (stored.is_number_unsigned()) {
        const auto number = stored.get<std::uint64_t>();
        if (std::in_range<T>(number)) read = static_cast<T>(number);
    } else if (stored.is_number_integer()) {
        const auto number = stored.get<std::int64_t>();
        if (std::in_range<T>(number)) read = static_cast<T>(number);
    } else {
        // A whole number written with a fraction or an exponent is accepted: 5.0 reads as 5 and
        // 1e3 as 1000. 5.5 is refused, because it differs from its truncated value 5.
        const double number = stored.get<double>();
        if (std::isfinite(number) && number == std::trunc(number) &&
            number >= static_cast<double>(std::numeric_limits<T>::min()) &&
            number <= static_cast<double>(std::numeric_limits<T>::max()))
            read = static_cast<T>(number);
    }
    // One bad number costs its own field only; reading goes on with the next member.
    if (read)
        value = *read;
    else
        LogRefused(path, stored.dump() + " is out of range");
}

// The more specific overload for this enumeration: the value is stored by name, so a number is
// refused like an unknown name.
void ReadValue(const json& stored, const std::string& path, PerformerType& value) {
    if (std::optional<PerformerType> read = ValueNamed(PerformerNames, stored))
        value = *read;
    else
        LogRefused(path, stored.dump() + " is not a PerformerType");
}

// The list template below calls ReadValue for its element type. Ordinary lookup there sees only
// what is declared above it, and lookup through the arguments does not reach into an unnamed
// namespace, so a new record type stored in a list must be declared here first.
void ReadValue(const json& stored, const std::string& path, MatchUsedAbilityInfo& value);
void ReadValue(const json& stored, const std::string& path, MatchEquipmentInfo& value);
void ReadValue(const json& stored, const std::string& path, MatchBotDetail& value);
void ReadValue(const json& stored, const std::string& path, MatchSetResult& value);
void ReadValue(const json& stored, const std::string& path, JumpShotTracker& value);
void ReadValue(const json& stored, const std::string& path, ConsumableUsages& value);

// A null entry of a list of texts reads as an empty text, so that the
// entries after it keep their places; a null entry of a list of records is
// left out.
template <class T>
void ReadValue(const json& stored, const std::string& path, std::vector<T>& value) {
    // Throws when the stored value is not an array.
    const auto& entries = stored.get_ref<const json::array_t&>();
    // The entries are gathered in a local list and moved over at the end, so a throw half way
    // leaves the caller's list as it was.
    std::vector<T> read;
    read.reserve(entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].is_null()) {
            // For example, the texts "a", null, "b" become "a", "" and "b", while the records
            // {..}, null, {..} become a list of two.
            if constexpr (std::is_same_v<T, std::string>) read.emplace_back();
            continue;
        }
        // Each entry starts from its type's defaults, so members that are missing or refused show
        // those and not values of the entry before. The index in the path is the position in the
        // stored text, which can be higher than the position in the result once a null was
        // skipped.
        T entry{};
        ReadValue(entries[index], path + "[" + std::to_string(index) + "]", entry);
        read.push_back(std::move(entry));
    }
    value = std::move(read);
}

// A key stored with a null value is left out.
void ReadValue(const json& stored, const std::string& path, std::map<std::string, std::string>& value) {
    // Built aside like the list, so that a throw leaves the old map in place. On success the
    // stored map replaces the old one completely; the two are not merged.
    std::map<std::string, std::string> read;
    for (const auto& [key, entry] : stored.get_ref<const json::object_t&>()) {
        // Tested before read[key] is touched, since that expression would already create an empty
        // entry for the key.
        if (entry.is_null()) continue;
        ReadValue(entry, path + "." + key, read[key]);
    }
    value = std::move(read);
}

// Defined here, below the last ReadValue overload it has to find. An absent or null member never
// reaches ReadValue, so the overloads need not handle null at this level.
template <class T>
void StoredObject::Read(const char* name, T& value) const {
    if (const json* found = Find(name)) ReadValue(*found, PathOf(name), value);
}

// The object of a nested record; a stored value of another type throws.
StoredObject RecordOf(const json& stored, const std::string& path) {
    // Without this check StoredObject would turn a wrong type into an empty object, and the record
    // would load as defaults with no trace.
    if (!stored.is_object()) ThrowNotAnObject(path);
    return StoredObject(stored, path);
}

// The names read here must match those of the record's to_json writer. A name changed on one side
// alone raises no error: the member counts as absent and keeps its default.
void ReadValue(const json& stored, const std::string& path, MatchUsedAbilityInfo& value) {
    const StoredObject record = RecordOf(stored, path);
    record.Read("Performer", value.Performer);
    record.Read("ProductID", value.ProductID);
    record.Read("ReadyAmount", value.ReadyAmount);
    record.Read("TimesPressed", value.TimesPressed);
    record.Read("TimesUsed", value.TimesUsed);
}
void ReadValue(const json& stored, const std::string& path, MatchEquipmentInfo& value) {
    const StoredObject record = RecordOf(stored, path);
    record.Read("EquipmentId", value.EquipmentId);
    record.Read("EquipmentSlot", value.EquipmentSlot);
}
void ReadValue(const json& stored, const std::string& path, MatchBotDetail& value) {
    const StoredObject record = RecordOf(stored, path);
    record.Read("BotId", value.BotId);
    record.Read("BotDifficulty", value.BotDifficulty);
    record.Read("BotLevel", value.BotLevel);
    record.Read("MaxStamina", value.MaxStamina);
}
void ReadValue(const json& stored, const std::string& path, MatchSetResult& value) {
    const StoredObject record = RecordOf(stored, path);
    record.Read("PlayerScore", value.PlayerScore);
    record.Read("OpponentScore", value.OpponentScore);
}
void ReadValue(const json& stored, const std::string& path, JumpShotTracker& value) {
    const StoredObject record = RecordOf(stored, path);
    record.Read("playerType", value.playerType);
    record.Read("JumpShotCount", value.JumpShotCount);
    record.Read("JumpSmashCount", value.JumpSmashCount);
    record.Read("SuccessfulJumpSmash", value.SuccessfulJumpSmash);
    record.Read("UnsuccessfulJumpSmash", value.UnsuccessfulJumpSmash);
    record.Read("ReturnedJumpSmashes", value.ReturnedJumpSmashes);
}
void ReadValue(const json& stored, const std::string& path, ConsumableUsages& value) {
    const StoredObject record = RecordOf(stored, path);
    record.Read("Break", value.Break);
    record.Read("ConsumableID", value.ConsumableID);
    record.Read("Rarity", value.Rarity);
    record.Read("UsedAmount", value.UsedAmount);
    record.Read("ValueBeforeUsage", value.ValueBeforeUsage);
    record.Read("ValueAfterUsage", value.ValueAfterUsage);
}

}  // namespace

// Public form of the outcome table; gives an empty text for a value outside it.
const char* BotMatchOutcomeName(BotMatchOutcome outcome) noexcept { return NameOf(OutcomeNames, outcome); }

// The writers of the nested records, found by the JSON library through the
// records' namespace. Members come out in name order, as every object does.
void to_json(json& j, const BotMatchOutcome& value) { j = BotMatchOutcomeName(value); }
// Without such an overload the library writes an enumeration as its number, which ValueNamed would
// refuse on the next load.
void to_json(json& j, const PerformerType& value) { j = NameOf(PerformerNames, value); }
void to_json(json& j, const ConsumableUsages& v) {
    // The library turns a braced list into an object when each element is a pair that starts with
    // a text; otherwise it becomes an array. Keep the name first in each pair.
    j = {{"Break", v.Break},
         {"ConsumableID", v.ConsumableID},
         {"Rarity", v.Rarity},
         {"UsedAmount", v.UsedAmount},
         {"ValueBeforeUsage", v.ValueBeforeUsage},
         {"ValueAfterUsage", v.ValueAfterUsage}};
}
void to_json(json& j, const MatchUsedAbilityInfo& v) {
    j = {{"Performer", v.Performer},
         {"ProductID", v.ProductID},
         {"ReadyAmount", v.ReadyAmount},
         {"TimesPressed", v.TimesPressed},
         {"TimesUsed", v.TimesUsed}};
}
void to_json(json& j, const MatchEquipmentInfo& v) {
    j = {{"EquipmentId", v.EquipmentId}, {"EquipmentSlot", v.EquipmentSlot}};
}
void to_json(json& j, const MatchBotDetail& v) {
    j = {{"BotId", v.BotId},
         {"BotDifficulty", v.BotDifficulty},
         {"BotLevel", v.BotLevel},
         {"MaxStamina", v.MaxStamina}};
}
void to_json(json& j, const MatchSetResult& v) {
    j = {{"PlayerScore", v.PlayerScore}, {"OpponentScore", v.OpponentScore}};
}
void to_json(json& j, const JumpShotTracker& v) {
    j = {{"playerType", v.playerType},
         {"JumpShotCount", v.JumpShotCount},
         {"JumpSmashCount", v.JumpSmashCount},
         {"SuccessfulJumpSmash", v.SuccessfulJumpSmash},
         {"UnsuccessfulJumpSmash", v.UnsuccessfulJumpSmash},
         {"ReturnedJumpSmashes", v.ReturnedJumpSmashes}};
}

namespace {

// The key record stores nothing: pairs are {"Key": {}, "Value": {...}} and the
// key is rebuilt from the value's break and consumable, so that every pair
// stays distinct after a reload. Pairs that are not objects or have no value
// are left out.
json UsagesToJson(const ConsumableLog& usages) {
    // Starts as an explicit array so that an empty log is written as [] and not as null.
    json pairs = json::array();
    for (const auto& [key, value] : usages) pairs.push_back({{"Key", json::object()}, {"Value", value}});
    return pairs;
}
// An absent, null or non-array member leaves the log unchanged. Otherwise the log is emptied first
// and then holds the stored pairs in their stored order.
void UsagesFromJson(const StoredObject& object, const char* name, ConsumableLog& usages) {
    const json* stored = object.Find(name);
    if (stored == nullptr || !stored->is_array()) return;
    usages.clear();
    const std::string path = object.PathOf(name);
    for (std::size_t index = 0; index < stored->size(); ++index) {
        const json& pair = (*stored)[index];
        // The tests are in the order they depend on each other: contains guards the operator[]
        // after it, which requires an existing key on a constant object.
        if (!pair.is_object() || !pair.contains("Value") || pair["Value"].is_null()) continue;
        ConsumableUsages value;
        ReadValue(pair["Value"], path + "[" + std::to_string(index) + "].Value", value);
        // Two stored pairs with the same break and consumable end up as one entry: it keeps the
        // place of the first and takes the value of the later one.
        usages[BreakConsumable{value.Break, value.ConsumableID}] = value;
    }
}

// Counterpart of OutcomeFromJson. The nested lists are converted by the to_json functions above,
// while the two consumable logs need UsagesToJson for their pair layout.
json OutcomeToJson(const OutcomeData& o) {
    return {{"RewardToken", o.RewardToken},
            {"Outcome", o.Outcome},
            {"MatchDurationInSeconds", o.MatchDurationInSeconds},
            {"CharacterID", o.CharacterID},
            {"UsedAbilities", o.UsedAbilities},
            {"EquipmentsInfo", o.EquipmentsInfo},
            {"BotDetails", o.BotDetails},
            {"SetResults", o.SetResults},
            {"StaminaBelowThresholdCount", o.StaminaBelowThresholdCount},
            {"ConsumableUsages", UsagesToJson(o.ConsumableUsages)},
            {"OpponentConsumableUsages", UsagesToJson(o.OpponentConsumableUsages)},
            {"JumpShotTrackers", o.JumpShotTrackers},
            {"PlayerRating", o.PlayerRating},
            {"BotRatingPhysical", o.BotRatingPhysical},
            {"BotRatingVisual", o.BotRatingVisual}};
}

// An entry that is not an object reads as a fresh one (no character: it is
// dropped before any claim). A stored outcome name that is none of the four
// leaves the entry without a recorded outcome, which is what a token holds
// from its grant until its match's outcome is stored: PlayerLeft.
OutcomeData OutcomeFromJson(const json& stored, const std::string& path) {
    const StoredObject j(stored, path);
    OutcomeData o;
    j.Read("RewardToken", o.RewardToken);
    // Read by hand instead of through Read, because an unknown name here has to set a definite
    // value, whereas ReadValue for an enumeration keeps the old one. An absent or null outcome
    // still keeps the default of OutcomeData.
    if (const json* outcome = j.Find("Outcome")) {
        if (std::optional<BotMatchOutcome> read = ValueNamed(OutcomeNames, *outcome)) {
            o.Outcome = *read;
        } else {
            o.Outcome = BotMatchOutcome::PlayerLeft;
            Platform::Log::Error("[SaveData] The stored member " + j.PathOf("Outcome") + " " +
                                 outcome->dump() +
                                 " is not a BotMatchOutcome: the token is held without a recorded outcome.");
        }
    }
    j.Read("MatchDurationInSeconds", o.MatchDurationInSeconds);
    j.Read("CharacterID", o.CharacterID);
    j.Read("UsedAbilities", o.UsedAbilities);
    j.Read("EquipmentsInfo", o.EquipmentsInfo);
    j.Read("BotDetails", o.BotDetails);
    j.Read("SetResults", o.SetResults);
    j.Read("StaminaBelowThresholdCount", o.StaminaBelowThresholdCount);
    UsagesFromJson(j, "ConsumableUsages", o.ConsumableUsages);
    UsagesFromJson(j, "OpponentConsumableUsages", o.OpponentConsumableUsages);
    j.Read("JumpShotTrackers", o.JumpShotTrackers);
    j.Read("PlayerRating", o.PlayerRating);
    j.Read("BotRatingPhysical", o.BotRatingPhysical);
    j.Read("BotRatingVisual", o.BotRatingVisual);
    return o;
}

}  // namespace

// Gives the local time as text with seven decimals and the UTC offset, for example a time part of
// 13:04:05.2500000-03:30.
std::string LocalNowIso() {
    const Platform::IWallClock& clock = Platform::WallClock::Current();
    const auto offset = clock.LocalUtcOffset();
    // Time is counted in units of 100 nanoseconds, ten million to the second, which is what the
    // seven decimals hold. Adding the offset first means that the day and the hours below are
    // already local.
    const auto local = std::chrono::floor<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                           clock.UtcNow().time_since_epoch()) +
                       offset;
    // Rounds down rather than towards zero, so a moment before the epoch falls on its own day and
    // the time since midnight is never negative.
    const std::chrono::sys_days day{std::chrono::floor<std::chrono::days>(local)};
    const std::chrono::year_month_day date(day);
    const auto sinceMidnight = local - day.time_since_epoch();
    const std::chrono::hh_mm_ss time(sinceMidnight);
    // The part below a whole second, in the same units: a quarter of a second is 2500000. The
    // format pads it with zeros to seven digits, so 42 units print as 0000042.
    const auto ticks = (sinceMidnight - std::chrono::floor<std::chrono::seconds>(sinceMidnight)).count();
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(offset).count();
    // Sign and size are printed apart, since dividing a negative offset would put a minus on both
    // parts. An offset of -210 minutes gives '-' and 210, then 210 / 60 = 3 and 210 % 60 = 30,
    // printed as -03:30.
    const long absMinutes = minutes < 0 ? -minutes : minutes;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld%c%02ld:%02ld",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                  static_cast<long long>(ticks), minutes < 0 ? '-' : '+', absMinutes / 60, absMinutes % 60);
    return text;
}

// Starts with the default values; nothing is read from storage here.
SaveData::SaveData() {
    BindRecords();
    ResetRecords();
}

// Gives each listed record a plain pointer back to this object, through which its setters save. A
// new record with saving setters must be added to the list, because SaveHolder does nothing
// without a holder.
void SaveData::BindRecords() {
    for (Record* record : std::initializer_list<Record*>{
             &languageData, &audioSettingsData, &playerProfileDisplayData, &tierData, &selectedPowersData,
             &levelUpData, &saveCompatibilityData, &playerAvatarData, &sessionData, &ratePopupData,
             &interstitialData, &prizeRoadData, &appData, &appsflyerData.tutorialCompletedEventData,
             &appsflyerData.loginEventData, &appsflyerData.sessionDuration4500EventData}) {
        record->holder_ = this;
    }
}

// Puts the listed records back to their defaults in memory and does not save. appData and
// appsflyerData are not among them, so they keep their values through a reset.
void SaveData::ResetRecords() {
    languageData = {};
    audioSettingsData = {};
    playerProfileDisplayData = {};
    tierData = {};
    powersWindowLevelData = {};
    rewardTokenOutcomes.clear();
    selectedPowersData = {};
    // Taken from the old settings before they are replaced, so that the new object goes on using
    // the same request interface. During construction there are no old settings yet and the
    // pointer is null.
    IUserSettingsRequests* requests = userSettingsData ? userSettingsData->Requests() : nullptr;
    // The settings are a new object after this line, so a reference obtained earlier must not be
    // used afterwards. The callback captures this object and is the settings' way to save.
    userSettingsData = std::make_unique<Services::UserSettingsData>(requests, [this] { Save(); });
    levelUpData = {};
    saveCompatibilityData = {};
    // Cleared in place instead of being replaced: the record's profile subscription is bound to
    // its address.
    playerAvatarData.ClearCache();
    sessionData = {};
    triggeredNotificationsJson.reset();
    scheduleDate = MinDateTime;
    ratePopupData = {};
    inGameLocalNotifications.reset();
    interstitialData = {};
    prizeRoadData = {};
}

SaveData::~SaveData() = default;

void SaveData::SetEnvironmentSource(std::function<Orvex::Core::BuildEnvironment()> source) {
    EnvironmentSource() = std::move(source);
}

// Development is the answer until a source has been set. The result decides in LoadIfCompatible
// whether a stored record is loaded, so the source should be set before that call.
Orvex::Core::BuildEnvironment SaveData::CurrentEnvironment() {
    return EnvironmentSource() ? EnvironmentSource()() : Orvex::Core::BuildEnvironment::Development;
}

// Builds the complete record in memory and returns it as compact text. The avatar and metrics
// sections are written as empty objects, and FromJsonText reads neither.
std::string SaveData::ToJsonText() const {
    // null and an empty array are kept apart: null says that the list was never set up, [] that it
    // was and has no entries.
    json notifications = json(nullptr);
    if (inGameLocalNotifications) {
        notifications = json::array();
        for (const auto& n : *inGameLocalNotifications) {
            notifications.push_back(
                {{"Id", n.Id}, {"GroupTag", n.GroupTag}, {"IsAlreadySeen", n.IsAlreadySeen}});
        }
    }
    json outcomes = json::array();
    for (const OutcomeData& outcome : rewardTokenOutcomes) outcomes.push_back(OutcomeToJson(outcome));
    // Held as JSON text in memory and parsed here so that it is nested as real JSON, not as an
    // escaped string. The parse throws on malformed text, which is why SaveNotificationData
    // validates before storing.
    json triggered = triggeredNotificationsJson ? json::parse(*triggeredNotificationsJson) : json(nullptr);
    const json record = {
        {"languageData", {{"selectedLanguage", languageData.selectedLanguage}}},
        {"audioSettingsData",
         {{"effectsEnabled", audioSettingsData.effectsEnabled},
          {"musicEnabled", audioSettingsData.musicEnabled}}},
        {"playerProfileDisplayData",
         {{"lastDisplayedLevel", playerProfileDisplayData.lastDisplayedLevel},
          {"lastDisplayedXP", playerProfileDisplayData.lastDisplayedXP}}},
        {"tierData", {{"lastLevelUnlockSeenOnTierSelector", tierData.lastLevelUnlockSeenOnTierSelector}}},
        {"powersWindowLevelData",
         {{"lastLevelUnlockSeenOnPowersWindow", powersWindowLevelData.lastLevelUnlockSeenOnPowersWindow}}},
        {"rewardTokenClaimAttemptData", {{"rewardTokenOutcomes", outcomes}}},
        {"selectedPowersData",
         {{"selectedPowers", selectedPowersData.selectedPowers},
          {"needToSendToServer", selectedPowersData.needToSendToServer}}},
        {"userSettingsData",
         {{"UserSettings", userSettingsData->UserSettings},
          {"needToSendToServer", userSettingsData->needToSendToServer}}},
        {"levelUpData", {{"isPendingLevelUpAnimation", levelUpData.isPendingLevelUpAnimation}}},
        {"saveCompatibilityData",
         {{"lastUsedBuildEnvironment",
           Orvex::Core::BuildEnvironmentName(saveCompatibilityData.lastUsedBuildEnvironment)},
          {"existingUser", saveCompatibilityData.existingUser}}},
        {"playerAvatarData", json::object()},
        {"sessionData",
         {{"forceLoginScreen", sessionData.forceLoginScreen},
          {"hasSeenSoftUpgrade", sessionData.hasSeenSoftUpgrade},
          {"totalSessionInSeconds", sessionData.totalSessionInSeconds}}},
        {"metricsData", json::object()},
        {"notificationData", {{"triggeredNotifications", triggered}, {"scheduleDate", scheduleDate}}},
        {"ratePopupData",
         {{"currentVersion", ratePopupData.currentVersion},
          {"numberOfTriesInVersion", ratePopupData.numberOfTriesInVersion},
          {"requiredMatchesToTrigger", ratePopupData.requiredMatchesToTrigger}}},
        {"inGameNotificationsAlreadyShowedData", {{"inGameLocalNotifications", notifications}}},
        {"interstitialData",
         {{"dateTime", interstitialData.dateTime},
          {"amountShowedToday", interstitialData.amountShowedToday}}},
        {"prizeRoadData",
         {{"lastTimeShown", prizeRoadData.lastTimeShown},
          {"alreadyShownToday", prizeRoadData.alreadyShownToday}}},
        {"appData",
         {{"previousAppVersion", Nullable(appData.previousAppVersion)},
          {"lastAppVersion", Nullable(appData.lastAppVersion)}}},
        {"appsflyerData",
         {{"tutorialCompletedEventData", {{"isSent", appsflyerData.tutorialCompletedEventData.isSent}}},
          {"loginEventData", {{"isSent", appsflyerData.loginEventData.isSent}}},
          {"sessionDuration4500EventData", {{"isSent", appsflyerData.sessionDuration4500EventData.isSent}}}}},
    };
    // The library throws here if a text is not valid UTF-8.
    return record.dump();
}

// Lays the stored text over the values already in memory: what the text lacks stays as it is. To
// get defaults for missing members, call it on a freshly built or reset object. Malformed JSON
// throws before anything has changed.
void SaveData::FromJsonText(const std::string& text) {
    const json record = json::parse(text);
    // StoredObject alone would take a top-level array or number for an empty object, and the load
    // would seem to succeed without reading anything.
    if (!record.is_object())
        throw json::type_error::create(302, "the stored record is not an object", nullptr);
    const StoredObject root(record, "");
    const auto member = [&](const char* name) { return root.Child(name); };
    member("languageData").Read("selectedLanguage", languageData.selectedLanguage);
    const StoredObject audio = member("audioSettingsData");
    audio.Read("effectsEnabled", audioSettingsData.effectsEnabled);
    audio.Read("musicEnabled", audioSettingsData.musicEnabled);
    const StoredObject display = member("playerProfileDisplayData");
    display.Read("lastDisplayedLevel", playerProfileDisplayData.lastDisplayedLevel);
    display.Read("lastDisplayedXP", playerProfileDisplayData.lastDisplayedXP);
    member("tierData").Read("lastLevelUnlockSeenOnTierSelector", tierData.lastLevelUnlockSeenOnTierSelector);
    member("powersWindowLevelData")
        .Read("lastLevelUnlockSeenOnPowersWindow", powersWindowLevelData.lastLevelUnlockSeenOnPowersWindow);
    const StoredObject tokens = member("rewardTokenClaimAttemptData");
    // An array, even an empty one, replaces the tokens in memory; an absent, null or otherwise
    // typed member leaves them.
    if (const json* outcomes = tokens.Find("rewardTokenOutcomes");
        outcomes != nullptr && outcomes->is_array()) {
        rewardTokenOutcomes.clear();
        const std::string path = tokens.PathOf("rewardTokenOutcomes");
        for (std::size_t index = 0; index < outcomes->size(); ++index)
            rewardTokenOutcomes.push_back(
                OutcomeFromJson((*outcomes)[index], path + "[" + std::to_string(index) + "]"));
    }
    const StoredObject powers = member("selectedPowersData");
    powers.Read("selectedPowers", selectedPowersData.selectedPowers);
    powers.Read("needToSendToServer", selectedPowersData.needToSendToServer);
    const StoredObject settings = member("userSettingsData");
    settings.Read("UserSettings", userSettingsData->UserSettings);
    settings.Read("needToSendToServer", userSettingsData->needToSendToServer);
    member("levelUpData").Read("isPendingLevelUpAnimation", levelUpData.isPendingLevelUpAnimation);
    const StoredObject compatibility = member("saveCompatibilityData");
    std::string environment;
    compatibility.Read("lastUsedBuildEnvironment", environment);
    // The environment is stored by name. A name that cannot be parsed keeps the value in memory
    // and does not fail the load.
    if (auto parsed = Orvex::Core::ParseBuildEnvironment(environment)) {
        saveCompatibilityData.lastUsedBuildEnvironment = *parsed;
    }
    compatibility.Read("existingUser", saveCompatibilityData.existingUser);
    const StoredObject session = member("sessionData");
    session.Read("forceLoginScreen", sessionData.forceLoginScreen);
    session.Read("hasSeenSoftUpgrade", sessionData.hasSeenSoftUpgrade);
    session.Read("totalSessionInSeconds", sessionData.totalSessionInSeconds);
    const StoredObject notification = member("notificationData");
    // Raw is needed to tell null, which clears the value, from an absent member, which keeps it.
    if (const json* triggered = notification.Raw("triggeredNotifications")) {
        if (triggered->is_null())
            triggeredNotificationsJson.reset();
        else
            triggeredNotificationsJson = triggered->dump();
    }
    notification.Read("scheduleDate", scheduleDate);
    const StoredObject rate = member("ratePopupData");
    rate.Read("currentVersion", ratePopupData.currentVersion);
    rate.Read("numberOfTriesInVersion", ratePopupData.numberOfTriesInVersion);
    rate.Read("requiredMatchesToTrigger", ratePopupData.requiredMatchesToTrigger);
    const StoredObject shown = member("inGameNotificationsAlreadyShowedData");
    if (const json* list = shown.Raw("inGameLocalNotifications")) {
        // Anything but an array, null included, returns the list to its "never set up" state.
        if (!list->is_array()) {
            inGameLocalNotifications.reset();
        } else {
            inGameLocalNotifications.emplace();
            const std::string path = shown.PathOf("inGameLocalNotifications");
            for (std::size_t index = 0; index < list->size(); ++index) {
                // An entry that is not an object yields one with default fields, so this list
                // keeps one entry per stored element. That differs from the record lists read by
                // ReadValue, which leave null entries out.
                const StoredObject n((*list)[index], path + "[" + std::to_string(index) + "]");
                CustomInGameNotification entry;
                n.Read("Id", entry.Id);
                n.Read("GroupTag", entry.GroupTag);
                n.Read("IsAlreadySeen", entry.IsAlreadySeen);
                inGameLocalNotifications->push_back(std::move(entry));
            }
        }
    }
    const StoredObject interstitial = member("interstitialData");
    interstitial.Read("dateTime", interstitialData.dateTime);
    interstitial.Read("amountShowedToday", interstitialData.amountShowedToday);
    const StoredObject prizeRoad = member("prizeRoadData");
    prizeRoad.Read("lastTimeShown", prizeRoadData.lastTimeShown);
    prizeRoad.Read("alreadyShownToday", prizeRoadData.alreadyShownToday);
    const StoredObject app = member("appData");
    // Versions may be none, written as null by ToJsonText, so they need the nullable reader to
    // come back the same.
    app.ReadNullable("previousAppVersion", appData.previousAppVersion);
    app.ReadNullable("lastAppVersion", appData.lastAppVersion);
    const StoredObject appsflyer = member("appsflyerData");
    appsflyer.Child("tutorialCompletedEventData")
        .Read("isSent", appsflyerData.tutorialCompletedEventData.isSent);
    appsflyer.Child("loginEventData").Read("isSent", appsflyerData.loginEventData.isSent);
    appsflyer.Child("sessionDuration4500EventData")
        .Read("isSent", appsflyerData.sessionDuration4500EventData.isSent);
}

// Looks at the stored record through a separate object first, so that this one is not filled
// before the environment check has passed. There are three ways out: load it, start afresh after
// damage, or reset. Each one ends by flagging the user as existing.
Platform::Task<void> SaveData::LoadIfCompatible() {
    std::unique_ptr<SaveData> stored = Peek();
    if (stored != nullptr && stored->saveCompatibilityData.IsCompatible(CurrentEnvironment())) {
        Platform::Log::Info("Save compatible: loading the save data");
        Load();
        FlagExistingUser();
        co_return;
    }
    // A null result alone does not mean damage: the second test separates a record that cannot be
    // read from one that does not exist, and the latter takes the general reset below.
    if (stored == nullptr && SaveAndLoadUtility::StoredRecordDamaged()) {
        // Only this device held the record: it starts afresh, and the
        // account (the server's) stays with the player.
        Platform::Log::Warning(DamagedSaveMessage);
        Platform::Task<void> restart = Reset(false);
        co_await restart;
        // Runs after the awaited reset, so that the new record carries the current environment and
        // passes the compatibility check at the next start. This setter and FlagExistingUser each
        // trigger a save.
        SetLastUsedBuildEnvironmentToCurrent();
        FlagExistingUser();
        co_return;
    }
    Platform::Log::Info("Incompatible Save: resetting the save data");
    Platform::Task<void> reset = Reset();
    co_await reset;
    SetLastUsedBuildEnvironmentToCurrent();
    FlagExistingUser();
}

namespace {

// The switches of the sound-event player; nothing once it is gone at quit.
void ApplySoundSwitch(bool effects, bool on) {
    Orvex::Audio::AudioManager* manager = Orvex::Audio::AudioManager::Instance();
    if (manager == nullptr) return;
    if (effects)
        manager->SetSoundFXEnabled(on);
    else
        manager->SetMusicEnabled(on);
}

}  // namespace

// Brings the running game in line with the loaded values: first the language, then the sound
// switches, and last the hook, which therefore sees a record that has already been applied.
void SaveData::PostLoad() {
    // A failure in the language lookup is logged and goes no further, so the sound switches and
    // the hook still run.
    try {
        std::optional<std::string> language = languageData.selectedLanguage;
        // With no saved choice the system language is mapped to a supported one. The result is
        // applied but not written to selectedLanguage, so the system language is asked again at
        // the next load. If the mapping gives none, the language is left unchanged.
        if (language->empty()) {
            language = CorvaLocalization::GetLocalizedLanguage(
                Orvex::Localization::LocalizationUtils::GetSystemLanguageComponents().LanguageCode, nullptr);
        }
        // Not awaited: the texts follow once the language is built.
        if (language) (void)Orvex::Localization::LocalizationService::ChangeLanguageAsync(*language);
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("[SaveData] The saved language could not be applied: ") +
                             error.what());
    }
    ApplySoundSwitch(true, audioSettingsData.effectsEnabled);
    ApplySoundSwitch(false, audioSettingsData.musicEnabled);
    if (postLoadHook_) postLoadHook_(*this);
}

void SaveData::ClearCachedInfo() { ResetRecords(); }

void SaveData::SetLanguage(const std::string& code) { languageData.SetLanguage(code); }

void SaveData::SetAppVersion(const std::string& version) { appData.SetAppVersion(version); }

// Registers a reward token under its Base64 text and ignores one that is already listed. The raw
// bytes need not be valid UTF-8, which the JSON writer requires of a text. This changes the list
// in memory; the token reaches storage with the next save.
void SaveData::HandleBotMatchTokenReceived(const std::string& tokenBytes) {
    const std::string token = ToBase64(tokenBytes);
    if (AlreadyContainsToken(token)) return;
    OutcomeData outcome;
    outcome.RewardToken = token;
    // Until the match's outcome is recorded, the token counts as a match the player left, so a
    // session that ends early already has its outcome in place.
    outcome.Outcome = BotMatchOutcome::PlayerLeft;
    outcome.PlayerRating = outcome.BotRatingPhysical = outcome.BotRatingVisual = 0;
    // Appending matters: SaveMatchAnalyticsToLastToken and GetNextStoredToken both work on the
    // back of the list.
    rewardTokenOutcomes.push_back(std::move(outcome));
}

bool SaveData::AlreadyContainsToken(const std::string& base64Token) const {
    return std::ranges::any_of(rewardTokenOutcomes,
                               [&](const OutcomeData& o) { return o.RewardToken == base64Token; });
}

// Fills the newest token with the finished match's data. A new token must not arrive between a
// match and this call, or the data would go to that token. With an empty list nothing happens and
// nothing is saved.
void SaveData::SaveMatchAnalyticsToLastToken(const OutcomeData& outcome) {
    if (rewardTokenOutcomes.empty()) return;
    OutcomeData& last = rewardTokenOutcomes.back();
    // Assigning the outcome overwrites the whole entry, including its token, so the token is set
    // aside first and put back afterwards.
    std::string token = std::move(last.RewardToken);
    last = outcome;
    last.RewardToken = std::move(token);
    Save();
}

// Drops invalid entries, then returns a copy of the newest remaining one. The entry stays in the
// list, so repeated calls give the same token until DeleteToken removes it. With tokens A, B and
// C, where C is invalid, C is erased and B is returned.
std::optional<OutcomeData> SaveData::GetNextStoredToken() {
    const auto removed =
        std::erase_if(rewardTokenOutcomes, [](const OutcomeData& o) { return !IsTokenValid(o); });
    // Saves only when something was dropped, so asking for a token normally writes nothing.
    if (removed > 0) Save();
    if (rewardTokenOutcomes.empty()) return std::nullopt;
    return rewardTokenOutcomes.back();
}

// Takes the same Base64 text that the entry carries, not the raw bytes. An unknown token removes
// nothing, but the record is saved all the same.
void SaveData::DeleteToken(const std::string& base64Token) {
    std::erase_if(rewardTokenOutcomes, [&](const OutcomeData& o) { return o.RewardToken == base64Token; });
    Save();
}

void SaveData::SetLastUsedBuildEnvironmentToCurrent() {
    saveCompatibilityData.SetLastUsedBuildEnvironmentToCurrent();
}

void SaveData::FlagExistingUser() { saveCompatibilityData.FlagExistingUser(); }

// ---- the records' operations ----

void SaveData::Record::SaveHolder() const {
    if (holder_ != nullptr) holder_->Save();
}

void SaveData::LanguageRecord::SetLanguage(const std::string& code) {
    selectedLanguage = code;
    SaveHolder();
}

// The switch takes effect at once, and the value is kept even when no audio manager exists;
// PostLoad applies it again after a load.
void SaveData::AudioSettingsRecord::SetEffectsEnabled(bool on) {
    effectsEnabled = on;
    ApplySoundSwitch(true, on);
    SaveHolder();
}

void SaveData::AudioSettingsRecord::SetMusicEnabled(bool on) {
    musicEnabled = on;
    ApplySoundSwitch(false, on);
    SaveHolder();
}

void SaveData::PlayerProfileDisplayRecord::SetLastDisplayedLevel(std::uint32_t value) {
    lastDisplayedLevel = value;
    SaveHolder();
}

void SaveData::PlayerProfileDisplayRecord::SetLastDisplayedXP(std::uint32_t value) {
    lastDisplayedXP = value;
    SaveHolder();
}

void SaveData::PlayerTierRecord::UpdateLastLevelUnlockSeenOnTierSelector(std::uint32_t level) {
    lastLevelUnlockSeenOnTierSelector = level;
    SaveHolder();
}

// Settles which side's power slots count. While a local choice is waiting to be sent, it is added
// to the outgoing list and the slots in the settings are ignored. Otherwise the slots in the
// settings replace the local ones.
void SaveData::SelectedPowersRecord::UpdatePowerSlots(const UserProfileData::SettingsNs& settings,
                                                      UserProfileData::KVList& list) {
    if (needToSendToServer) {
        SaveHolder();
        needToSendToServer = false;
        UserProfileData::AppendPowerSlots(selectedPowers, list);
        return;
    }
    // Settings without slot data leave the local selection alone, whereas an empty map clears it.
    if (!settings.SlotIndexToProductId) return;
    selectedPowers.clear();
    // The map is ordered by slot index.
    for (const auto& [slot, productId] : *settings.SlotIndexToProductId) selectedPowers.push_back(productId);
}

void SaveData::LevelUpRecord::SetPendingLevelUpAnimation(bool on) {
    isPendingLevelUpAnimation = on;
    SaveHolder();
}

void SaveData::SaveCompatibilityRecord::SetLastUsedBuildEnvironmentToCurrent() {
    lastUsedBuildEnvironment = CurrentEnvironment();
    SaveHolder();
}

void SaveData::SaveCompatibilityRecord::FlagExistingUser() {
    existingUser = true;
    SaveHolder();
}

namespace {

// Turns a tab into an index and throws for a value outside 0 to TabCount - 1. Several methods call
// it just for that check.
std::size_t TabIndex(Corvalis::Characters::TabID tab) {
    const auto index = static_cast<std::int32_t>(tab);
    if (index < 0 || index >= static_cast<std::int32_t>(SaveData::PlayerAvatarRecord::TabCount))
        throw Platform::ArgumentOutOfRangeException("TabID not recognized");
    return static_cast<std::size_t>(index);
}

// Accepts a text made entirely of digits that fits 32 bits. "12" gives 12, while "", "-1", "+1", "
// 12", "12a" and "4294967296" give none.
std::optional<std::uint32_t> ParseUnsigned(const std::string& text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use and still reports success, so
    // comparing ptr with the end is what rejects "12a".
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// The handler keeps this record's address, so the record must not move while the subscription is
// active.
SaveData::PlayerAvatarRecord::PlayerAvatarRecord() {
    using Orvex::Corvalis::Events::Network::OnUserProfileUpdateEvent;
    profileUpdates_ = Orvex::Core::GlobalEventDispatcher::Subscribe<OnUserProfileUpdateEvent>(
        [this](const OnUserProfileUpdateEvent& event) {
            // An event may come without a profile, or a profile without settings; both leave the
            // cache as it is.
            if (event.UserProfile && event.UserProfile->Settings) ReadSettings(*event.UserProfile->Settings);
        });
}

SaveData::PlayerAvatarRecord::~PlayerAvatarRecord() = default;

std::string SaveData::PlayerAvatarRecord::TabIDToUserSettingsKey(Corvalis::Characters::TabID tab) {
    (void)TabIndex(tab);
    return Services::UserSettingsData::LastUnlockedTierLevelKey(tab);
}

std::uint32_t SaveData::PlayerAvatarRecord::CachedLevel(Corvalis::Characters::TabID tab) const {
    return cachedLastUnlockedItemTierLevel.at(TabIndex(tab));
}

// The cached level can only rise here: with 4 cached, a call with 3 keeps 4. This neither saves
// nor changes the user setting; SaveUnlockedItemTierLevel does that.
void SaveData::PlayerAvatarRecord::CacheUnlockedItemTierLevel(Corvalis::Characters::TabID tab,
                                                              std::uint32_t level) {
    std::uint32_t& cached = cachedLastUnlockedItemTierLevel.at(TabIndex(tab));
    cached = std::max(cached, level);
}

std::uint32_t SaveData::PlayerAvatarRecord::LastUnlockedItemTierLevel(Corvalis::Characters::TabID tab) const {
    (void)TabIndex(tab);
    // Reads the stored user setting, not the cache, and gives 0 for a record without a holder.
    return Holder() != nullptr ? Holder()->userSettingsData->LastUnlockedItemTierLevel(tab) : 0u;
}

// Copies the cached level into the user settings when the two differ. The equality test avoids
// setting a value that is already there.
void SaveData::PlayerAvatarRecord::SaveUnlockedItemTierLevel(Corvalis::Characters::TabID tab) {
    const std::uint32_t cached = CachedLevel(tab);
    if (Holder() == nullptr || LastUnlockedItemTierLevel(tab) == cached) return;
    Holder()->userSettingsData->SetUserSetting(TabIDToUserSettingsKey(tab), std::to_string(cached), true);
}

// Takes the tab levels over from a profile's settings. Unlike CacheUnlockedItemTierLevel, it also
// accepts a level lower than the cached one. Missing, empty or unreadable settings keep the cached
// level of that tab.
void SaveData::PlayerAvatarRecord::ReadSettings(const UserProfileData::SettingsNs& settings) {
    for (std::size_t index = 0; index < TabCount; ++index) {
        const std::string key = TabIDToUserSettingsKey(static_cast<Corvalis::Characters::TabID>(index));
        auto found = settings.UserSettingsNs.find(key);
        if (found == settings.UserSettingsNs.end() || found->second.empty()) continue;
        if (std::optional<std::uint32_t> level = ParseUnsigned(found->second)) {
            cachedLastUnlockedItemTierLevel[index] = *level;
        } else {
            Platform::Log::Warning("[SaveData] Skipped the setting " + key + ": \"" + found->second +
                                   "\" is not an unsigned integer.");
        }
    }
}

// Sets the length as well as the values: the cache must hold TabCount elements, because
// ReadSettings indexes it without a check. Each tab starts at level 1.
void SaveData::PlayerAvatarRecord::ClearCache() { cachedLastUnlockedItemTierLevel.assign(TabCount, 1); }

void SaveData::SessionRecord::SetForceLoginScreen(bool on) {
    forceLoginScreen = on;
    SaveHolder();
}

void SaveData::SessionRecord::SetHasSeenSoftUpgrade(bool on) {
    hasSeenSoftUpgrade = on;
    SaveHolder();
}

void SaveData::SessionRecord::AddSecondsToSession(std::int32_t seconds) {
    // Added in 64 bits, where two 32-bit numbers cannot overflow, then limited to the 32-bit
    // range. For example, 2147483600 + 100 is stored as 2147483647. A negative argument lowers the
    // total.
    const std::int64_t total = std::int64_t{totalSessionInSeconds} + seconds;
    totalSessionInSeconds = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    SaveHolder();
}

void SaveData::RatePopupRecord::SetRequiredMatchesToTrigger(std::int32_t count) {
    requiredMatchesToTrigger = count;
    SaveHolder();
}

// Version and count are set together, so the stored count always belongs to the stored version.
void SaveData::RatePopupRecord::SetNumberOfTriesInVersion(const std::string& version, std::int32_t count) {
    currentVersion = version;
    numberOfTriesInVersion = count;
    SaveHolder();
}

void SaveData::InterstitialRecord::IncreaseInterstitialsCount() {
    // Stops at the largest value, because incrementing beyond it would be a signed overflow.
    if (amountShowedToday < std::numeric_limits<std::int32_t>::max()) ++amountShowedToday;
    SaveHolder();
}

void SaveData::InterstitialRecord::ResetNumberOfInterstitialShowedToday() {
    // The time of the reset is stored with the zeroed count, so a reader can tell which day the
    // count belongs to.
    dateTime = LocalNowIso();
    amountShowedToday = 0;
    SaveHolder();
}

void SaveData::PrizeRoadRecord::SetShown() {
    alreadyShownToday = true;
    SaveHolder();
}

void SaveData::PrizeRoadRecord::ResetShownToday() {
    lastTimeShown = LocalNowIso();
    alreadyShownToday = false;
    SaveHolder();
}

void SaveData::AppRecord::SetAppVersion(const std::string& version) {
    const auto empty = [](const std::optional<std::string>& v) { return !v || v->empty(); };
    if (empty(previousAppVersion)) previousAppVersion = version;
    // Moves the last version to previous only on a real change. Without the comparison with the
    // new version, a second start of the same version would make previous equal to last.
    if (!empty(lastAppVersion) && lastAppVersion != previousAppVersion && *lastAppVersion != version) {
        previousAppVersion = lastAppVersion;
    }
    // Must come after the test above, which needs the version of the earlier start.
    lastAppVersion = version;
    SaveHolder();
}

void SaveData::AppsflyerEventData::MarkAsSent() {
    isSent = true;
    SaveHolder();
}

const std::optional<std::string>& SaveData::NotificationRecord::TriggeredNotifications() const noexcept {
    return holder_->triggeredNotificationsJson;
}

const std::string& SaveData::NotificationRecord::ScheduleDate() const noexcept {
    return holder_->scheduleDate;
}

// Replaces both notification values and saves. The text is checked before either is assigned, so a
// throw leaves the record unchanged; none is allowed and is stored as null.
void SaveData::NotificationRecord::SaveNotificationData(std::optional<std::string> triggeredNotifications,
                                                        std::string scheduleDate) {
    if (triggeredNotifications) {
        // Parsed with exceptions off, so malformed text comes back as a discarded value and is
        // reported by the same exception as JSON that is not an array.
        const json list = json::parse(*triggeredNotifications, nullptr, false);
        if (list.is_discarded() || !list.is_array())
            throw Platform::ArgumentException("The triggered notifications are not a JSON array.");
        // Stored in the library's own compact form, the same form FromJsonText produces, so a save
        // and a reload give an identical text.
        triggeredNotifications = list.dump();
    }
    holder_->triggeredNotificationsJson = std::move(triggeredNotifications);
    holder_->scheduleDate = std::move(scheduleDate);
    holder_->Save();
}

const std::optional<std::vector<SaveData::CustomInGameNotification>>&
SaveData::InGameNotificationsAlreadyShownRecord::InGameLocalNotifications() const noexcept {
    return holder_->inGameLocalNotifications;
}

// True before the list was set up. An empty list is not null, so this is different from asking
// whether there are entries.
bool SaveData::InGameNotificationsAlreadyShownRecord::IsNull() const noexcept {
    return !holder_->inGameLocalNotifications.has_value();
}

// Sets up an empty list in memory, discarding any entries already there; it does not save.
void SaveData::InGameNotificationsAlreadyShownRecord::Initialize() {
    holder_->inGameLocalNotifications.emplace();
}

void SaveData::InGameNotificationsAlreadyShownRecord::Save(
    const std::vector<CustomInGameNotification>& list) {
    holder_->inGameLocalNotifications = list;
    holder_->Save();
}

// The step counts as complete when its setting is a whole integer other than zero: "1" and "-1"
// do, while "0", an empty value, "true" and "1x" do not.
bool TutorialData::IsFTUEComplete(const std::string& key) {
    const std::string value = SaveData::UserSettingsData().GetUserSetting(key);
    std::int32_t number = 0;
    const char* end = value.data() + value.size();
    auto [ptr, error] = std::from_chars(value.data(), end, number);
    return !value.empty() && error == std::errc() && ptr == end && number != 0;
}

// Writes "1", a value IsFTUEComplete accepts, and then asks for the settings to be stored on the
// server. The order matters, since the value has to be set before the settings are sent.
void TutorialData::Complete(const std::string& key) {
    Services::UserSettingsData& settings = SaveData::UserSettingsData();
    settings.SetUserSetting(key, "1", true);
    settings.StoreSettingsOnServer();
}

}  // namespace Corvalis::Services
