#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "promo/displays/IPromotionComponentManager.h"
#include "promo/engine/IPromotionComponent.h"
#include "promo/engine/OfferConfig.h"
#include "promo/engine/PromoAnalytics.h"
#include "promo/engine/PromoDelegates.h"

namespace Platform {
class GameObject;
namespace Assets {
class NodeTemplate;
}
}  // namespace Platform

namespace Orvex::PromoSystem {

class IPromoSetComponent;
class Offer;

// An offer's layout as the delivery hook hands it over: an object template
// of the asset-addressing system.
using LayoutTemplate = std::shared_ptr<const Platform::Assets::NodeTemplate>;

// The screen component that shows offers of one or more display types; the
// base of the single display, the auto-rotating displays and the cyclic
// table. Main thread only.
//
// Life: the enable hook finds the display manager on the same node, lists
// the component among the live promotion components and registers it with
// the promotion system, which answers with one OnRegister; then any number
// of OnOfferIsReady, OnOfferDeactivated, ShowOffer, CloseDisplay and Refresh
// calls; the disable hook unregisters it, closes what it shows and destroys
// its layout instances.
//
// Offers are owned by the promotion system; the component keeps borrowed
// pointers, which the system clears (OnPromotionSystemCleared) before it
// lets its offers go. Layout instances are owned by the component
// (offerIdToLayout) and held by weak handles.
//
// Invariants: OffersOfType and DisplaysToShow are parallel lists (entry i of
// DisplaysToShow is the main-type display of offer i); CurrentOffer is the
// entry at currentOfferIndex whenever that index is 0 or more, and null when
// it is -1; offerIdToLayout holds at most one instance per offer id;
// currentDisplayObject, when set, is one of those instances.
class PromotionComponent : public Platform::Component,
                           public IPromotionComponent,
                           public IRefreshablePromotionComponent {
public:
    // The index before the first, which selects the last offer.
    static constexpr std::int32_t GetPreviousOfferValue = -1;
    // Clears the current offer.
    static constexpr std::int32_t ResetOfferValue = -2;
    // Also clears the current offer (the lowest 32-bit value).
    static constexpr std::int32_t LowestOfferValue = INT32_MIN;
    // The display type name of types without a registered name: sends no impression.
    static constexpr const char* UnnamedDisplayTypeName = "Error";

    ~PromotionComponent() override;

    // Set in the screen's layout. Element 0 of displayTypes is the main type.
    std::vector<DisplayType> displayTypes;
    std::string promotionComponentName;
    // Components of one family share one cooldown state.
    std::string promotionComponentFamily;
    // Most offers the system hands over: -1 no limit, 0 none.
    std::int32_t numberOfDisplays = -1;
    // Seconds between two automatic displays.
    std::uint32_t autoCooldownSeconds = 0;
    bool showsAutoDisplays = false;
    TernaryBoolean sendAnalyticsEvents = TernaryBoolean::Yes;
    TernaryBoolean keepInFocusIfDeactivatedWhileOnFocus = TernaryBoolean::No;
    // The exit button's object template (a template object, see
    // Platform::Prefab); none: no exit button.
    Platform::Handle<Platform::GameObject> exitButtonTemplate;

    // IPromotionComponent.
    [[nodiscard]] ::Orvex::PromoSystem::DisplayGenerationType DisplayGenerationType() const final {
        return displayGenerationType;
    }
    [[nodiscard]] const std::vector<DisplayType>& DisplayTypes() const final { return displayTypes; }
    [[nodiscard]] bool ShowsAutoDisplays() const override { return showsAutoDisplays; }
    [[nodiscard]] std::int32_t NumberOfDisplays() const override { return numberOfDisplays; }
    [[nodiscard]] bool IsShowingDisplay() const final { return currentDisplayObject.Get() != nullptr; }
    [[nodiscard]] bool isActiveAndEnabled() const final { return IsActiveAndEnabled(); }
    // The current offer's main-type display decides unless it says Default;
    // then the component's setting. False without a current offer.
    [[nodiscard]] bool ShouldSendAnalyticsEvents() const final;
    void OnOfferIsReady(Offer& offer, const std::vector<Offer*>& offers) override;
    void OnOfferDeactivated(Offer& offer) override;
    void OnRegister(const std::vector<Offer*>& offers) override;
    // The offer has a display of the main type.
    [[nodiscard]] bool OfferMeetsRequirementsToShow(const Offer& offer) const override;
    // Clears IsCurrentDisplayAuto; true.
    bool ShowOffer(Offer& offer) override;
    // Element 0 of displayTypes whatever the argument.
    [[nodiscard]] DisplayType GetMainDisplayType(bool isAnalyticsDisplayType) const override;
    void CloseDisplay() override;
    void OnPromotionSystemCleared() override;

    // HasDisplaysToShow.
    [[nodiscard]] virtual bool CanShow() const { return HasDisplaysToShow(); }
    // Requests the current offer's layout when nothing is on screen and the
    // layout hook allows this component to show.
    void Refresh() override;
    // Empties both lists and clears the current offer.
    virtual void OnPromotionSystemLoad();
    virtual void GetNextOffer() = 0;
    // SetOfferDisplayed.
    virtual void AddDisplayToScene(Platform::GameObject* object, const std::string& offerId);
    // Called once a layout is on screen: focus, Shown, impression.
    virtual void SetOfferDisplayed(Platform::GameObject* object, const std::string& offerId);
    // Whether a newly ready offer's layout is loaded ahead; true.
    [[nodiscard]] virtual bool ShouldFetchAssetForOffer(std::int32_t offerIndex) const;
    // A loaded layout: instantiated and added to the scene when it is the
    // current offer's; dropped otherwise (a look-ahead load).
    virtual void ReceivedLayout(const LayoutTemplate& layoutTemplate, const std::string& offerId,
                                DisplayType displayType);

    // The current-offer index. Writing v: no offers or v < -1 clears the
    // current offer (index -1); -1 selects the last offer, v >= count the
    // first; otherwise offer v.
    [[nodiscard]] std::int32_t CurrentOfferIndex() const noexcept { return currentOfferIndex; }
    void SetCurrentOfferIndex(std::int32_t value);
    [[nodiscard]] bool HasDisplaysToShow() const noexcept {
        return DisplaysToShow && !DisplaysToShow->empty();
    }
    [[nodiscard]] bool ShouldKeepInFocusIfDeactivatedWhileOnFocus() const;
    // The first index whose offer has that offerId; -1 when none.
    [[nodiscard]] std::int32_t GetOfferIndexInList(const std::string& offerId) const;
    [[nodiscard]] bool OfferIndexInListIsValid(std::int32_t index) const noexcept;
    // Tells the current offer its main-type display was dismissed.
    void SendGotDismissedEvents();
    // A close click event for the current offer.
    void OnBackButtonPress();
    // Shows the display's layout: a live instance at once, else a load
    // through the delivery hook that ends in ReceivedLayout.
    void RequestLayoutFromPromotionDisplay(const PromotionDisplay* display);
    // A new instance of the layout bound to `offer`, under `parent` (null: a
    // root node), deactivated. Null for a missing template.
    Platform::GameObject* InstantiateLayout(const LayoutTemplate& layoutTemplate, Offer& offer,
                                            Platform::GameObject* parent);
    // Destroys every instance of offerIdToLayout and empties it.
    void DestroyLayouts();

    [[nodiscard]] TernaryBoolean SendAnalyticsEvents() const noexcept { return sendAnalyticsEvents; }
    [[nodiscard]] TernaryBoolean KeepInFocusIfDeactivatedWhileOnFocus() const noexcept {
        return keepInFocusIfDeactivatedWhileOnFocus;
    }
    [[nodiscard]] const std::string& PromotionComponentName() const noexcept {
        return promotionComponentName;
    }
    [[nodiscard]] const std::string& PromotionComponentFamily() const noexcept {
        return promotionComponentFamily;
    }
    // The registered name of the main display type ("Error" when none).
    [[nodiscard]] std::string MainDisplayTypeName() const;

    // The cooldown state: one text per key in the promotion records of the
    // domain "PromoSystem". The key is the family when it is not empty, else
    // the component's name.
    [[nodiscard]] std::string CooldownKey() const;
    [[nodiscard]] std::optional<std::string> LoadCooldownState() const;
    void SaveCooldownState(const std::string& value) const;
    // The promotion clock's current time, whole Unix seconds.
    [[nodiscard]] static std::int64_t CurrentTime();
    // A stored time read back as a number; none for text that is not one.
    [[nodiscard]] static std::optional<double> ParseTime(const std::string& text);

    // What the component holds, for the display managers and tests.
    [[nodiscard]] Offer* GetCurrentOffer() const noexcept { return CurrentOffer; }
    [[nodiscard]] const std::vector<Offer*>& GetOffersOfType() const noexcept { return OffersOfType; }
    [[nodiscard]] const std::optional<std::vector<PromotionDisplay>>& GetDisplaysToShow() const noexcept {
        return DisplaysToShow;
    }
    [[nodiscard]] bool GetIsCurrentDisplayAuto() const noexcept { return IsCurrentDisplayAuto; }
    [[nodiscard]] bool HasOfferInQueue() const noexcept { return hasOfferInQueue; }
    [[nodiscard]] Platform::GameObject* CurrentDisplayObject() const noexcept {
        return currentDisplayObject.Get();
    }
    [[nodiscard]] const std::map<std::string, Platform::Handle<Platform::GameObject>>& OfferIdToLayout()
        const noexcept {
        return offerIdToLayout;
    }
    [[nodiscard]] IGenericPromotionComponentManager* ComponentManager() const noexcept {
        return componentManager;
    }

protected:
    PromotionComponent() = default;

    // The engine's hooks: OnEnable joins the live promotion components, then
    // runs EnableHook; OnDisable runs DisableHook, then leaves them;
    // OnDestroy destroys the layout instances left.
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() override;
    // The enable hook: finds the manager on the same node and registers with
    // the promotion system (which answers with OnRegister).
    virtual void EnableHook();
    // The disable hook: unregisters, closes what is on screen, destroys the
    // layout instances.
    virtual void DisableHook();
    // Finds the display manager on the same node (none: null).
    void FindComponentManager();

    // Helpers of the display kinds.
    // The main-type display of the offer as the offer holds it now; null when none.
    [[nodiscard]] PromotionDisplay* MainDisplayOf(const Offer& offer) const;
    // The first promo set component on the instance or on the objects under
    // it whose own active flag is set (the instance's own flag does not
    // count: it stays inactive until shown); null when none.
    [[nodiscard]] static IPromoSetComponent* FindPromoSet(const Platform::GameObject& instance);
    // The entry of DisplaysToShow at currentOfferIndex; null when none.
    [[nodiscard]] const PromotionDisplay* CurrentDisplay() const;
    // RequestLayoutFromPromotionDisplay for the current offer's display.
    void RequestCurrentOfferLayout() { RequestLayoutFromPromotionDisplay(CurrentDisplay()); }
    // The live instance for the offer id; null when none.
    [[nodiscard]] Platform::GameObject* LayoutFor(const std::string& offerId) const;
    // Removes the offer and its display at `index` from both lists.
    void RemoveAt(std::int32_t index);
    // The layout hook's display rule for this component (true without a hook).
    [[nodiscard]] bool LayoutAllowsShowing() const;
    // Asks the layout hook to refresh every promotion component.
    static void RefreshAllPromotionComponents();

    std::map<std::string, Platform::Handle<Platform::GameObject>> offerIdToLayout;
    Offer* CurrentOffer = nullptr;
    std::vector<Offer*> OffersOfType;
    bool IsCurrentDisplayAuto = false;
    ::Orvex::PromoSystem::DisplayGenerationType displayGenerationType = DisplayGenerationType::Auto;
    // Copies of the offers' main-type displays, as they were when listed.
    std::optional<std::vector<PromotionDisplay>> DisplaysToShow;
    std::int32_t currentOfferIndex = -1;
    bool hasOfferInQueue = false;
    Platform::Handle<Platform::GameObject> currentDisplayObject;
    bool disabling = false;
    // Borrowed: a component on the same node.
    IGenericPromotionComponentManager* componentManager = nullptr;
};

// Interprets a delivery hook's layout value (std::any): the object template
// it holds, null for anything else.
[[nodiscard]] LayoutTemplate LayoutTemplateFrom(const std::any& layout);

}  // namespace Orvex::PromoSystem
