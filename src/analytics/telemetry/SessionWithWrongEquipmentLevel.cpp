/*
 * Reports an item above its maximum level to the crash reporter, with a list of product ids
 * already sent as the filter against repeats. The over-maximum event checks and extends the list,
 * and the session event empties it. Both callbacks use this object, so the subscriptions must not
 * outlive it.
 */
#include "analytics/telemetry/SessionWithWrongEquipmentLevel.h"

#include <algorithm>

#include "characters/CharacterServices.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/util/ReflectionHelper.h"
#include "platform/telemetry/CrashReporter.h"
#include "platform/util/TypeName.h"

namespace Corvalis::Telemetry {

namespace Events = Orvex::Corvalis::Events;
using Orvex::Core::GlobalEventDispatcher;

void SessionWithWrongEquipmentLevel::SubscribeToEvents() {
    overMaxLevel_ = GlobalEventDispatcher::Subscribe<Characters::EquipmentOverMaxLevelEvent>(
        [this](const Characters::EquipmentOverMaxLevelEvent& event) { OnEquipmentOverMaxLevel(event); });
    sessionCreated_ = GlobalEventDispatcher::Subscribe<Events::Network::OnSessionCreated>(
        [this](const Events::Network::OnSessionCreated&) { alreadySentEquipmentProductId_.clear(); });
}

// Keeps the list of sent ids, so subscribing again within the same session does not report an item
// twice.
void SessionWithWrongEquipmentLevel::UnsubscribeToEvents() {
    overMaxLevel_.Reset();
    sessionCreated_.Reset();
}

void SessionWithWrongEquipmentLevel::OnEquipmentOverMaxLevel(
    const Characters::EquipmentOverMaxLevelEvent& event) {
    // The product id alone decides: an item reported at level 12 of 10 is not reported again at
    // level 13.
    if (std::ranges::find(alreadySentEquipmentProductId_, event.ProductId) !=
        alreadySentEquipmentProductId_.end())
        return;
    alreadySentEquipmentProductId_.push_back(event.ProductId);
    auto& reporter = Platform::Telemetry::CrashReporter::Current();
    // The keys are set before the report is recorded, so that they are in place for it.
    reporter.SetCustomKey("ProductId", event.ProductId);
    reporter.SetCustomKey("CurrentEquipmentLevel", std::to_string(event.Level));
    reporter.SetCustomKey("MaxEquipmentLevel", std::to_string(event.MaxLevel));
    // Thrown and caught here, so that the report's stack is this place.
    try {
        throw EquipmentOverMaxLevelException();
    } catch (const EquipmentOverMaxLevelException& error) {
        reporter.RecordNonFatal(
            Orvex::Core::ReflectionHelper::DottedName(Platform::DemangledName(typeid(error))));
    }
}

}  // namespace Corvalis::Telemetry
