#pragma once

#include <memory>

namespace Orvex::PromoSystem {

class ActionDelegate;
class AnalyticsDelegate;
class DataAccessDelegate;
class DeliveryDelegate;
class EventsDelegate;
class LocalizationDelegate;
class ProductInfoDelegate;
class UpdatableLayoutDelegate;

// The eight hooks the game's installer binds for the promotion start-up step.
struct PromoStartupDelegates {
    std::shared_ptr<::Orvex::PromoSystem::ActionDelegate> ActionDelegate;
    std::shared_ptr<::Orvex::PromoSystem::ProductInfoDelegate> ProductInfoDelegate;
    std::shared_ptr<::Orvex::PromoSystem::DataAccessDelegate> DataAccessDelegate;
    std::shared_ptr<::Orvex::PromoSystem::DeliveryDelegate> DeliveryDelegate;
    std::shared_ptr<::Orvex::PromoSystem::UpdatableLayoutDelegate> UpdatableLayoutDelegate;
    std::shared_ptr<::Orvex::PromoSystem::AnalyticsDelegate> AnalyticsDelegate;
    std::shared_ptr<::Orvex::PromoSystem::LocalizationDelegate> LocalizationDelegate;
    std::shared_ptr<::Orvex::PromoSystem::EventsDelegate> EventsDelegate;
};

// What the application's promotion start-up step needs of the promotion
// engine. Called on the main thread by that step: Initialize and
// RequestConfiguration once per entry of the step, the loaded flags once per
// frame until both hold, AdvanceClock every frame the step is subscribed,
// OnApplicationPause from the application's pause notification, and Reset
// from the reconnection path.
class IPromoEngineStartup {
public:
    virtual ~IPromoEngineStartup() = default;

    // Starts the engine with the hooks: the action, product-info,
    // localisation, data-access, delivery, layout and analytics hooks, no
    // notification, timer or persistence hook (the engine's defaults), and
    // the events hook.
    virtual void Initialize(const PromoStartupDelegates& delegates) = 0;
    // Asks the engine's delivery hook for the campaign configuration and its
    // layout hook for the display types; both load in the background.
    virtual void RequestConfiguration() = 0;
    // The engine's delivery hook has handed over every campaign it loads.
    [[nodiscard]] virtual bool AreConfigurationsLoaded() const = 0;
    // The engine's layout hook has its display types.
    [[nodiscard]] virtual bool AreDisplayTypesLoaded() const = 0;
    // Advances the promotion clock to the device's time (once per frame).
    virtual void AdvanceClock() = 0;
    // Saves all promotion state when the application is being paused;
    // nothing on resume.
    virtual void OnApplicationPause(bool paused) = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // When the engine is initialised: saves all promotion state, then clears
    // the engine. Nothing otherwise.
    virtual void Reset() = 0;
};

// The start-up seam over PromoManager.
class PromoManagerStartup final : public IPromoEngineStartup {
public:
    void Initialize(const PromoStartupDelegates& delegates) override;
    void RequestConfiguration() override;
    [[nodiscard]] bool AreConfigurationsLoaded() const override;
    [[nodiscard]] bool AreDisplayTypesLoaded() const override;
    void AdvanceClock() override;
    void OnApplicationPause(bool paused) override;
    [[nodiscard]] bool IsInitialized() const override;
    void Reset() override;
};

}  // namespace Orvex::PromoSystem
