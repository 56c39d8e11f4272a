/*
 * Holds one named text value of the user as a piece of server content. The constructor and
 * SetContent both write through StoreContent, and Value reads the stored JSON value back as a text
 * or as nothing. SetContent lets only null and texts through, so ToDictionary can write the value
 * as either a text or null.
 */
#include "analytics/UserProperty.h"

#include <utility>

#include "analytics/OstrelLogger.h"

namespace Orvex::Ostrel {

namespace {

// Groups the JSON kinds for the error log, so Int32, Int64 and UInt64 all read as "integer". Null
// and String share the final "text", which SetContent never asks for because it accepts both.
std::string KindName(Core::Json::Kind kind) {
    switch (kind) {
        case Core::Json::Kind::Bool:
            return "boolean";
        case Core::Json::Kind::Int32:
        case Core::Json::Kind::Int64:
        case Core::Json::Kind::UInt64:
            return "integer";
        case Core::Json::Kind::Float:
        case Core::Json::Kind::Double:
            return "number";
        case Core::Json::Kind::List:
            return "list";
        case Core::Json::Kind::Map:
            return "object";
        case Core::Json::Kind::Null:
        case Core::Json::Kind::String:
            break;
    }
    return "text";
}

}  // namespace

UserProperty::UserProperty(const OstrelLogger& logger, std::string name, std::optional<std::string> value)
    : ServerContent(logger), name_(std::move(name)) {
    // Without a value nothing is stored here. An empty string still counts as a value, and is
    // later written as "" and not as null.
    if (value) {
        StoreContent(Core::Json::Value(std::move(*value)));
    }
}

std::optional<std::string> UserProperty::Value() const {
    if (const auto* text = RawContent().TryGet<std::string>()) {
        return *text;
    }
    return std::nullopt;
}

void UserProperty::SetContent(Core::Json::Value content) {
    if (!content.IsNull() && !content.Is<std::string>()) {
        // The value's kind only: contents are values of the user's.
        Logger().Error("Incompatible UserProperty's content type: " + KindName(content.GetKind()));
        return;
    }
    StoreContent(std::move(content));
}

// Only the type and the name decide: "level" with value "3" matches "level" with value "7". The
// cast gives null for any other kind of content, which then compares as different.
bool UserProperty::IsSameContent(const ServerContent& serverContent) const {
    const auto* other = dynamic_cast<const UserProperty*>(&serverContent);
    return other != nullptr && other->name_ == name_;
}

Core::Json::Map UserProperty::ToDictionary() const {
    Core::Json::Map map;
    map.Set("type", Core::Json::Value(Type()));
    map.Set("name", Core::Json::Value(name_));
    const std::optional<std::string> value = Value();
    map.Set("value", value ? Core::Json::Value(*value) : Core::Json::Value());
    return map;
}

}  // namespace Orvex::Ostrel
