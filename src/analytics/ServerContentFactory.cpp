/*
 * Picks a conversion by the object's "type" member and builds a user property from two text
 * members, whichever of the two layouts it came in. Failure is a null pointer plus one log line,
 * so callers only test the result.
 */
#include "analytics/ServerContentFactory.h"

#include <string>

#include "analytics/OstrelLogger.h"
#include "analytics/UserProperty.h"

namespace Orvex::Ostrel {

namespace {

// Logs name the object's size, never its text: contents are a user's values.
std::string Described(const Core::Json::Map& dictionary) {
    return "(object of " + std::to_string(Core::Json::Serialize(Core::Json::Value(dictionary)).size()) +
           " bytes)";
}

// An outside type name, cut so that a log line stays short.
constexpr std::size_t MaxLoggedTypeLength = 64;

}  // namespace

// A "type" that is present but not text counts as missing.
std::shared_ptr<ServerContent> ServerContentFactory::FromDictionary(const Core::Json::Map& dictionary,
                                                                    const OstrelLogger& logger) {
    std::string type;
    if (!ValueFromDictionary(dictionary, "type", type)) {
        logger.Error("type field missing on Ostrel server content: " + Described(dictionary));
        return nullptr;
    }
    if (type == UserProperty::ContentType) {
        return FromDictionaryToUserProperty(dictionary, logger);
    }
    if (type == "cms") {
        return FromCMSDictionaryToUserProperty(dictionary, logger);
    }
    // A type of 100 characters is logged as its first 64; a shorter one is logged whole.
    logger.Warning("Unknown Ostrel server content type: " + type.substr(0, MaxLoggedTypeLength));
    return nullptr;
}

std::shared_ptr<UserProperty> ServerContentFactory::FromDictionaryToUserProperty(
    const Core::Json::Map& dictionary, const OstrelLogger& logger) {
    std::string name;
    std::string value;
    // Both members must hold text: a "value" of 7 is refused, not converted, while an empty text
    // is accepted.
    if (ValueFromDictionary(dictionary, "name", name) && ValueFromDictionary(dictionary, "value", value)) {
        return std::make_shared<UserProperty>(logger, std::move(name), std::move(value));
    }
    logger.Error("Invalid user property content: " + Described(dictionary));
    return nullptr;
}

// The result is an ordinary user property, so nothing after this point can tell which layout it
// was read from. A malformed object is only a warning here, where the newer layout logs an error.
std::shared_ptr<UserProperty> ServerContentFactory::FromCMSDictionaryToUserProperty(
    const Core::Json::Map& dictionary, const OstrelLogger& logger) {
    std::string model;
    std::string segment;
    if (ValueFromDictionary(dictionary, "model", model) &&
        ValueFromDictionary(dictionary, "segment", segment)) {
        return std::make_shared<UserProperty>(logger, std::move(model), std::move(segment));
    }
    logger.Warning("Failed to convert legacy CMS to user_property due to Invalid CMS content: " +
                   Described(dictionary));
    return nullptr;
}

}  // namespace Orvex::Ostrel
