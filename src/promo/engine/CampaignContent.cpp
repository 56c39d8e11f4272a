/*
 * Turns campaign JSON into typed offer, trigger, package and display records, and refuses a record
 * as a whole if one of its members is bad. A reader wraps the JSON object in a Fields, reads
 * members by name into a default-built record and checks Ok() before handing the record out.
 * Refusals travel upwards: a bad list element, trigger or dictionary also refuses the record that
 * holds it. Document text passes through ParseDocument first, and nested triggers come back into
 * ReadTriggerConfig with a depth that limits the recursion.
 */
#include "promo/engine/CampaignContent.h"

#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "platform/log/Log.h"
#include "promo/engine/storage/PromoXml.h"
#include "promo/engine/triggers/TriggerOnDate.h"
#include "promo/engine/triggers/TriggerOnDeltaTime.h"
#include "promo/engine/triggers/TriggerOnEvent.h"
#include "promo/engine/triggers/TriggerOnNestedTriggers.h"
#include "promo/engine/triggers/TriggerOnRecurringDate.h"

namespace Orvex::PromoSystem {

namespace {

using Core::Json::Kind;
using Core::Json::Map;
using Core::Json::Value;

// Reads the members of one JSON object. An absent or null member keeps the
// field's default; a member of the wrong kind logs an error and marks the
// record refused.
class Fields {
public:
    // Keeps a pointer into json, which has to outlive this object; the record name is copied, so a
    // temporary will do. For a value that is not an object the map pointer stays null and later
    // reads find nothing.
    Fields(const Value& json, std::string_view record) : record_(record) {
        if (json.Is<Map>()) {
            map_ = &json.Get<Map>();
        } else {
            Fail("is not an object");
        }
    }

    [[nodiscard]] bool Ok() const noexcept { return ok_; }
    // Folds absent, null and not-an-object into nullptr, which is what lets the readers below
    // leave their defaults alone.
    [[nodiscard]] const Value* Member(std::string_view key) const {
        if (map_ == nullptr) return nullptr;
        const Value* value = map_->Find(key);
        return value == nullptr || value->IsNull() ? nullptr : value;
    }
    // Logs the first failure of a record and then just keeps ok_ false, so one broken record does
    // not flood the log. Nothing sets ok_ back to true.
    void Fail(std::string_view what) {
        if (ok_) Platform::Log::Error("CampaignContent: " + std::string(record_) + " " + std::string(what));
        ok_ = false;
    }
    void Wrong(std::string_view key) { Fail("has a member \"" + std::string(key) + "\" of the wrong kind"); }

