/*
 * Writes both ids as JSON text; an unset id becomes a default JSON value, so both keys are present
 * whatever has been set.
 */
#include "analytics/GlobalParameters.h"

#include "core/util/Json.h"

namespace Orvex::Ostrel {

namespace {

Core::Json::Value OrNull(const std::optional<std::string>& text) {
    return text ? Core::Json::Value(*text) : Core::Json::Value();
}

}  // namespace

std::string GlobalParameters::Serialize() const {
    Core::Json::Map map;
    map.Set("user_id", OrNull(userId_));
    map.Set("session_id", OrNull(sessionId_));
    return Core::Json::Serialize(Core::Json::Value(std::move(map)));
}

}  // namespace Orvex::Ostrel
