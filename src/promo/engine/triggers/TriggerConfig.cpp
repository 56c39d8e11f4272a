/*
 * Makes two config properties writable by name: a constant table pairs each name with a setter,
 * and ProcessDataAccesses passes the config itself as the target to be written.
 */
#include "promo/engine/triggers/TriggerConfig.h"

#include <array>

namespace Orvex::PromoSystem {

namespace {

DataAccessWriteResult SetWillActivate(DataAccessTarget& target, const DataAccessValue& value) {
    // A target of another type yields WrongKind and nothing is written.
    auto* config = dynamic_cast<TriggerConfig*>(&target);
    return config != nullptr ? SetBool(config->willActivate, value) : DataAccessWriteResult::WrongKind;
}

DataAccessWriteResult SetOnActivateEvents(DataAccessTarget& target, const DataAccessValue& value) {
    auto* config = dynamic_cast<TriggerConfig*>(&target);
    return config != nullptr ? SetStringList(config->onActivateEvents, value)
                             : DataAccessWriteResult::WrongKind;
}

constexpr std::array<DataAccessProperty, 2> Properties{{
    {"WillActivate", SetWillActivate},
    {"OnActivateEvents", SetOnActivateEvents},
}};

}  // namespace

void TriggerConfig::OnValidate() {}

// The fully qualified call reaches the namespace function; the unqualified name would find this
// member instead.
void TriggerConfig::ProcessDataAccesses(std::span<const std::string_view> propertyNames) {
    ::Orvex::PromoSystem::ProcessDataAccesses(DataAccessDictionary, propertyNames, *this);
}

const DataAccessProperty* TriggerConfig::FindDataAccessProperty(std::string_view propertyName) const {
    return FindIn(Properties, propertyName);
}

}  // namespace Orvex::PromoSystem