    void Bool(std::string_view key, bool& out) {
        if (const Value* v = Member(key)) {
            if (v->Is<bool>()) {
                out = v->Get<bool>();
            } else {
                Wrong(key);
            }
        }
    }
    // A whole number can be held as one of three integer kinds, so each is tried. An unsigned
    // value passes up to 9223372036854775807; a larger one has no signed 64-bit equivalent and is
    // refused, as is a value of another kind, such as text.
    void Int64(std::string_view key, std::int64_t& out) {
        const Value* v = Member(key);
        if (v == nullptr) return;
        if (v->Is<std::int32_t>()) {
            out = v->Get<std::int32_t>();
        } else if (v->Is<std::int64_t>()) {
            out = v->Get<std::int64_t>();
        } else if (v->Is<std::uint64_t>() &&
                   v->Get<std::uint64_t>() <=
                       static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            out = static_cast<std::int64_t>(v->Get<std::uint64_t>());
        } else {
            Wrong(key);
        }
    }
    // Reads through Int64 and then narrows. Since wide starts at the current value, an absent or
    // refused member leaves out as it was. 3000000000 fits in 64 bits but not in 32, so it is
    // refused instead of wrapping.
    void Int32(std::string_view key, std::int32_t& out) {
        std::int64_t wide = out;
        Int64(key, wide);
        if (wide < std::numeric_limits<std::int32_t>::min() ||
            wide > std::numeric_limits<std::int32_t>::max()) {
            Wrong(key);
            return;
        }
        out = static_cast<std::int32_t>(wide);
    }
    // Stores only codes found in allowed: with {0, 10, 20} a 10 is taken and an 11 refuses the
    // record. When the member is absent the default is checked as well, so the default has to be
    // in the list, or a record without the member would be refused.
    template <class Enum>
    void Enumeration(std::string_view key, Enum& out, std::initializer_list<std::int32_t> allowed) {
        std::int32_t raw = static_cast<std::int32_t>(out);
        Int32(key, raw);
        for (std::int32_t value : allowed) {
            if (value == raw) {
                out = static_cast<Enum>(raw);
                return;
            }
        }
        Wrong(key);
    }
    void String(std::string_view key, std::string& out) {
        if (const Value* v = Member(key)) {
            if (v->Is<std::string>()) {
                out = v->Get<std::string>();
            } else {
                Wrong(key);
            }
        }
    }
    void OptionalString(std::string_view key, std::optional<std::string>& out) {
        if (const Value* v = Member(key)) {
            if (v->Is<std::string>()) {
                out = v->Get<std::string>();
            } else {
                Wrong(key);
            }
        }
    }
    // The elements of a list member, each read by `read`; a refused element
    // refuses the record.
    template <class T, class Read>
    void List(std::string_view key, std::vector<T>& out, Read read) {
        const Value* v = Member(key);
        if (v == nullptr) return;
        if (!v->Is<Value::List>()) {
            Wrong(key);
            return;
        }
        const auto& list = v->Get<Value::List>();
        // Checked before the reserve, so an overlong list is turned away before memory is set
        // aside for its elements.
        if (list.size() > CampaignContent::MaxListLength) {
            Fail("has too many elements in \"" + std::string(key) + "\"");
            return;
        }
        // Built aside and moved into out at the end, so a refused element leaves out unchanged.
        std::vector<T> result;
        result.reserve(list.size());
        for (const Value& element : list) {
            auto item = read(element);
            if (!item) {
                Wrong(key);
                return;
            }
            result.push_back(std::move(*item));
        }
        out = std::move(result);
    }
    void StringList(std::string_view key, std::vector<std::string>& out) {
        List(key, out, [](const Value& element) -> std::optional<std::string> {
            if (!element.Is<std::string>()) return std::nullopt;
            return element.Get<std::string>();
        });
    }
    void Int64List(std::string_view key, std::vector<std::int64_t>& out) {
        List(key, out, [](const Value& element) -> std::optional<std::int64_t> {
            if (element.Is<std::int32_t>()) return element.Get<std::int32_t>();
            if (element.Is<std::int64_t>()) return element.Get<std::int64_t>();
            return std::nullopt;
        });
    }
    // Bytes as a list of numbers 0 to 255, at most `cap` of them.
    void ByteList(std::string_view key, std::vector<std::uint8_t>& out, std::size_t cap) {
        const Value* v = Member(key);
        if (v == nullptr) return;
        const auto* list = v->TryGet<Value::List>();
        // The cap is tested before the reserve; a list of exactly cap elements still passes.
        if (list == nullptr || list->size() > cap) {
            Wrong(key);
            return;
        }
        std::vector<std::uint8_t> bytes;
        bytes.reserve(list->size());
        for (const Value& element : *list) {
            const auto* number = element.TryGet<std::int32_t>();
            // The range test has to come before the cast to a byte, which would turn 256 into 0
            // and -1 into 255.
            if (number == nullptr || *number < 0 || *number > 255) {
                Wrong(key);
                return;
            }
            bytes.push_back(static_cast<std::uint8_t>(*number));
        }
        out = std::move(bytes);
    }
    void EventInfo(std::string_view key, MultiTriggerEventInfo& out) {
        const Value* v = Member(key);
        if (v == nullptr) return;
        // The inner record gets a dotted name such as "trigger configuration.ResetEventInfo", so
        // the log leads to the member at fault.
        Fields inner(*v, std::string(record_) + "." + std::string(key));
        inner.StringList("EventsNames", out.EventsNames);
        inner.Bool("ActivateOnFirstEvent", out.ActivateOnFirstEvent);
        // The inner Fields has already logged its failure, so the flag is cleared directly instead
        // of through Fail, which would log again.
        if (!inner.Ok()) ok_ = false;
    }
    void Dictionary(std::string_view key, DataAccessDictionary& out) {
        const Value* v = Member(key);
        if (v == nullptr) return;
        auto dictionary = CampaignContent::ReadDataAccessDictionary(*v);
        if (!dictionary) {
            Wrong(key);
            return;
        }
        out = std::move(*dictionary);
    }
    void Trigger(std::string_view key, std::shared_ptr<TriggerConfig>& out, int depth) {
        const Value* v = Member(key);
        if (v == nullptr) return;
        // out takes the result even when it is null; Wrong then refuses the holder, so an offer is
        // not handed out with a trigger it asked for missing.
        out = CampaignContent::ReadTriggerConfig(*v, depth);
        if (!out) Wrong(key);
    }

private:
    const Map* map_ = nullptr;
    std::string record_;
    bool ok_ = true;
};

// Last step of the trigger readers. A failed read left a default in the config, and returning null
// keeps such a half-read trigger from passing as a valid one.
template <class T>
std::shared_ptr<T> Finish(Fields& fields, std::shared_ptr<T> config) {
    if (!fields.Ok()) return nullptr;
    return config;
}

// Reads the members shared by the trigger kinds through the same Fields as the kind's own members,
// so a failure in either part refuses the trigger.
void ReadTriggerBase(Fields& fields, TriggerConfig& config) {
    fields.String("name", config.name);
    fields.Int32("MaxActivations", config.MaxActivations);
    fields.Bool("ResetOnDisable", config.ResetOnDisable);
    fields.StringList("onActivateEvents", config.onActivateEvents);
    fields.EventInfo("ResetEventInfo", config.ResetEventInfo);
    fields.EventInfo("EnableEventInfo", config.EnableEventInfo);
    fields.EventInfo("DisableEventInfo", config.DisableEventInfo);
    fields.Bool("willActivate", config.willActivate);
    fields.Dictionary("DataAccessDictionary", config.DataAccessDictionary);
}

std::optional<RecurringDate> ReadRecurringDate(const Value& json) {
    Fields fields(json, "recurring date");
    RecurringDate date;
    fields.Enumeration("recurringType", date.recurringType, {0, 1, 2, 3});
    // The day goes through a plain number and a range test, 0 to 31, which saves listing 32 codes
    // for Enumeration. The cast below also runs for a bad day, but that record is refused at the
    // end.
    std::int32_t day = static_cast<std::int32_t>(date.day);
    fields.Int32("day", day);
    if (day < 0 || day > 31) fields.Wrong("day");
    date.day = static_cast<Day>(day);
    fields.Enumeration("weekday", date.weekday, {0, 1, 2, 3, 4, 5, 6});
    fields.Enumeration("month", date.month, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    fields.Int32("hour", date.hour);
    fields.Int32("minute", date.minute);
    // Tests the stored values, so defaults are covered too. Hour 23 and minute 59 pass; 24 and 60
    // refuse the date.
    if (date.hour < 0 || date.hour > 23) fields.Wrong("hour");
    if (date.minute < 0 || date.minute > 59) fields.Wrong("minute");
    if (!fields.Ok()) return std::nullopt;
    return date;
}

std::optional<DateComponents> ReadDateComponents(const Value& json) {
    Fields fields(json, "date components");
    DateComponents date;
    // The weekday codes run from 0 to 7 here but from 0 to 6 in a recurring date, so the two lists
    // are not interchangeable.
    fields.Enumeration("weekday", date.weekday, {0, 1, 2, 3, 4, 5, 6, 7});
    fields.Int32("hour", date.hour);
    fields.Int32("minute", date.minute);
    if (!fields.Ok()) return std::nullopt;
    return date;
}

// One body serves the three nested kinds; NestedConfig alone tells them apart. One refused child
// refuses the parent, so a combination of triggers is not built with a part missing.
template <class NestedConfig>
std::shared_ptr<TriggerConfig> ReadNested(Fields& fields, int depth) {
    auto config = std::make_shared<NestedConfig>();
    ReadTriggerBase(fields, *config);
    fields.List("triggerConfigs", config->triggerConfigs,
                [depth](const Value& element) -> std::optional<std::shared_ptr<TriggerConfig>> {
                    // The child may be nested in turn; the added 1 is what makes the depth test in
                    // ReadTriggerConfig end the recursion.
                    auto child = CampaignContent::ReadTriggerConfig(element, depth + 1);
                    if (!child) return std::nullopt;
                    return child;
                });
    return Finish(fields, std::shared_ptr<TriggerConfig>(config));
}

// Common entry for document text. A std::exception from the parser and a null result both end as a
// logged nullopt, so the callers need no try block of their own. The JSON text null counts as
// empty too.
std::optional<Value> ParseDocument(std::string_view jsonText, std::string_view what) {
    try {
        Value json = Core::Json::Deserialize(jsonText);
        if (json.IsNull()) {
            Platform::Log::Error("CampaignContent: " + std::string(what) + " is empty or unreadable");
            return std::nullopt;
        }
        return json;
    } catch (const std::exception& error) {
        Platform::Log::Error("CampaignContent: " + std::string(what) + " is not valid JSON: " + error.what());
        return std::nullopt;
    }
}

}  // namespace

// One bad entry refuses the whole dictionary. An oversized or non-object input returns nullopt
// without a log line here; Fields::Dictionary logs it under the member's name.
std::optional<DataAccessDictionary> CampaignContent::ReadDataAccessDictionary(const Value& json) {
    if (!json.Is<Map>()) return std::nullopt;
    const Map& map = json.Get<Map>();
    if (map.Size() > MaxListLength) return std::nullopt;
    DataAccessDictionary dictionary;
    for (const auto& [propertyName, entry] : map) {
        Fields fields(entry, "data access " + propertyName);
        DataAccess access;
        // The map key serves as the name unless a PropertyName member replaces it. The entry is
        // stored under the map key in either case.
        access.PropertyName = propertyName;
        fields.String("PropertyName", access.PropertyName);
        // A tree written inline as RootNode wins over jsonSerializedData and is turned into text,
        // so both spellings go through the same OnAfterDeserialize call below.
        if (const Value* root = fields.Member("RootNode")) {
            access.jsonSerializedData = Core::Json::Serialize(*root);
        } else {
            fields.String("jsonSerializedData", access.jsonSerializedData);
        }
        fields.ByteList("serializedData", access.serializedData, PromoXmlLimits::MaxRecordBytes);
        if (!fields.Ok()) return std::nullopt;
        // Has to run after the text and bytes are read and before the RootNode test, which refuses
        // an entry that still has no tree.
        access.OnAfterDeserialize();
        if (!access.RootNode) {
            Platform::Log::Error("CampaignContent: data access " + propertyName + " has no readable tree");
            return std::nullopt;
        }
        dictionary.Set(propertyName, std::move(access));
    }
    return dictionary;
}

std::shared_ptr<TriggerConfig> CampaignContent::ReadTriggerConfig(const Value& json, int depth) {
    // An offer's own triggers start at depth 0 and each nesting level adds 1, so depth
    // MaxTriggerDepth is still read and the next one is refused. This bounds the recursion through
    // ReadNested and with it the stack used.
    if (depth > MaxTriggerDepth) {
        Platform::Log::Error("CampaignContent: trigger configurations nest too deep");
        return nullptr;
    }
    Fields fields(json, "trigger configuration");
    // Read first because it picks the config class. A missing kind stays empty, matches no branch
    // and ends in the unknown-kind error; one that is not text stops at the Ok() test with its own
    // message.
    std::string kind;
    fields.String("kind", kind);
    if (!fields.Ok()) return nullptr;

    if (kind == "TriggerOnDate") {
        auto config = std::make_shared<TriggerOnDateConfig>();
        ReadTriggerBase(fields, *config);
        fields.Int64List("ActivationDates", config->ActivationDates);
        return Finish(fields, std::shared_ptr<TriggerConfig>(config));
    }
    if (kind == "TriggerOnRecurringDate") {
        auto config = std::make_shared<TriggerOnRecurringDateConfig>();
        ReadTriggerBase(fields, *config);
        fields.List("recurringDates", config->recurringDates, ReadRecurringDate);
        fields.List("ActivationDates", config->ActivationDates, ReadDateComponents);
        return Finish(fields, std::shared_ptr<TriggerConfig>(config));
    }
    if (kind == "TriggerOnDeltaTime") {
        auto config = std::make_shared<TriggerOnDeltaTimeConfig>();
        ReadTriggerBase(fields, *config);
        fields.Int32("DeltaTime", config->DeltaTime);
        fields.Bool("allowTriggerMoreThanOnceOnUpdate", config->allowTriggerMoreThanOnceOnUpdate);
        return Finish(fields, std::shared_ptr<TriggerConfig>(config));
    }
    if (kind == "TriggerOnEvent") {
        auto config = std::make_shared<TriggerOnEventConfig>();
        ReadTriggerBase(fields, *config);
        fields.Int32("maxCount", config->maxCount);
        fields.EventInfo("activationEventConfig", config->activationEventConfig);
        return Finish(fields, std::shared_ptr<TriggerConfig>(config));
    }
    if (kind == "TriggerOnNestedAndTriggers")
        return ReadNested<TriggerOnNestedAndTriggersConfig>(fields, depth);
    if (kind == "TriggerOnNestedOrTriggers")
        return ReadNested<TriggerOnNestedOrTriggersConfig>(fields, depth);
    if (kind == "TriggerOnNestedSequencedTriggers") {
        return ReadNested<TriggerOnNestedSequencedTriggersConfig>(fields, depth);
    }
    // An unknown kind is refused rather than skipped: the null result makes the offer or parent
    // trigger that holds it refused as well.
    Platform::Log::Error("CampaignContent: unknown trigger kind \"" + kind + "\"; configuration refused");
    return nullptr;
}

// Checks the kind of each member, not its meaning: a MethodName that no hook registers passes here
// and is logged only when ActionManager::ExecuteAction runs the action.
std::optional<ActionConfig> CampaignContent::ReadActionConfig(const Value& json) {
    Fields fields(json, "action configuration");
    ActionConfig action;
    fields.Int32("ActionLimit", action.ActionLimit);
    fields.Bool("ActionDismissesVisual", action.ActionDismissesVisual);
    fields.Bool("LimitDismissesVisual", action.LimitDismissesVisual);
    fields.Bool("LimitDeactivatesOffer", action.LimitDeactivatesOffer);
    fields.Bool("LimitKillsOffer", action.LimitKillsOffer);
    fields.String("ActionId", action.ActionId);
    fields.String("MethodName", action.MethodName);
    fields.String("Parameter", action.Parameter);
    fields.String("OfferName", action.OfferName);
    if (!fields.Ok()) return std::nullopt;
    return action;
}

std::optional<PromotionDisplayConfig> CampaignContent::ReadDisplayConfig(const Value& json) {
    Fields fields(json, "display configuration");
    PromotionDisplayConfig display;
    // Type is an object of its own with its own Fields. The two keep separate ok_ flags, so Wrong
    // is needed to carry a bad layoutType over to the display.
    if (const Value* type = fields.Member("Type")) {
        Fields typeFields(*type, "display type");
        typeFields.Int32("layoutType", display.Type.layoutType);
        if (!typeFields.Ok()) fields.Wrong("Type");
    }
    fields.String("AssetPath", display.AssetPath);
    fields.Enumeration("SendAnalyticsEvents", display.SendAnalyticsEvents, {0, 10, 20});
    fields.Enumeration("KeepInFocusIfDeactivatedWhileOnFocus", display.KeepInFocusIfDeactivatedWhileOnFocus,
                       {0, 10, 20});
    // The same data can come as an object or as text. An object in setsData wins and the text is
    // brought in line with it; the text is read only when setsData is absent or null. A setsData
    // of the wrong kind refuses the display without trying the text.
    if (const Value* sets = fields.Member("setsData")) {
        if (sets->Is<Map>()) {
            display.setsData = sets->Get<Map>();
            display.SyncSetsDataToJson();
        } else {
            fields.Wrong("setsData");
        }
    } else {
        fields.String("setsDataJsonString", display.setsDataJsonString);
        // Skipped for a record that is already refused and when there is no text to read.
        if (fields.Ok() && !display.setsDataJsonString.empty()) display.SyncSetsDataFromJson();
    }
    if (!fields.Ok()) return std::nullopt;
    return display;
}

std::optional<StoreChanges> CampaignContent::ReadStoreChanges(const Value& json) {
    Fields fields(json, "store changes");
    StoreChanges changes;
    fields.String("ProductToActivate", changes.ProductToActivate);
    fields.String("ProductToDeactivate", changes.ProductToDeactivate);
    if (!fields.Ok()) return std::nullopt;
    return changes;
}

std::optional<NotificationConfig> CampaignContent::ReadNotificationConfig(const Value& json) {
    Fields fields(json, "notification configuration");
    NotificationConfig notification;
    fields.String("Identifier", notification.Identifier);
    fields.String("Message", notification.Message);
    fields.Enumeration("NotificationType", notification.NotificationType, {0, 1, 2, 3, 4});
    fields.Int32("DeltaTime", notification.DeltaTime);
    if (!fields.Ok()) return std::nullopt;
    return notification;
}

// Parses the text and passes the value on; JSON that is already parsed can go straight to
// ReadOfferConfigValue. The asset name appears in the log messages of both steps.
std::shared_ptr<OfferConfig> CampaignContent::ReadOfferConfig(std::string_view jsonText,
                                                              std::string_view assetName) {
    auto json = ParseDocument(jsonText, "offer configuration " + std::string(assetName));
    if (!json) return nullptr;
    return ReadOfferConfigValue(*json, assetName);
}

std::shared_ptr<OfferConfig> CampaignContent::ReadOfferConfigValue(const Value& json,
                                                                   std::string_view assetName) {
    Fields fields(json, "offer configuration " + std::string(assetName));
    auto config = std::make_shared<OfferConfig>();
    // The offer is named after its asset; an offerName member in the JSON is not read.
    config->offerName = std::string(assetName);
    fields.Bool("shouldInstanceOffer", config->shouldInstanceOffer);
    fields.String("campaignId", config->campaignId);
    fields.Enumeration("offerType", config->offerType, {0, 50, 100, 150});
    fields.Bool("shouldSkipSaveState", config->shouldSkipSaveState);
    fields.Int32("badgePriority", config->badgePriority);
    fields.Bool("isAuto", config->isAuto);
    fields.Bool("isVisible", config->isVisible);
    fields.Bool("isEnabled", config->isEnabled);
    fields.List("displayConfigs", config->displayConfigs, ReadDisplayConfig);
    fields.Int64("startDate", config->startDate);
    fields.Int64("endOfActivationDate", config->endOfActivationDate);
    fields.Int64("endDate", config->endDate);
    // Each of the eight trigger members starts at depth 0, so the nesting limit holds for each
    // trigger tree by itself, not for the offer in total.
    fields.Trigger("startTriggerConfig", config->startTriggerConfig, 0);
    fields.Trigger("wakeUpTriggerConfig", config->wakeUpTriggerConfig, 0);
    fields.Trigger("badgeEndTriggerConfig", config->badgeEndTriggerConfig, 0);
    fields.Trigger("interruptTriggerConfig", config->interruptTriggerConfig, 0);
    fields.Trigger("resumeTriggerConfig", config->resumeTriggerConfig, 0);
    fields.Trigger("killTriggerConfig", config->killTriggerConfig, 0);
    fields.Trigger("resetTriggerConfig", config->resetTriggerConfig, 0);
    fields.Trigger("popupTriggerConfig", config->popupTriggerConfig, 0);
    // The three ids stay optional, so an id missing from the JSON is not confused with one that is
    // present but empty.
    fields.OptionalString("offerId", config->offerId);
    fields.OptionalString("familyId", config->familyId);
    fields.OptionalString("subFamilyId", config->subFamilyId);
    fields.List("storeChanges", config->storeChanges, ReadStoreChanges);
    fields.List("actionConfigs", config->actionConfigs, ReadActionConfig);
    fields.List("notificationConfigs", config->notificationConfigs, ReadNotificationConfig);
    fields.StringList("persistenceKeyIds", config->persistenceKeyIds);
    fields.Dictionary("DataAccessDictionary", config->DataAccessDictionary);
    // Reading goes on after a bad member, but the config leaves this method only if none was
    // refused. The authoring rules therefore work on a fully read record.
    if (!fields.Ok()) return nullptr;
    ApplyAuthoringRules(*config, assetName);
    return config;
}

// All or nothing: one bad package, list or dictionary refuses the file, so a caller does not get a
// package list with gaps.
std::optional<PackageFile> CampaignContent::ReadPackageFile(std::string_view jsonText) {
    auto json = ParseDocument(jsonText, "package list");
    if (!json) return std::nullopt;
    Fields fields(*json, "package list");
    PackageFile file;
    fields.Int32("DownloadOffset", file.DownloadOffset);
    fields.List("Packages", file.Packages, [](const Value& element) -> std::optional<PromoPackageInfo> {
        Fields package(element, "package");
        PromoPackageInfo info;
        package.String("CampaignId", info.CampaignId);
        package.String("ManifestName", info.ManifestName);
        package.Int64("DownloadDate", info.DownloadDate);
        package.Bool("UserDefinedDownloadDate", info.UserDefinedDownloadDate);
        package.Int64("ExpireDate", info.ExpireDate);
        package.Bool("UserDefinedExpireDate", info.UserDefinedExpireDate);
        // The package logs its own error, and the nullopt makes the outer List log "Packages" as
        // well, so one bad member gives two log lines: the detail first, then the list it sits in.
        if (!package.Ok()) return std::nullopt;
        return info;
    });
    fields.StringList("persistentDependencies", file.persistentDependencies);
    fields.StringList("implicitDependencies", file.implicitDependencies);
    fields.StringList("downloadList", file.downloadList);
    fields.Dictionary("DataAccessDictionary", file.DataAccessDictionary);
    if (!fields.Ok()) return std::nullopt;
    return file;
}

// Entries keep the order of the JSON list, and one refused entry refuses the set. Names and values
// are not compared with each other here, so repeated ones reach the caller.
std::optional<UpdatableLayoutDelegateDisplayTypes> CampaignContent::ReadDisplayTypes(
    std::string_view jsonText) {
    auto json = ParseDocument(jsonText, "display types");
    if (!json) return std::nullopt;
    Fields fields(*json, "display types");
    UpdatableLayoutDelegateDisplayTypes asset;
    fields.List("displayTypes", asset.displayTypes,
                [](const Value& element) -> std::optional<LayoutDelegateDisplayType> {
                    Fields entry(element, "display type");
                    LayoutDelegateDisplayType type;
                    entry.String("name", type.name);
                    entry.Int32("value", type.value);
                    if (!entry.Ok()) return std::nullopt;
                    return type;
                });
    if (!fields.Ok()) return std::nullopt;
    return asset;
}

}  // namespace Orvex::PromoSystem
