/*
 * Turns promotion state into XML records and back: offers with their triggers, waiting actions,
 * action configurations, persisted values and data-access trees. The writers emit members in a
 * fixed order, and the readers ask for them in that same order through one forward-moving member
 * sequence, so both halves of a pair must change together. A trigger or free value carries its
 * kind as a type name on its element, and that name picks the object or reader to use. Content
 * that does not fit is refused by throwing; ReadLegacyTree alone turns this into a logged error
 * and a null result.
 */
#include "promo/engine/storage/PromoRecords.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "core/util/Json.h"
#include "platform/log/Log.h"
#include "promo/engine/DataAccessPersistenceManager.h"
#include "promo/engine/UserPropertyInfo.h"
#include "promo/engine/triggers/TriggerOnDate.h"
#include "promo/engine/triggers/TriggerOnDeltaTime.h"
#include "promo/engine/triggers/TriggerOnEvent.h"
#include "promo/engine/triggers/TriggerOnNestedTriggers.h"
#include "promo/engine/triggers/TriggerOnRecurringDate.h"

namespace Orvex::PromoSystem {

namespace {

using W = PromoXmlWriter;
using E = PromoXmlElement;
using Json = Core::Json::Value;
using JsonMap = Core::Json::Map;
// Root namespace shared by the writers and readers below, except the waiting actions, which use
// BaseNamespace. A reader must open its document with the namespace its writer used.
constexpr const char* PromoNs = PromoXmlNames::PromoNamespace;

// ---- the type registry ------------------------------------------------------

constexpr std::string_view TypeNames[] = {
    // Trigger kinds and their bases.
    "Trigger", "TriggerOnDateBase", "TriggerOnDate", "TriggerOnRecurringDate", "TriggerOnDeltaTime",
    "TriggerOnEvent", "TriggerOnNestedTriggersBase", "TriggerOnNestedOrAndTriggersBase",
    "TriggerOnNestedAndTriggers", "TriggerOnNestedOrTriggers", "TriggerOnNestedSequencedTriggers",
    // Value kinds.
    "int", "long", "boolean", "float", "string", "dateTime", "ArrayOfstring", "ArrayOfanyType", "JsonRecord",
    // Engine value types and content records of the data-access trees.
    "Rect", "Color", "Vector2", "Vector3", "Vector4", "Quaternion", "ColorBlock", "Navigation", "TextAnchor",
    "Sprite", "DataNode", "ArrayOfDataNode", "OfferType", "ArrayOfStoreChanges", "UserPropertyInfo",
    "IntUserPropertyInfo", "FloatUserPropertyInfo", "BoolUserPropertyInfo", "StringUserPropertyInfo",
    "DateTimeUserPropertyInfo", "DisplayType", "ArrayOfPromotionDisplayConfig", "ArrayOfActionConfig",
    // Records and their members.
    "Offer", "MultiTriggerEvent", "MultiTriggerEventInfo", "TriggerEventInfo", "ArrayOfTriggerEventInfo",
    "TriggerActivation", "ArrayOfTriggerActivation", "ActionInfo", "ArrayOfActionInfo", "PromotionDisplay",
    "ArrayOfPromotionDisplay", "ActionConfig", "PromotionDisplayConfig", "StoreChanges", "WaitingActions",
    "WaitingAction", "ArrayOfWaitingAction", "PersistenceInfo", "ArrayOfPersistenceInfo", "OfferState",
    "TernaryBoolean", "DateTimeKind", "Mode"};

// The registry is consulted for the wording of a refusal and for nothing else. Adding a name to it
// does not make the type readable; that takes a branch in CreateTrigger, ReadTypedValue or
// ReadCheck.
bool IsKnownType(std::string_view name) {
    return std::find(std::begin(TypeNames), std::end(TypeNames), name) != std::end(TypeNames);
}

// Separates a type that exists but is misplaced from one that is not known at all. "int" on a
// trigger member gives "the type int does not fit a trigger member", while a name outside the
// registry gives "unknown type" and the name. Functions with a return value may end on this call
// because it never returns.
[[noreturn]] void RefuseType(const E& element, const std::string& type, const char* where) {
    if (IsKnownType(type)) element.Fail("the type " + type + " does not fit " + where);
    element.Fail("unknown type " + type);
}

// ---- enumerations by name -----------------------------------------------------

struct EnumName {
    // A view of a string literal in the tables below, which is what lets EnumText hand out its
    // data() as a terminated C string.
    std::string_view name;
    std::int32_t value;
};

// Enumerations are stored by name, so renaming an entry makes existing records unreadable, while
// changing a number here has to go with the same change in the enumeration that is cast to and
// from it.
constexpr std::array<EnumName, 5> OfferStateNames{
    {{"NotStarted", 0}, {"WaitStartTrigger", 1}, {"Active", 2}, {"WaitWakeUpTrigger", 3}, {"Killed", 4}}};
// The numbers are spaced by ten, so a value is looked up by comparison and not used as an index:
// 10 is written as "Yes" and "Yes" is read back as 10.
constexpr std::array<EnumName, 3> TernaryNames{{{"Default", 0}, {"Yes", 10}, {"No", 20}}};
// Used when reading a data-access value only. The name becomes its plain number, for example
// "TimeBased" gives 100.
constexpr std::array<EnumName, 4> OfferTypeNames{
    {{"None", 0}, {"Information", 50}, {"TimeBased", 100}, {"Triggered", 150}}};
// Stored beside the ticks of a date, so that a date read back keeps its kind as well as its
// instant.
constexpr std::array<EnumName, 3> DateKindNames{{{"Unspecified", 0}, {"Utc", 1}, {"Local", 2}}};
// Serves reading only: ReadTypedValue turns an anchor name into its number, so "MiddleCenter"
// gives 4.
constexpr std::array<EnumName, 9> TextAnchorNames{{{"UpperLeft", 0},
                                                   {"UpperCenter", 1},
                                                   {"UpperRight", 2},
                                                   {"MiddleLeft", 3},
                                                   {"MiddleCenter", 4},
                                                   {"MiddleRight", 5},
                                                   {"LowerLeft", 6},
                                                   {"LowerCenter", 7},
                                                   {"LowerRight", 8}}};
// Reached through NavigationFields, where the mode name ends up as a number in the JSON record:
// "Vertical" becomes 2.
constexpr std::array<EnumName, 5> NavigationModeNames{
    {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Automatic", 3}, {"Explicit", 4}}};

// Finds the stored name of an enumeration value by linear search. A number without an entry throws
// instead of being written, so a bad in-memory value stops the whole record. With TernaryNames, 20
// gives "No" and 5 throws.
template <std::size_t N>
const char* EnumText(const std::array<EnumName, N>& names, std::int32_t value, const char* type) {
    for (const EnumName& entry : names) {
        // The views cover whole literals, so data() ends in a null character. An entry built from
        // part of a longer string would break this.
        if (entry.value == value) return entry.name.data();
    }
    throw PromoRecordException(std::string("promotion record: ") + type + " has no member " +
                               std::to_string(value));
}

// The inverse of EnumText: checks the type, refuses nil, then compares the whole text with each
// name. The match is exact and case-sensitive, so "active" is not accepted for "Active". The
// caller casts the number to its own enumeration.
template <std::size_t N>
std::int32_t EnumValue(const E& element, const std::array<EnumName, N>& names, std::string_view type) {
    element.ExpectType(type);
    if (element.IsNil()) element.Fail("an enumeration cannot be nil");
    const std::string text = element.Text();
    for (const EnumName& entry : names) {
        if (entry.name == text) return entry.value;
    }
    // The unknown text comes from the record and can be long, so at most its first 64 characters
    // go into the message.
    element.Fail(std::string(type) + " has no member " + text.substr(0, 64));
}

// ---- scalar members ---------------------------------------------------------------

void Plain(const E& element, std::string_view type) {
    // The guard shared by the scalar and record readers: the type has to fit and nil is refused,
    // because a number, a flag or a plain record has no empty form to fall back on. Strings and
    // lists skip this guard and do their own nil check.
    element.ExpectType(type);
    if (element.IsNil()) element.Fail("a value cannot be nil");
}
bool ReadBool(const E& element) {
    Plain(element, "boolean");
    return element.Bool();
}
std::int32_t ReadInt32(const E& element) {
    Plain(element, "int");
    return element.Int32();
}
std::int64_t ReadInt64(const E& element) {
    // Timestamps, ticks and dates go through here, while counters, limits and ids use ReadInt32.
    // The element type must match the width: "long" here, "int" there.
    Plain(element, "long");
    return element.Int64();
}
float ReadFloat(const E& element) {
    Plain(element, "float");
    return element.Float();
}
// A nil text reads as empty.
std::string ReadString(const E& element) {
    // The type is checked before nil, so a nil element of the wrong type is still refused rather
    // than read as empty.
    element.ExpectType("string");
    return element.IsNil() ? std::string() : element.Text();
}
std::optional<std::string> ReadOptionalString(const E& element) {
    element.ExpectType("string");
    // Keeps nil apart from an empty text, which ReadString cannot do. The persistence key of a
    // data node needs this: no key and an empty key are different states there.
    if (element.IsNil()) return std::nullopt;
    return element.Text();
}
// A nil list reads as empty.
std::vector<std::string> ReadStrings(const E& element) {
    element.ExpectType("ArrayOfstring");
    return element.IsNil() ? std::vector<std::string>{} : element.StringItems();
}

// Reads the member `name` with `read` when it is next.
template <class Read>
void Member(PromoXmlMembers& members, std::string_view name, Read&& read) {
    // When a different member is next, read is not called and the target keeps the value it
    // already had, so a missing member means the default. Calls must therefore follow the stored
    // order. If a record goes from "OfferId" straight to "Shown", the request for
    // "SendAnalyticsEvents" in between does nothing and "Shown" is still found.
    if (auto element = members.Next(name)) read(*element);
}

// ---- display types, displays, actions -------------------------------------------

void WriteDisplayType(W& w, const char* name, DisplayType type) {
    // The element name is a parameter because the same structure appears under different members;
    // the layout number is its sole content.
    w.Begin(name);
    w.Int("layoutType", type.layoutType);
    w.End();
}

DisplayType ReadDisplayType(const E& element) {
    // Nil is refused here, unlike for a watcher or a list, so a display type that is present must
    // carry a real element.
    Plain(element, "DisplayType");
    DisplayType type;
    PromoXmlMembers members(element);
    Member(members, "layoutType", [&](const E& e) { type.layoutType = ReadInt32(e); });
    members.End();
    return type;
}

// Members go out in ordinal order, capitals before lower case, as in the other records here.
// ReadDisplay asks for them in the same sequence, so a new member has to be put at the same place
// in both.
void WriteDisplay(W& w, const PromotionDisplay& display) {
    w.Begin("PromotionDisplay");
    w.Text("DisplayName", display.DisplayName);
    WriteDisplayType(w, "DisplayType", display.DisplayType);
    // The three-way flags are stored by name, so a value outside Default, Yes and No throws before
    // the record is finished.
    w.Text("KeepInFocusIfDeactivatedWhileOnFocus",
           EnumText(TernaryNames, static_cast<std::int32_t>(display.KeepInFocusIfDeactivatedWhileOnFocus),
                    "TernaryBoolean"));
    w.Text("OfferId", display.OfferId);
    w.Text("SendAnalyticsEvents",
           EnumText(TernaryNames, static_cast<std::int32_t>(display.SendAnalyticsEvents), "TernaryBoolean"));
    w.Bool("Shown", display.Shown);
    w.End();
}

PromotionDisplay ReadDisplay(const E& element) {
    Plain(element, "PromotionDisplay");
    // Starts from the defaults of the structure, and members absent from the record leave them in
    // place.
    PromotionDisplay display;
    PromoXmlMembers members(element);
    Member(members, "DisplayName", [&](const E& e) { display.DisplayName = ReadString(e); });
    Member(members, "DisplayType", [&](const E& e) { display.DisplayType = ReadDisplayType(e); });
    Member(members, "KeepInFocusIfDeactivatedWhileOnFocus", [&](const E& e) {
        display.KeepInFocusIfDeactivatedWhileOnFocus =
            static_cast<TernaryBoolean>(EnumValue(e, TernaryNames, "TernaryBoolean"));
    });
    Member(members, "OfferId", [&](const E& e) { display.OfferId = ReadString(e); });
    Member(members, "SendAnalyticsEvents", [&](const E& e) {
        display.SendAnalyticsEvents =
            static_cast<TernaryBoolean>(EnumValue(e, TernaryNames, "TernaryBoolean"));
    });
    Member(members, "Shown", [&](const E& e) { display.Shown = ReadBool(e); });
    members.End();
    return display;
}

// Used both for an entry of a plain action list and inside a waiting action, hence the name
// parameter. ActionConfigFields further down lists the same nine members for reading them as JSON,
// so a change to this layout concerns that table too.
void WriteActionConfig(W& w, const char* name, const ActionConfig& action) {
    w.Begin(name);
    w.Bool("ActionDismissesVisual", action.ActionDismissesVisual);
    w.Text("ActionId", action.ActionId);
    w.Int("ActionLimit", action.ActionLimit);
    w.Bool("LimitDeactivatesOffer", action.LimitDeactivatesOffer);
    w.Bool("LimitDismissesVisual", action.LimitDismissesVisual);
    w.Bool("LimitKillsOffer", action.LimitKillsOffer);
    w.Text("MethodName", action.MethodName);
    w.Text("OfferName", action.OfferName);
    w.Text("Parameter", action.Parameter);
    w.End();
}

ActionConfig ReadActionConfig(const E& element) {
    Plain(element, "ActionConfig");
    // Builds the typed structure, in contrast to ActionConfigSchema, which reads the same members
    // into a JSON map for the configuration setters.
    ActionConfig action;
    PromoXmlMembers members(element);
    Member(members, "ActionDismissesVisual", [&](const E& e) { action.ActionDismissesVisual = ReadBool(e); });
    Member(members, "ActionId", [&](const E& e) { action.ActionId = ReadString(e); });
    Member(members, "ActionLimit", [&](const E& e) { action.ActionLimit = ReadInt32(e); });
    Member(members, "LimitDeactivatesOffer", [&](const E& e) { action.LimitDeactivatesOffer = ReadBool(e); });
    Member(members, "LimitDismissesVisual", [&](const E& e) { action.LimitDismissesVisual = ReadBool(e); });
    Member(members, "LimitKillsOffer", [&](const E& e) { action.LimitKillsOffer = ReadBool(e); });
    Member(members, "MethodName", [&](const E& e) { action.MethodName = ReadString(e); });
    Member(members, "OfferName", [&](const E& e) { action.OfferName = ReadString(e); });
    Member(members, "Parameter", [&](const E& e) { action.Parameter = ReadString(e); });
    members.End();
    return action;
}

// ---- trigger watchers -------------------------------------------------------------

void WriteWatcher(W& w, const char* name, const MultiTriggerEvent& watcher) {
    // Writes the configuration first and the progress after it: each watched event goes out with
    // its WasTriggered flag, so a partly satisfied watcher continues from the same point after a
    // reload. An empty event list is written as an empty element, not as nil.
    w.Begin(name);
    w.Begin("Config");
    w.Bool("ActivateOnFirstEvent", watcher.Config.ActivateOnFirstEvent);
    w.StringList("EventsNames", watcher.Config.EventsNames);
    w.End();
    w.Bool("Enabled", watcher.Enabled);
    w.Begin("Events");
    for (const TriggerEventInfo& info : watcher.Events) {
        w.Begin("TriggerEventInfo");
        w.Text("EventName", info.EventName);
        w.Bool("WasTriggered", info.WasTriggered);
        w.End();
    }
    w.End();
    w.End();
}

// Fills a watcher that its owner already holds instead of returning a new one. Nil, for the whole
// watcher or for its configuration, leaves the present contents alone.
void ReadWatcher(const E& element, MultiTriggerEvent& watcher) {
    element.ExpectType("MultiTriggerEvent");
    if (element.IsNil()) return;
    PromoXmlMembers members(element);
    Member(members, "Config", [&](const E& config) {
        config.ExpectType("MultiTriggerEventInfo");
        if (config.IsNil()) return;
        // The nested configuration needs its own member sequence. The outer one continues with
        // "Enabled" once this callback has returned.
        PromoXmlMembers info(config);
        Member(info, "ActivateOnFirstEvent",
               [&](const E& e) { watcher.Config.ActivateOnFirstEvent = ReadBool(e); });
        Member(info, "EventsNames", [&](const E& e) { watcher.Config.EventsNames = ReadStrings(e); });
        info.End();
    });
    Member(members, "Enabled", [&](const E& e) { watcher.Enabled = ReadBool(e); });
    Member(members, "Events", [&](const E& events) {
        events.ExpectType("ArrayOfTriggerEventInfo");
        if (events.IsNil()) return;
        for (const E& item : events.Items("TriggerEventInfo")) {
            Plain(item, "TriggerEventInfo");
            TriggerEventInfo info;
            PromoXmlMembers fields(item);
            Member(fields, "EventName", [&](const E& e) { info.EventName = ReadString(e); });
            Member(fields, "WasTriggered", [&](const E& e) { info.WasTriggered = ReadBool(e); });
            fields.End();
            // Entries are appended and nothing is cleared first, so the watcher should belong to a
            // freshly created trigger. Reading twice into the same watcher would double its
            // events.
            watcher.Events.push_back(std::move(info));
        }
    });
    members.End();
}

// ---- triggers -------------------------------------------------------------------------

const char* TriggerTypeName(const Trigger& trigger) {
    // Maps the dynamic type to the name that CreateTrigger understands, so a new kind needs a line
    // in both. The first match wins: a class derived from one of these has to be tested before its
    // base, or it would be stored as the base. A kind without a line throws and nothing is stored
    // for it.
    if (dynamic_cast<const TriggerOnDate*>(&trigger)) return "TriggerOnDate";
    if (dynamic_cast<const TriggerOnRecurringDate*>(&trigger)) return "TriggerOnRecurringDate";
    if (dynamic_cast<const TriggerOnDeltaTime*>(&trigger)) return "TriggerOnDeltaTime";
    if (dynamic_cast<const TriggerOnEvent*>(&trigger)) return "TriggerOnEvent";
    if (dynamic_cast<const TriggerOnNestedAndTriggers*>(&trigger)) return "TriggerOnNestedAndTriggers";
    if (dynamic_cast<const TriggerOnNestedOrTriggers*>(&trigger)) return "TriggerOnNestedOrTriggers";
    if (dynamic_cast<const TriggerOnNestedSequencedTriggers*>(&trigger))
        return "TriggerOnNestedSequencedTriggers";
    throw PromoRecordException("promotion record: a trigger of a kind that cannot be stored");
}

// Declared ahead because nested triggers recurse: WriteTrigger calls WriteTriggerMembers, which
// calls WriteTrigger for each child.
void WriteTrigger(W& w, const char* name, const Trigger* trigger, bool typed = true);

// Writes the members common to all kinds, then the block of the one family the trigger belongs to.
// The order is ordinal within each block, not across them, so "deltaTime" comes after
// "resetTriggerEvent". ReadTriggerMembers mirrors this branch by branch.
void WriteTriggerMembers(W& w, const Trigger& trigger) {
    w.Bool("Enabled", trigger.Enabled);
    // The same timestamp goes out twice, here and as "lastActivationTimestamp" below, both from
    // one accessor. The counters that look alike are different: NumActivations and numActivations
    // are two separate fields, and each has its own member.
    w.Int("LastActivationTimestamp", trigger.LastActivationTimestamp());
    w.Int("NumActivations", trigger.NumActivations);
    w.Int("currentTimestamp", trigger.currentTimestamp);
    WriteWatcher(w, "disableTriggerEvent", trigger.disableTriggerEvent);
    WriteWatcher(w, "enableTriggerEvent", trigger.enableTriggerEvent);
    w.Int("lastActivationTimestamp", trigger.LastActivationTimestamp());
    w.Int("numActivations", trigger.numActivations);
    WriteWatcher(w, "resetTriggerEvent", trigger.resetTriggerEvent);
    // Tests the shared base, so dated and recurring triggers store the same single extra member.
    // What tells them apart on reading is the type name on the element.
    if (const auto* date = dynamic_cast<const TriggerOnDateBase*>(&trigger)) {
        w.Int("timeOfNextActivation", date->timeOfNextActivation);
    } else if (const auto* delta = dynamic_cast<const TriggerOnDeltaTime*>(&trigger)) {
        w.Int("deltaTime", delta->deltaTime);
        w.Int("startTimestamp", delta->startTimestamp);
    } else if (const auto* event = dynamic_cast<const TriggerOnEvent*>(&trigger)) {
        w.Int("Count", event->Count);
        if (event->activationEvent) {
            WriteWatcher(w, "activationEvent", *event->activationEvent);
        } else {
            // The watcher is optional here, unlike the three common ones, and its absence is
            // recorded as nil.
            w.Nil("activationEvent");
        }
    } else if (const auto* nested = dynamic_cast<const TriggerOnNestedTriggersBase*>(&trigger)) {
        w.Begin("triggersStatus");
        // Stores each child with its activation flag, in list order, so progress through a nested
        // or sequenced trigger survives. Children may themselves be nested triggers, and the depth
        // of the XML follows the depth of the tree.
        for (const TriggerActivation& child : nested->triggersStatus) {
            w.Begin("TriggerActivation");
            w.Bool("Activated", child.Activated);
            WriteTrigger(w, "Trigger", child.Trigger.get());
            w.End();
        }
        w.End();
    }
}

void WriteTrigger(W& w, const char* name, const Trigger* trigger, bool typed) {
    // A missing trigger becomes a nil element, which ReadTrigger turns back into a null pointer.
    if (trigger == nullptr) {
        w.Nil(name);
        return;
    }
    // With typed false no kind is written and TriggerTypeName is not called. That suits a member
    // whose concrete kind is fixed, and its reader must then pass the kind as declared. The
    // dismiss trigger of an offer is written this way.
    w.Begin(name, typed ? TriggerTypeName(*trigger) : nullptr);
    WriteTriggerMembers(w, *trigger);
    w.End();
}

// Declared ahead for the recursion through ReadTriggerMembers. The default "Trigger" means that
// the element itself has to name a concrete kind.
std::unique_ptr<Trigger> ReadTrigger(const E& element, std::string_view declared = "Trigger");

// Creates an empty object of the named kind, which ReadTriggerMembers then fills. The names have
// to match those of TriggerTypeName exactly.
std::unique_ptr<Trigger> CreateTrigger(const E& element, const std::string& type) {
    if (type == "TriggerOnDate") return std::make_unique<TriggerOnDate>();
    if (type == "TriggerOnRecurringDate") return std::make_unique<TriggerOnRecurringDate>();
    if (type == "TriggerOnDeltaTime") return std::make_unique<TriggerOnDeltaTime>();
    if (type == "TriggerOnEvent") return std::make_unique<TriggerOnEvent>();
    if (type == "TriggerOnNestedAndTriggers") return std::make_unique<TriggerOnNestedAndTriggers>();
    if (type == "TriggerOnNestedOrTriggers") return std::make_unique<TriggerOnNestedOrTriggers>();
    if (type == "TriggerOnNestedSequencedTriggers")
        return std::make_unique<TriggerOnNestedSequencedTriggers>();
    // These names are known, but no object can be made from them. "Trigger" also ends up here when
    // an element names no kind and its member was declared as any trigger.
    if (type == "Trigger" || type == "TriggerOnDateBase" || type == "TriggerOnNestedTriggersBase" ||
        type == "TriggerOnNestedOrAndTriggersBase") {
        element.Fail("the abstract type " + type + " cannot be created");
    }
    RefuseType(element, type, "a trigger member");
}

// Follows WriteTriggerMembers step by step on one member sequence: the common members first, then
// the block chosen by the dynamic type that CreateTrigger produced. The object must therefore
// already be of its final kind when it arrives here.
void ReadTriggerMembers(const E& element, Trigger& trigger) {
    PromoXmlMembers members(element);
    Member(members, "Enabled", [&](const E& e) { trigger.Enabled = ReadBool(e); });
    Member(members, "LastActivationTimestamp",
           [&](const E& e) { trigger.SetLastActivationTimestamp(ReadInt64(e)); });
    Member(members, "NumActivations", [&](const E& e) { trigger.NumActivations = ReadInt32(e); });
    Member(members, "currentTimestamp", [&](const E& e) { trigger.currentTimestamp = ReadInt64(e); });
    Member(members, "disableTriggerEvent", [&](const E& e) { ReadWatcher(e, trigger.disableTriggerEvent); });
    Member(members, "enableTriggerEvent", [&](const E& e) { ReadWatcher(e, trigger.enableTriggerEvent); });
    // Second copy of the activation timestamp, set through the same setter as the first. When both
    // are present this later one stands; when one is missing the other is enough.
    Member(members, "lastActivationTimestamp",
           [&](const E& e) { trigger.SetLastActivationTimestamp(ReadInt64(e)); });
    Member(members, "numActivations", [&](const E& e) { trigger.numActivations = ReadInt32(e); });
    Member(members, "resetTriggerEvent", [&](const E& e) { ReadWatcher(e, trigger.resetTriggerEvent); });
    if (auto* date = dynamic_cast<TriggerOnDateBase*>(&trigger)) {
        Member(members, "timeOfNextActivation",
               [&](const E& e) { date->timeOfNextActivation = ReadInt64(e); });
    } else if (auto* delta = dynamic_cast<TriggerOnDeltaTime*>(&trigger)) {
        Member(members, "deltaTime", [&](const E& e) { delta->deltaTime = ReadInt32(e); });
        Member(members, "startTimestamp", [&](const E& e) { delta->startTimestamp = ReadInt64(e); });
    } else if (auto* event = dynamic_cast<TriggerOnEvent*>(&trigger)) {
        Member(members, "Count", [&](const E& e) { event->Count = ReadInt32(e); });
        Member(members, "activationEvent", [&](const E& e) {
            e.ExpectType("MultiTriggerEvent");
            // Nil leaves the pointer as the new trigger had it. Otherwise a fresh watcher is put
            // in place before it is filled, because ReadWatcher needs an existing object.
            if (e.IsNil()) return;
            event->activationEvent = std::make_unique<MultiTriggerEvent>();
            ReadWatcher(e, *event->activationEvent);
        });
    } else if (auto* nested = dynamic_cast<TriggerOnNestedTriggersBase*>(&trigger)) {
        Member(members, "triggersStatus", [&](const E& list) {
            list.ExpectType("ArrayOfTriggerActivation");
            if (list.IsNil()) return;
            for (const E& item : list.Items("TriggerActivation")) {
                Plain(item, "TriggerActivation");
                TriggerActivation child;
                PromoXmlMembers fields(item);
                Member(fields, "Activated", [&](const E& e) { child.Activated = ReadBool(e); });
                // Recurses into the child with any kind allowed. A nil child gives a null pointer,
                // yet its entry and activation flag stay in the list, so positions do not shift.
                Member(fields, "Trigger", [&](const E& e) { child.Trigger = ReadTrigger(e); });
                fields.End();
                nested->triggersStatus.push_back(std::move(child));
            }
        });
    }
    members.End();
}

// `declared` is the member's type: "Trigger" (any kind, named by the type
// attribute) or a concrete kind (the attribute may only repeat it).
std::unique_ptr<Trigger> ReadTrigger(const E& element, std::string_view declared) {
    // Nil is accepted before any type is looked at, so an absent trigger needs no kind.
    if (element.IsNil()) return nullptr;
    const std::optional<std::string> named = element.TypeName();
    // The name on the element wins over the declared one. With declared "Trigger" and the name
    // "TriggerOnDate", a dated trigger is made; with no name the type stays "Trigger", which
    // CreateTrigger refuses.
    const std::string type = named ? *named : std::string(declared);
    // A member with a concrete kind accepts that kind alone. For declared "TriggerOnEvent", an
    // element naming "TriggerOnDate" stops here, and the static_cast in ReadOfferRecord depends on
    // it.
    if (declared != "Trigger" && type != declared) RefuseType(element, type, "the member's trigger kind");
    std::unique_ptr<Trigger> trigger = CreateTrigger(element, type);
    ReadTriggerMembers(element, *trigger);
    return trigger;
}

// ---- values -----------------------------------------------------------------------------

void WriteValue(W& w, const char* name, const DataAccessValue& value) {
    using K = DataAccessValue::Kind;
    // Each case asks TryGet for exactly the type that belongs to the kind, which is why the
    // results are dereferenced without a test. The type name is written with each non-empty value
    // because ReadValue has nothing else to tell, say, an int 5 from a long 5.
    switch (value.GetKind()) {
        case K::None:
            w.Nil(name);
            return;
        case K::Bool:
            w.Bool(name, *value.TryGet<bool>(), "boolean");
            return;
        case K::Int32:
            w.Int(name, *value.TryGet<std::int32_t>(), "int");
            return;
        case K::Int64:
            w.Int(name, *value.TryGet<std::int64_t>(), "long");
            return;
        case K::Float:
            w.Float(name, *value.TryGet<float>(), "float");
            return;
        case K::String:
            w.Text(name, *value.TryGet<std::string>(), "string");
            return;
        case K::StringList:
            // The list type already fixes its items as texts, so they carry no type name of their
            // own, unlike the items of "ArrayOfanyType" below.
            w.Begin(name, "ArrayOfstring");
            for (const std::string& text : *value.TryGet<DataAccessValue::StringList>())
                w.Text("string", text);
            w.End();
            return;
        case K::DateTime: {
            const Core::DateTime& date = *value.TryGet<Core::DateTime>();
            w.Begin(name, "dateTime");
            w.Text("Kind", EnumText(DateKindNames, static_cast<std::int32_t>(date.Kind), "DateTimeKind"));
            w.Int("Ticks", date.Ticks);
            w.End();
            return;
        }
        case K::Record:
            // A record is flattened to JSON text inside one element. Records that were read as a
            // "Rect" or "Color" have become JSON maps by then, so they are written in this form
            // and not under their former type name.
            w.Text(name, Core::Json::Serialize(Json(*value.TryGet<DataAccessValue::Record>())), "JsonRecord");
            return;
        case K::Array:
            // Recurses, so arrays may hold arrays. Each item names its own type or is nil, which
            // lets one array mix kinds and keep empty places.
            w.Begin(name, "ArrayOfanyType");
            for (const DataAccessValue& element : *value.TryGet<DataAccessValue::Array>())
                WriteValue(w, "anyType", element);
            w.End();
            return;
    }
}

// The content records a data-access tree may carry as a value, read into
// the JSON form the configuration setters take.
enum class FieldKind { Int, Bool, Float, String, Enum, Record };
// Declared ahead because the two structures refer to each other: a schema holds fields, and a
// field of kind Record points to a schema.
struct RecordSchema;
// Describes one member for ReadField. The kind Record needs record to be set and the kind Enum
// needs names; for the other kinds both stay at their empty defaults.
struct FieldSchema {
    std::string_view name;
    FieldKind kind;
    std::string_view type;  // the member's declared type name
    const RecordSchema* record = nullptr;
    std::span<const EnumName> names = {};
};
// Holds views, not copies, so the field arrays must outlive it. The tables below are namespace
// constants and meet this. Their fields are listed in stored order, because ReadRecord walks them
// front to back.
struct RecordSchema {
    std::string_view type;
    std::span<const FieldSchema> fields;
};

constexpr std::array<FieldSchema, 1> DisplayTypeFields{{{"layoutType", FieldKind::Int, "int"}}};
constexpr RecordSchema DisplayTypeSchema{"DisplayType", DisplayTypeFields};
constexpr std::array<FieldSchema, 2> StoreChangesFields{
    {{"ProductToActivate", FieldKind::String, "string"},
     {"ProductToDeactivate", FieldKind::String, "string"}}};
constexpr RecordSchema StoreChangesSchema{"StoreChanges", StoreChangesFields};
constexpr std::array<FieldSchema, 9> ActionConfigFields{
    {{"ActionDismissesVisual", FieldKind::Bool, "boolean"},
     {"ActionId", FieldKind::String, "string"},
     {"ActionLimit", FieldKind::Int, "int"},
     {"LimitDeactivatesOffer", FieldKind::Bool, "boolean"},
     {"LimitDismissesVisual", FieldKind::Bool, "boolean"},
     {"LimitKillsOffer", FieldKind::Bool, "boolean"},
     {"MethodName", FieldKind::String, "string"},
     {"OfferName", FieldKind::String, "string"},
     {"Parameter", FieldKind::String, "string"}}};
constexpr RecordSchema ActionConfigSchema{"ActionConfig", ActionConfigFields};
constexpr std::array<FieldSchema, 5> DisplayConfigFields{
    {{"AssetPath", FieldKind::String, "string"},
     {"KeepInFocusIfDeactivatedWhileOnFocus", FieldKind::Enum, "TernaryBoolean", nullptr, TernaryNames},
     {"SendAnalyticsEvents", FieldKind::Enum, "TernaryBoolean", nullptr, TernaryNames},
     {"Type", FieldKind::Record, "DisplayType", &DisplayTypeSchema},
     {"setsDataJsonString", FieldKind::String, "string"}}};
constexpr RecordSchema DisplayConfigSchema{"PromotionDisplayConfig", DisplayConfigFields};
constexpr std::array<FieldSchema, 4> RectFields{{{"height", FieldKind::Float, "float"},
                                                 {"width", FieldKind::Float, "float"},
                                                 {"x", FieldKind::Float, "float"},
                                                 {"y", FieldKind::Float, "float"}}};
constexpr RecordSchema RectSchema{"Rect", RectFields};
constexpr std::array<FieldSchema, 4> ColorFields{{{"a", FieldKind::Float, "float"},
                                                  {"b", FieldKind::Float, "float"},
                                                  {"g", FieldKind::Float, "float"},
                                                  {"r", FieldKind::Float, "float"}}};
constexpr RecordSchema ColorSchema{"Color", ColorFields};
constexpr std::array<FieldSchema, 4> QuaternionFields{{{"w", FieldKind::Float, "float"},
                                                       {"x", FieldKind::Float, "float"},
                                                       {"y", FieldKind::Float, "float"},
                                                       {"z", FieldKind::Float, "float"}}};
// The four fields are shared in the order w, x, y, z. Skipping the first and taking two gives x
// and y here; taking three gives x, y and z for Vector3, while Vector4 uses the whole array.
// Reordering QuaternionFields would break the slices.
constexpr RecordSchema Vector2Schema{"Vector2", std::span(QuaternionFields).subspan(1, 2)};
constexpr RecordSchema Vector3Schema{"Vector3", std::span(QuaternionFields).subspan(1, 3)};
constexpr RecordSchema Vector4Schema{"Vector4", QuaternionFields};
constexpr RecordSchema QuaternionSchema{"Quaternion", QuaternionFields};
constexpr std::array<FieldSchema, 7> ColorBlockFields{
    {{"colorMultiplier", FieldKind::Float, "float"},
     {"disabledColor", FieldKind::Record, "Color", &ColorSchema},
     {"fadeDuration", FieldKind::Float, "float"},
     {"highlightedColor", FieldKind::Record, "Color", &ColorSchema},
     {"normalColor", FieldKind::Record, "Color", &ColorSchema},
     {"pressedColor", FieldKind::Record, "Color", &ColorSchema},
     {"selectedColor", FieldKind::Record, "Color", &ColorSchema}}};
constexpr RecordSchema ColorBlockSchema{"ColorBlock", ColorBlockFields};
constexpr std::array<FieldSchema, 2> NavigationFields{
    {{"mode", FieldKind::Enum, "Mode", nullptr, NavigationModeNames},
     {"wrapAround", FieldKind::Bool, "boolean"}}};
constexpr RecordSchema NavigationSchema{"Navigation", NavigationFields};

// Declared ahead because ReadField calls it for a member that is itself a record.
JsonMap ReadRecord(const E& element, const RecordSchema& schema);

// Reads one member as its schema field describes and returns it as JSON. In a ColorBlock,
// "normalColor" is of kind Record, so it goes through ReadRecord with ColorSchema and comes back
// as a map of a, b, g and r.
Json ReadField(const E& element, const FieldSchema& field) {
    switch (field.kind) {
        case FieldKind::Int:
            return Json(ReadInt32(element));
        case FieldKind::Bool:
            return Json(ReadBool(element));
        case FieldKind::Float:
            return Json(ReadFloat(element));
        case FieldKind::String:
            return Json(ReadString(element));
        case FieldKind::Enum: {
            // Does the work of EnumValue over a span, since the size of the name table is not
            // known at compile time here. The result is the number, not the name.
            element.ExpectType(field.type);
            if (element.IsNil()) element.Fail("an enumeration cannot be nil");
            const std::string text = element.Text();
            for (const EnumName& entry : field.names) {
                if (entry.name == text) return Json(entry.value);
            }
            element.Fail(std::string(field.type) + " has no member " + text.substr(0, 64));
        }
        case FieldKind::Record:
            Plain(element, field.type);
            // The type and nil checks are made just before, because ReadRecord makes neither.
            return Json(ReadRecord(element, *field.record));
    }
    element.Fail("unreadable member");
}

JsonMap ReadRecord(const E& element, const RecordSchema& schema) {
    JsonMap record;
    PromoXmlMembers members(element);
    for (const FieldSchema& field : schema.fields) {
        // A member missing from the element gets no key in the map, not a default value. Whoever
        // takes the record has to cope with absent keys.
        if (auto member = members.Next(field.name))
            record.Set(std::string(field.name), ReadField(*member, field));
    }
    members.End();
    return record;
}

DataAccessValue ReadRecordList(const E& element, const RecordSchema& schema) {
    DataAccessValue::Array items;
    for (const E& item : element.Items(schema.type)) {
        if (item.IsNil()) {
            // A nil item becomes an empty value instead of being dropped, so the later items keep
            // their positions.
            items.emplace_back();
            continue;
        }
        Plain(item, schema.type);
        items.emplace_back(ReadRecord(item, schema));
    }
    return DataAccessValue(std::move(items));
}

// Declared ahead because the items of an array are values again.
DataAccessValue ReadValue(const E& element);

// Picks the reader by type name. Nil has been handled by ReadValue, so the element has content.
// The names up to "JsonRecord" are those WriteValue produces; the ones after it can be read but
// are not written back under the same name: an OfferType "Triggered" becomes the number 150 and
// would next be stored as an int.
DataAccessValue ReadTypedValue(const E& element, const std::string& type) {
    if (type == "int") return element.Int32();
    if (type == "long") return element.Int64();
    if (type == "boolean") return element.Bool();
    if (type == "float") return element.Float();
    if (type == "string") return element.Text();
    if (type == "ArrayOfstring") return element.StringItems();
    if (type == "dateTime") {
        // A date is a small record, not a text: the kind by name and the ticks as a long. A
        // missing member leaves the default of the date.
        Core::DateTime date;
        PromoXmlMembers members(element);
        Member(members, "Kind", [&](const E& e) {
            date.Kind = static_cast<Core::DateTimeKind>(EnumValue(e, DateKindNames, "DateTimeKind"));
        });
        Member(members, "Ticks", [&](const E& e) { date.Ticks = ReadInt64(e); });
        members.End();
        return date;
    }
    if (type == "ArrayOfanyType") {
        DataAccessValue::Array items;
        // Goes back through ReadValue, so each item must either be nil or name its own type.
        for (const E& item : element.Items("anyType")) items.push_back(ReadValue(item));
        return items;
    }
    if (type == "JsonRecord") {
        Json json;
        // A parser error is rethrown through the element, so a bad text is reported the same way
        // as other bad content.
        try {
            json = Core::Json::Deserialize(element.Text());
        } catch (const std::exception& error) {
            element.Fail(std::string("not a JSON record: ") + error.what());
        }
        // Valid JSON is not enough: a text such as [1] parses, but it is not a map and is refused.
        if (!json.Is<JsonMap>()) element.Fail("not a JSON record");
        return DataAccessValue(json.Get<JsonMap>());
    }
    if (type == "OfferType") return EnumValue(element, OfferTypeNames, "OfferType");
    if (type == "TextAnchor") return EnumValue(element, TextAnchorNames, "TextAnchor");
    // Gives the same plain text value as "string", so the difference between the two is gone after
    // reading.
    if (type == "Sprite") return element.Text();
    if (type == "DisplayType") return ReadRecord(element, DisplayTypeSchema);
    if (type == "Rect") return ReadRecord(element, RectSchema);
    if (type == "Color") return ReadRecord(element, ColorSchema);
    if (type == "Vector2") return ReadRecord(element, Vector2Schema);
    if (type == "Vector3") return ReadRecord(element, Vector3Schema);
    if (type == "Vector4") return ReadRecord(element, Vector4Schema);
    if (type == "Quaternion") return ReadRecord(element, QuaternionSchema);
    if (type == "ColorBlock") return ReadRecord(element, ColorBlockSchema);
    if (type == "Navigation") return ReadRecord(element, NavigationSchema);
    if (type == "ArrayOfStoreChanges") return ReadRecordList(element, StoreChangesSchema);
    if (type == "ArrayOfPromotionDisplayConfig") return ReadRecordList(element, DisplayConfigSchema);
    if (type == "ArrayOfActionConfig") return ReadRecordList(element, ActionConfigSchema);
    RefuseType(element, type, "a value");
}

// A member declared as any value: nil, or a value naming its type.
DataAccessValue ReadValue(const E& element) {
    // Nil needs no type name and gives the empty value, the counterpart of the None case in
    // WriteValue.
    if (element.IsNil()) return {};
    const std::optional<std::string> type = element.TypeName();
    // No type can be assumed for a free value, so a missing name is an error, in contrast to a
    // trigger member with a declared kind.
    if (!type) element.Fail("a value names no type");
    return ReadTypedValue(element, *type);
}

// ---- data-access trees -------------------------------------------------------------

void WriteCheck(W& w, const UserPropertyInfo* check) {
    // A node without a check records nil, and ReadCheck returns null for it.
    if (check == nullptr) {
        w.Nil("UserPropertyInfo");
        return;
    }
    // Copied into a string because Begin is given a C string, and the copy guarantees the
    // terminating null. The name also selects the branch in ReadCheck, so TypeName has to agree
    // with the names compared there.
    const std::string type(check->TypeName());
    w.Begin("UserPropertyInfo", type.c_str());
    // Each kind stores its own limits or expected value, in ordinal order: "EndDate" before
    // "StartDate" and "Max" before "Min". The readers ask in that order as well.
    if (const auto* b = dynamic_cast<const BoolUserPropertyInfo*>(check)) {
        w.Bool("Expected", b->Expected);
    } else if (const auto* d = dynamic_cast<const DateTimeUserPropertyInfo*>(check)) {
        w.Int("EndDate", d->EndDate);
        w.Int("StartDate", d->StartDate);
    } else if (const auto* f = dynamic_cast<const FloatUserPropertyInfo*>(check)) {
        w.Float("Max", f->Max);
        w.Float("Min", f->Min);
    } else if (const auto* i = dynamic_cast<const IntUserPropertyInfo*>(check)) {
        w.Int("Max", i->Max);
        w.Int("Min", i->Min);
    } else if (const auto* s = dynamic_cast<const StringUserPropertyInfo*>(check)) {
        w.Text("Expected", s->Expected);
    }
    w.End();
}

std::unique_ptr<UserPropertyInfo> ReadCheck(const E& element) {
    if (element.IsNil()) return nullptr;
    const std::optional<std::string> type = element.TypeName();
    // Without a name the element has just its declared type, which is the abstract base, so both
    // cases are refused with one message.
    if (!type || *type == "UserPropertyInfo")
        element.Fail("the abstract type UserPropertyInfo cannot be created");
    PromoXmlMembers members(element);
    // Stays null until a branch has filled its own object. The last branch does not return, so a
    // non-null check is certain once the members are closed.
    std::unique_ptr<UserPropertyInfo> check;
    if (*type == "BoolUserPropertyInfo") {
        auto b = std::make_unique<BoolUserPropertyInfo>();
        Member(members, "Expected", [&](const E& e) { b->Expected = ReadBool(e); });
        check = std::move(b);
    } else if (*type == "DateTimeUserPropertyInfo") {
        auto d = std::make_unique<DateTimeUserPropertyInfo>();
        Member(members, "EndDate", [&](const E& e) { d->EndDate = ReadInt64(e); });
        Member(members, "StartDate", [&](const E& e) { d->StartDate = ReadInt64(e); });
        check = std::move(d);
    } else if (*type == "FloatUserPropertyInfo") {
        auto f = std::make_unique<FloatUserPropertyInfo>();
        Member(members, "Max", [&](const E& e) { f->Max = ReadFloat(e); });
        Member(members, "Min", [&](const E& e) { f->Min = ReadFloat(e); });
        check = std::move(f);
    } else if (*type == "IntUserPropertyInfo") {
        auto i = std::make_unique<IntUserPropertyInfo>();
        Member(members, "Max", [&](const E& e) { i->Max = ReadInt32(e); });
        Member(members, "Min", [&](const E& e) { i->Min = ReadInt32(e); });
        check = std::move(i);
    } else if (*type == "StringUserPropertyInfo") {
        auto s = std::make_unique<StringUserPropertyInfo>();
        Member(members, "Expected", [&](const E& e) { s->Expected = ReadString(e); });
        check = std::move(s);
    } else {
        RefuseType(element, *type, "a check");
    }
    members.End();
    return check;
}

// Declared ahead because nodes nest: WriteNode calls it, and it calls WriteNode for the default
// and the entries.
void WriteNodeMembers(W& w, const DataNode& node);

void WriteNode(W& w, const char* name, const DataNode& node) {
    w.Begin(name);
    WriteNodeMembers(w, node);
    w.End();
}

// Kept apart from WriteNode because the root of a tree has its element opened by the document
// writer; WriteDataNode calls this directly to fill it.
void WriteNodeMembers(W& w, const DataNode& node) {
    if (node.Default) {
        WriteNode(w, "Default", *node.Default);
    } else {
        w.Nil("Default");
    }
    // Empty lists in a node are stored as nil and read back as empty. This differs from an offer,
    // where actionInfos is written as an empty element.
    if (node.Entries.empty()) {
        w.Nil("Entries");
    } else {
        w.Begin("Entries");
        for (const DataNode& entry : node.Entries) WriteNode(w, "DataNode", entry);
        w.End();
    }
    w.Int("MethodId", node.MethodId);
    if (node.Parameters.empty()) {
        w.Nil("Parameters");
    } else {
        w.Begin("Parameters");
        for (const DataAccessValue& parameter : node.Parameters) WriteValue(w, "anyType", parameter);
        w.End();
    }
    // A missing key is nil, while an empty key is an empty text; ReadOptionalString restores the
    // difference.
    if (node.PersistenceKey) {
        w.Text("PersistenceKey", *node.PersistenceKey);
    } else {
        w.Nil("PersistenceKey");
    }
    if (node.PersistenceResetEvents.empty()) {
        w.Nil("PersistenceResetEvents");
    } else {
        w.StringList("PersistenceResetEvents", node.PersistenceResetEvents);
    }
    WriteCheck(w, node.UserPropertyInfo.get());
    WriteValue(w, "Value", node.Value);
}

// Declared ahead for the recursion: ReadNode fills the default through it, and it calls ReadNode
// in turn.
void ReadNodeMembers(const E& element, DataNode& node);

std::unique_ptr<DataNode> ReadNode(const E& element) {
    element.ExpectType("DataNode");
    // Nil gives a null pointer, which is how a node without a default, or a nil root in
    // ReadDataNode, is reported.
    if (element.IsNil()) return nullptr;
    auto node = std::make_unique<DataNode>();
    ReadNodeMembers(element, *node);
    return node;
}

void ReadNodeMembers(const E& element, DataNode& node) {
    PromoXmlMembers members(element);
    Member(members, "Default", [&](const E& e) { node.Default = ReadNode(e); });
    Member(members, "Entries", [&](const E& list) {
        list.ExpectType("ArrayOfDataNode");
        if (list.IsNil()) return;
        for (const E& item : list.Items("DataNode")) {
            // An entry is held by value, so it cannot be nil; the default node is held by pointer
            // and may be.
            Plain(item, "DataNode");
            DataNode entry;
            ReadNodeMembers(item, entry);
            node.Entries.push_back(std::move(entry));
        }
    });
    Member(members, "MethodId", [&](const E& e) { node.MethodId = ReadInt32(e); });
    Member(members, "Parameters", [&](const E& list) {
        list.ExpectType("ArrayOfanyType");
        if (list.IsNil()) return;
        // Parameters keep their order, and nil ones stay as empty values, so a parameter is still
        // found at its own position.
        for (const E& item : list.Items("anyType")) node.Parameters.push_back(ReadValue(item));
    });
    Member(members, "PersistenceKey", [&](const E& e) { node.PersistenceKey = ReadOptionalString(e); });
    Member(members, "PersistenceResetEvents",
           [&](const E& e) { node.PersistenceResetEvents = ReadStrings(e); });
    Member(members, "UserPropertyInfo", [&](const E& e) { node.UserPropertyInfo = ReadCheck(e); });
    Member(members, "Value", [&](const E& e) { node.Value = ReadValue(e); });
    members.End();
}

// ---- offers -----------------------------------------------------------------------

std::vector<std::uint8_t> WriteOfferRecord(const Offer& offer) {
    // Writes the members in ordinal order, with "actionInfos" last because lower case sorts after
    // capitals. ReadOfferRecord repeats the sequence member for member.
    W w("Offer", PromoNs);
    WriteTrigger(w, "BadgeEndTrigger", offer.BadgeEndTrigger.get());
    w.Int("CurrentTimestamp", offer.CurrentTimestamp);
    // The one trigger written without its kind: the member is always an event trigger, and the
    // reader supplies that name.
    WriteTrigger(w, "DismissTrigger", offer.DismissTrigger.get(), false);
    // The list is optional: nil means no list was set, an empty element means a list with no
    // displays. Both states survive a round trip.
    if (offer.Displays) {
        w.Begin("Displays");
        for (const PromotionDisplay& display : *offer.Displays) WriteDisplay(w, display);
        w.End();
    } else {
        w.Nil("Displays");
    }
    w.Int("EndOfActivationTimestamp", offer.EndOfActivationTimestamp);
    w.Int("EndTimestamp", offer.EndTimestamp);
    // The stored name differs from the field: IsInterrupted goes under "InterruptPromotion". The
    // reader uses the stored name, so renaming the field is harmless but changing this text is
    // not.
    w.Bool("InterruptPromotion", offer.IsInterrupted);
    WriteTrigger(w, "InterruptTrigger", offer.InterruptTrigger.get());
    w.Bool("IsAuto", offer.isAuto);
    w.Bool("IsEnabled", offer.IsEnabled);
    w.Bool("IsVisible", offer.isVisible);
    WriteTrigger(w, "KillTrigger", offer.KillTrigger.get());
    w.Int("LastActivationTimestamp", offer.LastActivationTimestamp);
    w.Int("OfferPriority", offer.OfferPriority);
    w.Text("OfferState",
           EnumText(OfferStateNames, static_cast<std::int32_t>(offer.OfferState), "OfferState"));
    w.StringList("PendingDismissEventsDisplayTypes", offer.PendingDismissEventsDisplayTypes);
    WriteTrigger(w, "PopupTrigger", offer.PopupTrigger.get());
    WriteTrigger(w, "ResetTrigger", offer.ResetTrigger.get());
    WriteTrigger(w, "ResumeTrigger", offer.ResumeTrigger.get());
    w.Int("StartTimestamp", offer.StartTimestamp);
    WriteTrigger(w, "StartTrigger", offer.StartTrigger.get());
    WriteTrigger(w, "WakeUpTrigger", offer.WakeUpTrigger.get());
    w.Begin("actionInfos");
    for (const ActionInfo& info : offer.actionInfos) {
        w.Begin("ActionInfo");
        w.Text("ActionId", info.ActionId);
        w.Int("Count", info.Count);
        w.End();
    }
    w.End();
    return w.Finish();
}

std::unique_ptr<Offer> ReadOfferRecord(const E& root) {
    auto offer = std::make_unique<Offer>();
    Offer& o = *offer;
    PromoXmlMembers members(root);
    // Shortens the many members that accept any trigger kind. It assigns the result directly, so a
    // nil element clears the slot, while a missing member leaves it as the new offer had it.
    auto trigger = [&](std::string_view name, std::unique_ptr<Trigger>& slot) {
        Member(members, name, [&](const E& e) { slot = ReadTrigger(e); });
    };
    trigger("BadgeEndTrigger", o.BadgeEndTrigger);
    Member(members, "CurrentTimestamp", [&](const E& e) { o.CurrentTimestamp = ReadInt64(e); });
    Member(members, "DismissTrigger", [&](const E& e) {
        std::unique_ptr<Trigger> read = ReadTrigger(e, "TriggerOnEvent");
        // The cast is valid because ReadTrigger, given "TriggerOnEvent", returns either null or an
        // object created as exactly that kind. Ownership moves with release and reset, and a null
        // pointer passes through unharmed.
        o.DismissTrigger.reset(static_cast<TriggerOnEvent*>(read.release()));
    });
    Member(members, "Displays", [&](const E& list) {
        list.ExpectType("ArrayOfPromotionDisplay");
        if (list.IsNil()) return;
        // Collected in a local list and assigned at the end, so an empty element sets an empty
        // list and nil, which returned above, leaves the optional unset.
        std::vector<PromotionDisplay> displays;
        for (const E& item : list.Items("PromotionDisplay")) displays.push_back(ReadDisplay(item));
        o.Displays = std::move(displays);
    });
    Member(members, "EndOfActivationTimestamp",
           [&](const E& e) { o.EndOfActivationTimestamp = ReadInt64(e); });
    Member(members, "EndTimestamp", [&](const E& e) { o.EndTimestamp = ReadInt64(e); });
    Member(members, "InterruptPromotion", [&](const E& e) { o.IsInterrupted = ReadBool(e); });
    trigger("InterruptTrigger", o.InterruptTrigger);
    Member(members, "IsAuto", [&](const E& e) { o.isAuto = ReadBool(e); });
    Member(members, "IsEnabled", [&](const E& e) { o.IsEnabled = ReadBool(e); });
    Member(members, "IsVisible", [&](const E& e) { o.isVisible = ReadBool(e); });
    trigger("KillTrigger", o.KillTrigger);
    Member(members, "LastActivationTimestamp", [&](const E& e) { o.LastActivationTimestamp = ReadInt64(e); });
    Member(members, "OfferPriority", [&](const E& e) { o.OfferPriority = ReadInt32(e); });
    Member(members, "OfferState", [&](const E& e) {
        o.OfferState = static_cast<OfferState>(EnumValue(e, OfferStateNames, "OfferState"));
    });
    Member(members, "PendingDismissEventsDisplayTypes",
           [&](const E& e) { o.PendingDismissEventsDisplayTypes = ReadStrings(e); });
    trigger("PopupTrigger", o.PopupTrigger);
    trigger("ResetTrigger", o.ResetTrigger);
    trigger("ResumeTrigger", o.ResumeTrigger);
    Member(members, "StartTimestamp", [&](const E& e) { o.StartTimestamp = ReadInt64(e); });
    trigger("StartTrigger", o.StartTrigger);
    trigger("WakeUpTrigger", o.WakeUpTrigger);
    Member(members, "actionInfos", [&](const E& list) {
        list.ExpectType("ArrayOfActionInfo");
        if (list.IsNil()) return;
        for (const E& item : list.Items("ActionInfo")) {
            Plain(item, "ActionInfo");
            ActionInfo info;
            PromoXmlMembers fields(item);
            Member(fields, "ActionId", [&](const E& e) { info.ActionId = ReadString(e); });
            Member(fields, "Count", [&](const E& e) { info.Count = ReadInt32(e); });
            fields.End();
            o.actionInfos.push_back(std::move(info));
        }
    });
    members.End();
    return offer;
}

}  // namespace

std::vector<std::uint8_t> PromoRecords::WriteOffer(const Offer& offer) { return WriteOfferRecord(offer); }

std::unique_ptr<Offer> PromoRecords::ReadOffer(std::span<const std::uint8_t> bytes) {
    PromoXmlDocument document(bytes, "Offer", PromoNs);
    // The root element is taken from the document, so the document has to stay alive until the
    // reading is done. The results own their data and can outlive both.
    const E root(document.Root(), 0);
    root.ExpectType("Offer");
    // A nil root is a valid record of no offer and gives null. Malformed content throws instead,
    // so callers can tell the two apart.
    if (root.IsNil()) return nullptr;
    return ReadOfferRecord(root);
}

// A bare number as the root content, without members. ReadTimestamp reads it with the 64-bit
// reader and refuses nil.
std::vector<std::uint8_t> PromoRecords::WriteTimestamp(std::int64_t timestamp) {
    W w("long", PromoNs);
    w.Content(std::to_string(timestamp));
    return w.Finish();
}

std::int64_t PromoRecords::ReadTimestamp(std::span<const std::uint8_t> bytes) {
    PromoXmlDocument document(bytes, "long", PromoNs);
    const E root(document.Root(), 0);
    return ReadInt64(root);
}

std::vector<std::uint8_t> PromoRecords::WriteText(const std::string& text) {
    W w("string", PromoNs);
    w.Content(text);
    return w.Finish();
}

std::string PromoRecords::ReadText(std::span<const std::uint8_t> bytes) {
    PromoXmlDocument document(bytes, "string", PromoNs);
    const E root(document.Root(), 0);
    // A nil root reads as an empty text here, where a nil timestamp is refused.
    return ReadString(root);
}

// Stores keys and values as two separate lists, "keys" first, each in its present order. The
// namespace is BaseNamespace, not the one the other records use, and ReadWaitingActions has to
// name the same one.
std::vector<std::uint8_t> PromoRecords::WriteWaitingActions(const WaitingActions& actions) {
    W w("WaitingActions", PromoXmlNames::BaseNamespace);
    w.StringList("keys", actions.keys);
    w.Begin("values");
    for (const WaitingAction& action : actions.values) {
        w.Begin("WaitingAction");
        WriteActionConfig(w, "ActionConfig", action.ActionConfig);
        WriteDisplayType(w, "DisplayType", action.DisplayType);
        w.End();
    }
    w.End();
    return w.Finish();
}

WaitingActions PromoRecords::ReadWaitingActions(std::span<const std::uint8_t> bytes) {
    PromoXmlDocument document(bytes, "WaitingActions", PromoXmlNames::BaseNamespace);
    const E root(document.Root(), 0);
    root.ExpectType("WaitingActions");
    WaitingActions actions;
    // A nil root gives an empty set of actions, not an error.
    if (root.IsNil()) return actions;
    PromoXmlMembers members(root);
    Member(members, "keys", [&](const E& e) { actions.keys = ReadStrings(e); });
    Member(members, "values", [&](const E& list) {
        list.ExpectType("ArrayOfWaitingAction");
        if (list.IsNil()) return;
        for (const E& item : list.Items("WaitingAction")) {
            Plain(item, "WaitingAction");
            // Both parts start from their defaults, so a waiting action that lacks one of its
            // members is still complete.
            WaitingAction action{ActionConfig{}, DisplayType{}};
            PromoXmlMembers fields(item);
            Member(fields, "ActionConfig", [&](const E& e) { action.ActionConfig = ReadActionConfig(e); });
            Member(fields, "DisplayType", [&](const E& e) { action.DisplayType = ReadDisplayType(e); });
            fields.End();
            actions.values.push_back(std::move(action));
        }
    });
    members.End();
    return actions;
}

// The root itself is the list, so an empty vector gives a root without items, and that reads back
// as an empty vector.
std::vector<std::uint8_t> PromoRecords::WriteActionConfigs(const std::vector<ActionConfig>& actions) {
    W w("ArrayOfActionConfig", PromoNs);
    for (const ActionConfig& action : actions) WriteActionConfig(w, "ActionConfig", action);
    return w.Finish();
}

std::vector<ActionConfig> PromoRecords::ReadActionConfigs(std::span<const std::uint8_t> bytes) {
    PromoXmlDocument document(bytes, "ArrayOfActionConfig", PromoNs);
    const E root(document.Root(), 0);
    root.ExpectType("ArrayOfActionConfig");
    std::vector<ActionConfig> actions;
    for (const E& item : root.Items("ActionConfig")) actions.push_back(ReadActionConfig(item));
    return actions;
}

std::vector<std::uint8_t> PromoRecords::WritePersistenceInfos(
    std::span<const PersistenceInfo* const> records) {
    W w("ArrayOfPersistenceInfo", PromoNs);
    // The pointers are borrowed for the duration of the call and must not be null, as each is
    // dereferenced without a test.
    for (const PersistenceInfo* record : records) {
        w.Begin("PersistenceInfo");
        w.Text("key", record->GetKey());
        w.StringList("resetEvents", record->GetResetEvents());
        WriteValue(w, "value", record->GetValue());
        w.End();
    }
    return w.Finish();
}

std::vector<StoredPersistenceInfo> PromoRecords::ReadPersistenceInfos(std::span<const std::uint8_t> bytes) {
    PromoXmlDocument document(bytes, "ArrayOfPersistenceInfo", PromoNs);
    const E root(document.Root(), 0);
    root.ExpectType("ArrayOfPersistenceInfo");
    std::vector<StoredPersistenceInfo> records;
    for (const E& item : root.Items("PersistenceInfo")) {
        Plain(item, "PersistenceInfo");
        // Returns plain stored values, not PersistenceInfo objects; building those from them is
        // left to the caller. A value that was empty when written is nil and comes back empty.
        StoredPersistenceInfo record;
        PromoXmlMembers members(item);
        Member(members, "key", [&](const E& e) { record.key = ReadString(e); });
        Member(members, "resetEvents", [&](const E& e) { record.resetEvents = ReadStrings(e); });
        Member(members, "value", [&](const E& e) { record.value = ReadValue(e); });
        members.End();
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::uint8_t> PromoRecords::WriteDataNode(const DataNode& node) {
    W w("DataNode", PromoNs);
    // The root element is already open under the name "DataNode", so just the members are added.
    // Going through WriteNode would nest a second element inside it.
    WriteNodeMembers(w, node);
    return w.Finish();
}

std::unique_ptr<DataNode> PromoRecords::ReadDataNode(std::span<const std::uint8_t> bytes) {
    PromoXmlDocument document(bytes, "DataNode", PromoNs);
    const E root(document.Root(), 0);
    // ReadNode checks the type and nil itself, so no test is needed here, and a nil root gives
    // null.
    return ReadNode(root);
}

std::unique_ptr<DataNode> PromoRecords::ReadLegacyTree(const std::vector<std::uint8_t>& bytes) {
    // Keeps an unreadable tree from stopping the caller: the cause is logged and null is returned.
    // A nil root also gives null but logs nothing, so the caller sees the same result for "no
    // tree" and "not readable".
    try {
        return ReadDataNode(bytes);
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("DataAccess: the stored tree cannot be read: ") + error.what());
        return nullptr;
    }
}

}  // namespace Orvex::PromoSystem
