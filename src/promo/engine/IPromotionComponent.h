#pragma once

#include <string>
#include <vector>

#include "promo/engine/OfferConfig.h"
#include "promo/engine/PromoAnalytics.h"

namespace Orvex::PromoSystem {

class Offer;

// One display of an offer as a component shows it; owned by its offer.
class PromotionDisplay {
public:
    PromotionDisplay(const PromotionDisplayConfig& config, std::string offerId) {
        SetState(config, std::move(offerId));
    }
    PromotionDisplay() = default;

    // Copies type, asset path, offer id and both switches; Shown stays.
    void SetState(const PromotionDisplayConfig& config, std::string offerId) {
        DisplayName = config.AssetPath;
        OfferId = std::move(offerId);
        DisplayType = config.Type;
        SendAnalyticsEvents = config.SendAnalyticsEvents;
        KeepInFocusIfDeactivatedWhileOnFocus = config.KeepInFocusIfDeactivatedWhileOnFocus;
    }

    std::string DisplayName;
    std::string OfferId;
    bool Shown = false;
    ::Orvex::PromoSystem::DisplayType DisplayType;
    TernaryBoolean SendAnalyticsEvents = TernaryBoolean::Default;
    TernaryBoolean KeepInFocusIfDeactivatedWhileOnFocus = TernaryBoolean::Default;
};

// What kind of display a component is, for the layout hook's default rule.
enum class PromotionComponentKind { Other, SingleDisplay, CyclicTable };

// How the promotion system talks to a display component. Main thread only.
// A component registers with PromoManager while enabled and unregisters
// before it goes; it also lists itself in PromotionComponentRegistry while it
// lives.
class IPromotionComponent {
public:
    virtual ~IPromotionComponent() = default;

    [[nodiscard]] virtual ::Orvex::PromoSystem::DisplayGenerationType DisplayGenerationType() const = 0;
    // Element 0 is the main display type.
    [[nodiscard]] virtual const std::vector<DisplayType>& DisplayTypes() const = 0;
    [[nodiscard]] virtual bool ShowsAutoDisplays() const = 0;
    // -1: no limit; 0: none.
    [[nodiscard]] virtual std::int32_t NumberOfDisplays() const = 0;
    [[nodiscard]] virtual bool IsShowingDisplay() const = 0;
    [[nodiscard]] virtual bool isActiveAndEnabled() const = 0;
    [[nodiscard]] virtual bool ShouldSendAnalyticsEvents() const = 0;
    virtual void OnOfferIsReady(Offer& offer, const std::vector<Offer*>& offers) = 0;
    virtual void OnOfferDeactivated(Offer& offer) = 0;
    virtual void OnRegister(const std::vector<Offer*>& offers) = 0;
    [[nodiscard]] virtual bool OfferMeetsRequirementsToShow(const Offer& offer) const = 0;
    virtual bool ShowOffer(Offer& offer) = 0;
    [[nodiscard]] virtual DisplayType GetMainDisplayType(bool isAnalyticsDisplayType) const = 0;
    virtual void CloseDisplay() = 0;

    // Not a promotion operation: which default display rule applies.
    [[nodiscard]] virtual PromotionComponentKind Kind() const { return PromotionComponentKind::Other; }
    // Not a promotion operation: the promotion system is about to let every
    // offer go (PromoSystem::Cleanup, after closing the displays). A
    // component that keeps offers drops them here; nothing by default.
    virtual void OnPromotionSystemCleared() {}
};

// The live promotion components in the order they were added (the headless
// stand-in for a scene search). Main thread only; borrowed pointers.
class PromotionComponentRegistry {
public:
    PromotionComponentRegistry() = delete;
    // Adding a component twice keeps its first place.
    static void Add(IPromotionComponent* component);
    static void Remove(IPromotionComponent* component);
    [[nodiscard]] static const std::vector<IPromotionComponent*>& Components();
};

}  // namespace Orvex::PromoSystem
