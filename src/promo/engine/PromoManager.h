#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "promo/engine/OfferConfig.h"

namespace Orvex::PromoSystem {

class ActionDelegate;
class AnalyticsDelegate;
class DataAccessDelegate;
class DeliveryDelegate;
class EventsDelegate;
class IPromotionComponent;
class LayoutDelegate;
class LocalizationDelegate;
class NotificationDelegate;
class Offer;
struct Notification;
class PersistenceDelegate;
class ProductInfoDelegate;
class TimerDelegate;

// The hooks the game hands to Initialize. Absent ones are replaced by base
// instances, except delivery, layout and events, which stay absent.
struct PromoDelegates {
    std::shared_ptr<::Orvex::PromoSystem::ActionDelegate> ActionDelegate;
    std::shared_ptr<::Orvex::PromoSystem::ProductInfoDelegate> ProductInfoDelegate;
    std::shared_ptr<::Orvex::PromoSystem::LocalizationDelegate> LocalizationDelegate;
    std::shared_ptr<::Orvex::PromoSystem::DataAccessDelegate> DataAccessDelegate;
    std::shared_ptr<::Orvex::PromoSystem::DeliveryDelegate> DeliveryDelegate;
    std::shared_ptr<::Orvex::PromoSystem::LayoutDelegate> LayoutDelegate;
    std::shared_ptr<::Orvex::PromoSystem::AnalyticsDelegate> AnalyticsDelegate;
    std::shared_ptr<::Orvex::PromoSystem::NotificationDelegate> NotificationDelegate;
    std::shared_ptr<::Orvex::PromoSystem::TimerDelegate> TimerDelegate;
    std::shared_ptr<::Orvex::PromoSystem::PersistenceDelegate> PersistenceDelegate;
    std::shared_ptr<::Orvex::PromoSystem::EventsDelegate> EventsDelegate;
};

// The promotion engine's entry point: holds the hooks, owns the clock, loads
// campaigns, registers components, publishes events and saves or clears all
// state. Main thread only.
class PromoManager {
public:
    PromoManager() = delete;

    // Installs the hooks (also as the data-access context, the analytics hook
    // and the enabled-switch refresh), registers the events hook, loads the
    // stored state and reads the clock. An absent events hook is logged and
    // skipped.
    static void Initialize(PromoDelegates delegates);
    static void InitializeDelegates(PromoDelegates delegates);
    [[nodiscard]] static bool IsInitialized() noexcept;

    // The device's local wall-clock date and time read as UTC, in whole seconds.
    [[nodiscard]] static std::int64_t GetDeviceTimestamp();
    // The clock source: GetDeviceTimestamp.
    [[nodiscard]] static std::int64_t GetTimestamp();
    static void UpdateCurrentTimestamp();
    [[nodiscard]] static std::int64_t CurrentTimestamp();
    static void LoadCampaign(const std::vector<std::shared_ptr<OfferConfig>>& configs);
    static void ProcessFocusedOffersState();
    static void RegisterDisplayComponent(IPromotionComponent& component);
    static void UnregisterDisplayComponent(const IPromotionComponent& component);
    static bool ShowOfferForDisplayType(std::string_view displayTypeName, Offer& offer);
    static void Publish(const std::string& eventName);
    static void PublishQueuedEvents();
    static void SaveAllData();
    // Clears the system, the display types, unregisters the events hook.
    static void Cleanup();
    static void SaveAllDataAndCleanup();
    // The notifications that should be pending now (NotificationManager).
    static bool GetAllNotifications(std::optional<std::vector<Notification>>& notifications);

    [[nodiscard]] static ::Orvex::PromoSystem::ActionDelegate* ActionDelegate();
    [[nodiscard]] static ::Orvex::PromoSystem::ProductInfoDelegate* ProductInfoDelegate();
    [[nodiscard]] static ::Orvex::PromoSystem::LocalizationDelegate* LocalizationDelegate();
    [[nodiscard]] static ::Orvex::PromoSystem::DataAccessDelegate* DataAccessDelegate();
    [[nodiscard]] static ::Orvex::PromoSystem::DeliveryDelegate* DeliveryDelegate();
    [[nodiscard]] static ::Orvex::PromoSystem::LayoutDelegate* LayoutDelegate();
    [[nodiscard]] static ::Orvex::PromoSystem::AnalyticsDelegate* AnalyticsDelegate();
    [[nodiscard]] static ::Orvex::PromoSystem::TimerDelegate* TimerDelegate();
    [[nodiscard]] static ::Orvex::PromoSystem::PersistenceDelegate* PersistenceDelegate();
    [[nodiscard]] static ::Orvex::PromoSystem::EventsDelegate* EventsDelegate();
    // For tests of the defaults (no public getter otherwise).
    [[nodiscard]] static ::Orvex::PromoSystem::NotificationDelegate* NotificationDelegateForTests();
};

}  // namespace Orvex::PromoSystem
