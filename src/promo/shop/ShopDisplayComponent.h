#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"
#include "platform/ui/ScrollView.h"
#include "platform/util/EventSource.h"
#include "promo/displays/PromotionComponent.h"
#include "promo/engine/IPromotionComponent.h"
#include "promo/engine/OfferConfig.h"
#include "promo/engine/PromoAnalytics.h"
#include "promo/shop/SectionSegment.h"
#include "promo/shop/SegmentInformation.h"
#include "promo/shop/ShopModel.h"
#include "promo/shop/ShopViewsHolder.h"

namespace Platform {
class Canvas;
}

namespace Orvex::Shop {

struct ShopUpdateChanges;

// An offer of a shop section and its layout template for the section's
// display type (empty until loaded, and when the load failed).
struct OfferTemplatePair {
    PromoSystem::Offer* Offer = nullptr;
    Platform::Handle<Platform::GameObject> Template;
};

// The shop's list: a promotion component (it registers with the promotion
// system for its display types and receives their offers at registration)
// and the adapter of a virtualised scroll view. It groups the offers by
// section, asks the delivery hook for each offer's layout, builds the flat
// item list (offer cards, grid containers, separators, spacers) segment by
// segment while measuring it, keeps per-segment bookkeeping, scrolls to a
// section, segment or offer on request, reports the section in focus, and
// removes a deactivated offer in place. ShopManager drives it. Main thread
// only.
//
// Life: created (the content padding takes the screen's unsafe margins when
// horizontal) → enabled (registration: OnRegister with the offers) →
// ProcessShopOffers → LoadShopTemplates → ShopTemplatesAreInitialized →
// AddPromoModelsToScrollView (once per component) → live (removals,
// redirects, focus) → disabled (unregistration) → destroyed (every model's
// UnloadAssets, then CloseDisplay). The list only loses offers: an offer
// ready after registration is not added.
//
// Ownership: offers are the promotion system's (borrowed; forgotten in
// OnPromotionSystemCleared); the layout templates made from the delivery
// hook's answers are owned here and destroyed with the component; models
// live in Data (shared with the holders that show them); backgrounds are
// children of the viewport, owned by the engine and tracked in
// sectionsInformation.
class ShopDisplayComponent final : public Platform::ScrollViewAdapter<ShopViewsHolder>,
                                   public PromoSystem::IPromotionComponent {
public:
    using ItemList = Platform::ScrollItemList<std::shared_ptr<ShopModel>>;

    // The smallest fall of a grid's length that resizes its item.
    static constexpr float LengthComparisonTolerance = 0.001f;

    ~ShopDisplayComponent() override;

    // Configured. The first display type stands in for a missing one in a redirect.
    std::vector<PromoSystem::DisplayType> displayTypes;
    // Its name is the display name of impression events.
    PromoSystem::DisplayType analyticsDisplayType;
    std::string promotionComponentName;
    std::string promotionComponentFamily;
    std::int32_t numberOfDisplays = -1;
    bool showsAutoDisplays = false;
    PromoSystem::TernaryBoolean sendAnalyticsEvents = PromoSystem::TernaryBoolean::Yes;
    PromoSystem::TernaryBoolean keepInFocusIfDeactivatedWhileOnFocus = PromoSystem::TernaryBoolean::Yes;
    // The template of the spacer items of segments with a background.
    Platform::Handle<Platform::GameObject> backgroundPaddingObject;

    // Every requested template arrived, or one failed.
    bool ShopTemplatesAreInitialized = false;
    // The item list, bound to this scroll view; made by LoadShopTemplates.
    std::unique_ptr<ItemList> Data;
    // The offer last presented or acted on, and its display type.
    PromoSystem::DisplayType CurrentDisplayType;
    PromoSystem::Offer* CurrentOffer = nullptr;

    // Raised with the section that came into focus while scrolling.
    Platform::EventSource<PromoSystem::DisplayType> OnFocusedSectionChanged;
    // Raised with a section whose last offer left the list.
    Platform::EventSource<PromoSystem::DisplayType> OnSectionRemoved;

    // IPromotionComponent.
    [[nodiscard]] PromoSystem::DisplayGenerationType DisplayGenerationType() const override {
        return PromoSystem::DisplayGenerationType::Manual;
    }
    [[nodiscard]] const std::vector<PromoSystem::DisplayType>& DisplayTypes() const override {
        return displayTypes;
    }
    [[nodiscard]] bool ShowsAutoDisplays() const override { return showsAutoDisplays; }
    [[nodiscard]] std::int32_t NumberOfDisplays() const override { return numberOfDisplays; }
    [[nodiscard]] bool IsShowingDisplay() const override { return true; }
    [[nodiscard]] bool isActiveAndEnabled() const override { return IsActiveAndEnabled(); }
    // CurrentOffer's display for CurrentDisplayType decides; Default (or no
    // such display) falls back to sendAnalyticsEvents.
    [[nodiscard]] bool ShouldSendAnalyticsEvents() const override;
    // Nothing: an open shop gains no offers.
    void OnOfferIsReady(PromoSystem::Offer& offer, const std::vector<PromoSystem::Offer*>& offers) override;
    // Removes the offer from the list in place, when the scroll view is
    // initialized and the offer is one of registeredOffers.
    void OnOfferDeactivated(PromoSystem::Offer& offer) override;
    void OnRegister(const std::vector<PromoSystem::Offer*>& offers) override;
    [[nodiscard]] bool OfferMeetsRequirementsToShow(const PromoSystem::Offer& offer) const override;
    // Nothing; false: the shop shows offers only through its list.
    bool ShowOffer(PromoSystem::Offer& offer) override;
    [[nodiscard]] PromoSystem::DisplayType GetMainDisplayType(bool isAnalyticsDisplayType) const override;
    // Sends CurrentOffer's dismissed events for CurrentDisplayType.
    void CloseDisplay() override;
    // Forgets every offer (the system is about to let them go).
    void OnPromotionSystemCleared() override;

    [[nodiscard]] const std::string& PromotionComponentName() const noexcept {
        return promotionComponentName;
    }
    [[nodiscard]] const std::string& PromotionComponentFamily() const noexcept {
        return promotionComponentFamily;
    }
    [[nodiscard]] PromoSystem::TernaryBoolean SendAnalyticsEvents() const noexcept {
        return sendAnalyticsEvents;
    }
    [[nodiscard]] PromoSystem::TernaryBoolean KeepInFocusIfDeactivatedWhileOnFocus() const noexcept {
        return keepInFocusIfDeactivatedWhileOnFocus;
    }
    // The display's setting; Default falls back to the component's. True for Yes.
    [[nodiscard]] bool ShouldKeepInFocusIfDeactivatedWhileOnFocus(
        const PromoSystem::PromotionDisplay& display) const;

    // For ShopManager, in the order it calls them.
    // Groups registeredOffers (in their priority order) by the given display
    // types; returns the types that got their first pair in this call.
    std::set<PromoSystem::DisplayType> ProcessShopOffers(const std::vector<PromoSystem::DisplayType>& types);
    // Makes Data, requests every collected offer's layout at once and starts
    // the per-frame wait that sets ShopTemplatesAreInitialized.
    void LoadShopTemplates();
    // Builds the list from each section's segments. A second build, or a
    // section already built, throws ArgumentException. Offers whose layout
    // did not load are left out (a warning names each).
    void AddPromoModelsToScrollView(
        const std::map<PromoSystem::DisplayType, std::vector<SectionSegment>>& segments);
    // Scrolls to a section (segmentId negative), one of its segments, or an
    // offer's card (centred; an offer not shown as a card: the list's first
    // item). A short block is centred, a long one starts at the viewport's
    // start. Jumps with skipAnimation; otherwise animates over `duration`
    // seconds (replacing a running scroll) and takes the section as the
    // focused one. A null type means the first of displayTypes; a type
    // without a section does nothing.
    void RedirectToShopSection(std::optional<PromoSystem::DisplayType> displayType, std::int32_t segmentId,
                               PromoSystem::Offer* offer, bool skipAnimation, float duration);
    // The section of the item nearest to the probe point (offset along a
    // horizontal list, 1 − offset along a vertical one) becomes the focused
    // one, raising OnFocusedSectionChanged when it changed. Nothing while a
    // scroll animation runs.
    void CalculateCurrentSection(float normalizedViewportOffsetForSectionUpdate);

    // Before an action of a list item runs: that offer and the item's display type become the current ones.
    void UpdateCurrentOfferAndDisplayType(PromoSystem::Offer& offer, PromoSystem::DisplayType displayType);
    // Starts a fade-in (PromoViewsHolder::ShowLayout) as a routine of the list.
    void StartFadeIn(Platform::Enumerator fade);

    // The list's state, for the shop manager and tests.
    [[nodiscard]] const std::vector<PromoSystem::Offer*>& RegisteredOffers() const noexcept {
        return registeredOffers;
    }
    [[nodiscard]] const std::vector<std::pair<PromoSystem::DisplayType, std::vector<OfferTemplatePair>>>&
    OfferTemplatePairListDictionary() const noexcept {
        return offerTemplatePairListDictionary;
    }
    [[nodiscard]] const std::map<PromoSystem::DisplayType, SegmentInformationMap>& SectionsInformation()
        const noexcept {
        return sectionsInformation;
    }
    [[nodiscard]] float ShopLength() const noexcept { return shopLength; }
    [[nodiscard]] PromoSystem::DisplayType FocusedDisplayTypeTab() const noexcept {
        return focusedDisplayTypeTab;
    }
    [[nodiscard]] bool ErrorOnTemplateInitialization() const noexcept {
        return errorOnTemplateInitialization;
    }

protected:
    // Creation: finds the canvas, widens a horizontal list's padding by the
    // screen's unsafe margins, makes the scroll view's content.
    void Awake() override;
    // The scroll view's enable step, then registration.
    void OnEnable() override;
    // Unregistration, then the scroll view's disable step.
    void OnDisable() override;
    // The scroll view's destroy step, every model's UnloadAssets, CloseDisplay.
    void OnDestroy() override;

    // The size step: an inserted item's length becomes its size; the list's
    // length grows by it and the spacing, and so does the current background's
    // unless the item is a separator.
    void CollectItemsSizes(Platform::ItemCountChangeMode changeMode, int count,
                           int indexIfInsertingOrRemoving, Platform::ItemsSizes& itemsSizes) override;
    [[nodiscard]] std::unique_ptr<ShopViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(ShopViewsHolder& newOrRecycled) override;
    // Only a holder made from the same template (equal Id) shows the item.
    [[nodiscard]] bool IsRecyclable(ShopViewsHolder& potentiallyRecyclable,
                                    int indexOfItemThatWillBecomeVisible,
                                    double heightOfItemThatWillBecomeVisible) override;

private:
    using PairList = std::vector<OfferTemplatePair>;
    // Runs `step` for each pair from `processed` to end − 1, then counts
    // the offer's focus when the display keeps it.
    template <class Step>
    void ProcessSegment(PromoSystem::DisplayType displayType, PairList& pairs, std::int32_t& processed,
                        std::int32_t end, Step&& step);
    void ProcessSimpleLayoutSegment(PromoSystem::DisplayType displayType, const SectionSegment& segment,
                                    std::int32_t segmentId, SegmentInformation& information, PairList& pairs,
                                    std::int32_t& processed, std::int32_t end);
    void Append(std::shared_ptr<ShopModel> model);
    void ReceivedLayoutObject(const PromoSystem::LayoutTemplate& layoutTemplate, const std::string& offerId,
                              PromoSystem::DisplayType displayType);
    // The template object of a loaded layout, made once per layout.
    Platform::GameObject* TemplateObjectFor(const PromoSystem::LayoutTemplate& layoutTemplate);
    static Platform::Enumerator WaitForTemplatesToInitialize(Platform::Handle<ShopDisplayComponent> self);
    [[nodiscard]] PairList* PairsOf(PromoSystem::DisplayType displayType);
    // The removal pass for one deactivated offer.
    void UpdateShopOnOfferDeactivation(PromoSystem::Offer& offer);

    // The removal pass's steps (ShopOfferRemoval.cpp): an offer card or a
    // grid of item `index` losing the removed offer; a whole segment
    // leaving, walked from `startingIndex` (where it started before the
    // pass); applying the collected changes.
    void UpdateSimpleModelValues(SimpleLayoutModel& model, int index, SegmentInformation& segment,
                                 std::int32_t startBeforePass, const std::string& removedOfferId,
                                 ShopUpdateChanges& changes);
    void UpdateGridModelValues(GridLayoutModel& model, int index, SegmentInformation& segment,
                               std::int32_t startBeforePass, const std::string& removedOfferId,
                               ShopUpdateChanges& changes);
    void AddSegmentforRemoval(PromoSystem::DisplayType displayType, std::int32_t segmentId,
                              std::int32_t startingIndex, ShopUpdateChanges& changes);
    void UpdateShop(ShopUpdateChanges& changes);
    [[nodiscard]] SegmentInformation* FindSegmentInformation(PromoSystem::DisplayType displayType,
                                                             std::int32_t segmentId);

    std::vector<std::pair<PromoSystem::DisplayType, PairList>> offerTemplatePairListDictionary;
    bool errorOnTemplateInitialization = false;
    std::int32_t processedPairs = 0;
    std::int32_t receivedShopTemplates = 0;
    float shopLength = 0;
    float currentBackgroundLength = 0;
    std::vector<PromoSystem::Offer*> registeredOffers;
    std::map<PromoSystem::DisplayType, SegmentInformationMap> sectionsInformation;
    PromoSystem::DisplayType focusedDisplayTypeTab;
    Platform::Handle<Platform::Canvas> canvas;
    // The layouts the delivery hook answered with and the template objects made from them.
    std::vector<std::pair<PromoSystem::LayoutTemplate, Platform::Handle<Platform::GameObject>>>
        layoutTemplates;
};

}  // namespace Orvex::Shop
