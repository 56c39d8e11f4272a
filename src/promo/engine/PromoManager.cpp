/*
 * Ties the promotion engine to the game: keeps the installed hooks in one static State and passes
 * calls on to the PromoSystem instance and the event dispatcher. Initialize has to come first, as
 * the hook getters return null until hooks are installed. Game events enter through Publish and
 * wait in the dispatcher's queue until PublishQueuedEvents. Cleanup ends a session but leaves the
 * hooks in place.
 */
#include "promo/engine/PromoManager.h"

#include <chrono>

#include "platform/log/Log.h"
#include "platform/util/WallClock.h"
#include "promo/engine/ActionDelegate.h"
#include "promo/engine/AnalyticsDelegate.h"
#include "promo/engine/DataAccess.h"
#include "promo/engine/DataAccessDelegate.h"
#include "promo/engine/PromoAnalytics.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoSystem.h"
#include "promo/engine/notifications/NotificationManager.h"

namespace Orvex::PromoSystem {

namespace {

// Shares ownership of the hooks. DataAccess and PromoAnalytics are given raw pointers only, so
// this state has to keep the hooks alive for them.
struct State {
    bool isInitialized = false;
    PromoDelegates delegates;
};

State& Current() {
    static State state;
    return state;
}

// Fills an empty hook with a plain T, so T must be default-constructible and not abstract.
// EventsDelegate and DeliveryDelegate have pure virtual methods and could not be passed here.
template <class T>
void OrDefault(std::shared_ptr<T>& hook) {
    if (!hook) hook = std::make_shared<T>();
}

}  // namespace

void PromoManager::InitializeDelegates(PromoDelegates delegates) {
    OrDefault(delegates.ActionDelegate);
    OrDefault(delegates.ProductInfoDelegate);
    OrDefault(delegates.LocalizationDelegate);
    OrDefault(delegates.DataAccessDelegate);
    OrDefault(delegates.AnalyticsDelegate);
    OrDefault(delegates.NotificationDelegate);
    OrDefault(delegates.TimerDelegate);
    OrDefault(delegates.PersistenceDelegate);
    Current().delegates = std::move(delegates);
    // Read back from the state because the parameter has been moved from and its pointers are null
    // by now.
    const PromoDelegates& installed = Current().delegates;
    DataAccess::SetContext(DataAccessContext{installed.DataAccessDelegate.get(),
                                             &PromoSystem::Instance().DataAccessPersistenceManager()});
    PromoAnalytics::SetAnalyticsDelegate(installed.AnalyticsDelegate.get());
    PromoEventDispatcher::SetEnabledSwitchRefresh([] { PromoSystem::Instance().UpdateIsEnabled(); });
}

void PromoManager::Initialize(PromoDelegates delegates) {
    InitializeDelegates(std::move(delegates));
    // Inside PromoManager the method EventsDelegate hides the class of that name, hence the fully
    // qualified type.
    if (::Orvex::PromoSystem::EventsDelegate* events = EventsDelegate()) {
        events->RegisterInternal();
    } else {
        Platform::Log::Error("PromoManager: Initialize without an events hook");
    }
    PromoSystem::Instance().LoadSystemState();
    UpdateCurrentTimestamp();
    // Set last: an exception in a step above leaves the flag as it was.
    Current().isInitialized = true;
}

bool PromoManager::IsInitialized() noexcept { return Current().isInitialized; }

// Adds the UTC offset before counting seconds: ten seconds after the epoch in UTC, with an offset
// of one hour, the result is 3610, not 10. The value therefore jumps when the device's offset
// changes, and must not be mixed with true Unix timestamps.
std::int64_t PromoManager::GetDeviceTimestamp() {
    const Platform::IWallClock& clock = Platform::WallClock::Current();
    const auto local = clock.UtcNow() + clock.LocalUtcOffset();
    return std::chrono::duration_cast<std::chrono::seconds>(local.time_since_epoch()).count();
}

std::int64_t PromoManager::GetTimestamp() { return GetDeviceTimestamp(); }

void PromoManager::UpdateCurrentTimestamp() { PromoSystem::Instance().SetCurrentTimestamp(GetTimestamp()); }

std::int64_t PromoManager::CurrentTimestamp() { return PromoSystem::Instance().CurrentTimestamp(); }

void PromoManager::LoadCampaign(const std::vector<std::shared_ptr<OfferConfig>>& configs) {
    if (configs.empty()) return;
    PromoSystem::Instance().LoadStateWithConfiguration(configs);
}

void PromoManager::ProcessFocusedOffersState() { PromoSystem::Instance().ProcessFocusedOffersState(); }

void PromoManager::RegisterDisplayComponent(IPromotionComponent& component) {
    PromoSystem::Instance().RegisterDisplayComponent(component);
}

void PromoManager::UnregisterDisplayComponent(const IPromotionComponent& component) {
    PromoSystem::Instance().UnregisterDisplayComponent(component);
}

bool PromoManager::ShowOfferForDisplayType(std::string_view displayTypeName, Offer& offer) {
    return PromoSystem::Instance().ShowOfferForDisplayType(displayTypeName, offer);
}

// A false from AddEventToQueue means queuing is off; the event then goes out at once and its
// subscribers run before Publish returns.
void PromoManager::Publish(const std::string& eventName) {
    if (!PromoEventDispatcher::AddEventToQueue(eventName)) PromoEventDispatcher::PublishPromoEvent(eventName);
}

void PromoManager::PublishQueuedEvents() { PromoEventDispatcher::PublishQueuedEvents(); }

void PromoManager::SaveAllData() { PromoSystem::Instance().SaveAllData(); }

// Layout and events hooks may be absent, hence the null checks. The hooks are not released, so the
// getters still return them afterwards, but the events hook stays unregistered until it is
// registered again, as Initialize does.
void PromoManager::Cleanup() {
    PromoSystem::Instance().Cleanup();
    if (::Orvex::PromoSystem::LayoutDelegate* layout = LayoutDelegate()) layout->ClearDisplayTypes();
    if (::Orvex::PromoSystem::EventsDelegate* events = EventsDelegate()) events->UnregisterInternal();
    Current().isInitialized = false;
}

// Saves first, since Cleanup clears the state there is to save.
void PromoManager::SaveAllDataAndCleanup() {
    SaveAllData();
    Cleanup();
}

bool PromoManager::GetAllNotifications(std::optional<std::vector<Notification>>& notifications) {
    return NotificationManager::GetAllNotifications(notifications);
}

// The getters hand out pointers without ownership, to be fetched again after InitializeDelegates
// has replaced the hooks. Delivery, layout and events can be null even after Initialize.
ActionDelegate* PromoManager::ActionDelegate() { return Current().delegates.ActionDelegate.get(); }
ProductInfoDelegate* PromoManager::ProductInfoDelegate() {
    return Current().delegates.ProductInfoDelegate.get();
}
LocalizationDelegate* PromoManager::LocalizationDelegate() {
    return Current().delegates.LocalizationDelegate.get();
}
DataAccessDelegate* PromoManager::DataAccessDelegate() {
    return Current().delegates.DataAccessDelegate.get();
}
DeliveryDelegate* PromoManager::DeliveryDelegate() { return Current().delegates.DeliveryDelegate.get(); }
LayoutDelegate* PromoManager::LayoutDelegate() { return Current().delegates.LayoutDelegate.get(); }
AnalyticsDelegate* PromoManager::AnalyticsDelegate() { return Current().delegates.AnalyticsDelegate.get(); }
TimerDelegate* PromoManager::TimerDelegate() { return Current().delegates.TimerDelegate.get(); }
PersistenceDelegate* PromoManager::PersistenceDelegate() {
    return Current().delegates.PersistenceDelegate.get();
}
EventsDelegate* PromoManager::EventsDelegate() { return Current().delegates.EventsDelegate.get(); }
NotificationDelegate* PromoManager::NotificationDelegateForTests() {
    return Current().delegates.NotificationDelegate.get();
}

}  // namespace Orvex::PromoSystem
