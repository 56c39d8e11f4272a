/*
 * Fills the reusable views of shop items with the offers of the model they currently show.
 * CollectViews gathers the components under the root and must come before UpdateViewsHolder, which
 * stores a model and has ProcessPromotions present its offers. For each offer PresentOffer records
 * the first showing, starts filling the layout and starts a fade-in that waits until the content
 * is ready. A grid holder does this per child and keeps parallel lists in which one index stands
 * for one child. The Shown flag, shared by these steps, keeps impressions from being sent again
 * when a holder is refilled.
 */
#include "promo/shop/ShopViewsHolder.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "promo/displays/ActionComponent.h"
#include "promo/displays/IOfferDependent.h"
#include "promo/displays/PromoLayoutSeams.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoAnalytics.h"
#include "promo/shop/ShopDisplayComponent.h"

namespace Orvex::Shop {

namespace {

// The views of one offer's objects under `root`.
struct OfferViews {
    Platform::Handle<PromoSystem::IPromoSetComponent> promoSet;
    std::vector<Platform::Handle<PromoSystem::IOfferDependent>> dependents;
    Platform::Handle<Platform::CanvasGroup> canvasGroup;
};

// The promo set and the canvas group are single lookups and may end up as empty handles, which
// later steps check for; the dependents are collected in full because each one needs the offer.
OfferViews CollectOfferViews(const Platform::GameObject& root) {
    OfferViews views;
    views.promoSet = Platform::Handle<PromoSystem::IPromoSetComponent>(
        root.GetComponentInChildren<PromoSystem::IPromoSetComponent>(true));
    for (PromoSystem::IOfferDependent* dependent :
         root.GetComponentsInChildren<PromoSystem::IOfferDependent>(true))
        views.dependents.emplace_back(dependent);
    views.canvasGroup =
        Platform::Handle<Platform::CanvasGroup>(root.GetComponentInChildren<Platform::CanvasGroup>(true));
    return views;
}

}  // namespace

// ---- ShopViewsHolder -------------------------------------------------------------

void ShopViewsHolder::UpdateViewsHolder(std::shared_ptr<::Orvex::Shop::ShopModel> model) {
    ShopModel = std::move(model);
}

// Only the template hash is compared, not the offers or a grid's child templates. A grid holder
// can therefore receive a model with different children, which ProcessPromotions then remakes.
bool ShopViewsHolder::CanPresentModelType(const ::Orvex::Shop::ShopModel& model) const noexcept {
    return ShopModel != nullptr && ShopModel->Id == model.Id;
}

// ---- PromoViewsHolder ------------------------------------------------------------

void PromoViewsHolder::UpdateViewsHolder(std::shared_ptr<::Orvex::Shop::ShopModel> model) {
    // The model is stored first because ProcessPromotions takes no argument and reads it from the
    // holder.
    ShopViewsHolder::UpdateViewsHolder(std::move(model));
    ProcessPromotions();
}

void PromoViewsHolder::SetOfferShownAndSendAnalytics(PromoSystem::Offer& offer,
                                                     PromoSystem::DisplayType displayType, bool shown) {
    if (shown) return;
    if (PromoSystem::PromotionDisplay* display = offer.GetDisplay(displayType)) display->Shown = true;
    // Set on a first showing even if no event is sent. In a grid the offers pass here one after
    // another, so the last one presented stays current until an action button reports its own.
    PromotionComponent->CurrentOffer = &offer;
    PromotionComponent->CurrentDisplayType = displayType;
    if (PromotionComponent->ShouldSendAnalyticsEvents()) {
        PromoSystem::PromoAnalytics::SendImpressionEvent(offer.AnalyticsIds(),
                                                         PromotionComponent->analyticsDisplayType.GetName(),
                                                         PromoSystem::DisplayGenerationType::Manual);
    }
}

void PromoViewsHolder::SetLayout(
    PromoSystem::Offer& offer, PromoSystem::DisplayType displayType,
    PromoSystem::IPromoSetComponent* promoSetComponent,
    const std::vector<Platform::Handle<PromoSystem::IOfferDependent>>& offerDependents) {
    if (promoSetComponent != nullptr) {
        // Not awaited: the fade-in waits for SetIsReady; a failure reaches
        // the task layer's unobserved-failure handler.
        Platform::Task<void> fill = promoSetComponent->ProcessPromoSet(offer, displayType, true);
        (void)fill;
    }
    // The handles are read anew at each fill, so a dependent destroyed since CollectViews is
    // skipped.
    for (const auto& dependent : offerDependents) {
        if (PromoSystem::IOfferDependent* view = dependent.Get()) view->SetOffer(&offer);
    }
}

void PromoViewsHolder::PresentOffer(
    PromoSystem::Offer* offer, const Platform::Handle<PromoSystem::IPromoSetComponent>& promoSet,
    const std::vector<Platform::Handle<PromoSystem::IOfferDependent>>& offerDependents,
    const Platform::Handle<Platform::CanvasGroup>& canvasGroup) {
    // A model whose offers were released holds null here; the view then keeps what it showed
    // before.
    if (offer == nullptr || ShopModel == nullptr) return;
    const PromoSystem::DisplayType displayType = ShopModel->DisplayType;
    SetOfferShownAndSendAnalytics(*offer, displayType, Shown);
    // The fill has to start before the fade-in, since ShowLayout asks the promo set whether it is
    // ready and would otherwise ask before this offer's content was requested.
    SetLayout(*offer, displayType, promoSet.Get(), offerDependents);
    PromotionComponent->StartFadeIn(ShowLayout(canvasGroup, promoSet));
}

// Hands the promotion component to the action components under `root` and returns the
// subscriptions for the caller to store next to the views they belong to, so that both can be
// dropped together.
std::vector<Platform::Subscription> PromoViewsHolder::ProcessActionComponents(Platform::GameObject& root) {
    std::vector<Platform::Subscription> subscriptions;
    for (PromoSystem::IActionComponent* action :
         root.GetComponentsInChildren<PromoSystem::IActionComponent>(true)) {
        action->SetPromotionComponent(PromotionComponent);
        auto* button = dynamic_cast<PromoSystem::ActionComponent*>(action);
        // Only an ActionComponent offers the event used below; other action components are done
        // once they have the promotion component.
        if (button == nullptr) continue;
        // The model is looked up when the button fires, not when it is bound, so a reused holder
        // reports the display type of the item it shows at that moment.
        subscriptions.push_back(button->OnBeforeActionExecution.Subscribe([this](PromoSystem::Offer& offer) {
            // The holder outlives its root's buttons: both go with the scroll view.
            if (ShopModel != nullptr)
                PromotionComponent->UpdateCurrentOfferAndDisplayType(offer, ShopModel->DisplayType);
        }));
    }
    return subscriptions;
}

// A coroutine that runs over several frames. The handles are taken by value because the caller's
// references may be gone by the time it resumes.
Platform::Enumerator PromoViewsHolder::ShowLayout(
    Platform::Handle<Platform::CanvasGroup> canvasGroup,
    Platform::Handle<PromoSystem::IPromoSetComponent> promoSetComponent) {
    if (canvasGroup.Get() == nullptr) co_return;
    // With nothing to wait for, the layout is shown at full alpha at once, without a fade.
    if (promoSetComponent.Get() == nullptr || promoSetComponent.Get()->SetIsReady()) {
        canvasGroup.Get()->SetAlpha(1);
        co_return;
    }
    canvasGroup.Get()->SetAlpha(0);
    // A promo set destroyed during the wait counts as ready; otherwise the coroutine would never
    // get past this point.
    co_yield Platform::WaitUntil([promoSetComponent] {
        PromoSystem::IPromoSetComponent* set = promoSetComponent.Get();
        return set == nullptr || set->SetIsReady();
    });
    co_yield Platform::WaitForEndOfFrame{};
    float v = 0;
    while (true) {
        Platform::CanvasGroup* group = canvasGroup.Get();
        // The exact comparison works because the clamp below ends on exactly 1. The group is
        // fetched again in each frame, as it may be destroyed during the fade.
        if (group == nullptr || group->Alpha() == 1.0f) co_return;
        group->SetAlpha(std::clamp(v, 0.0f, 1.0f));
        // Alpha grows by 5 per second, so the fade takes about 0.2 seconds: frames of 0.05 seconds
        // write 0, 0.25, 0.5, 0.75 and 1, and the next pass ends the loop.
        v += Platform::Time::DeltaTime() * 5;
        co_yield nullptr;
    }
}

// ---- SimpleLayoutViewsHolder -----------------------------------------------------

void SimpleLayoutViewsHolder::CollectViews() {
    PromoViewsHolder::CollectViews();
    Platform::GameObject* root = Root();
    if (root == nullptr) return;
    OfferViews views = CollectOfferViews(*root);
    promoSetComponent = views.promoSet;
    offerDependents = std::move(views.dependents);
    canvasGroup = views.canvasGroup;
    actionSubscriptions = ProcessActionComponents(*root);
}

void SimpleLayoutViewsHolder::ProcessPromotions() {
    const auto* model = dynamic_cast<const SimpleLayoutModel*>(ShopModel.get());
    if (model == nullptr) return;
    PresentOffer(model->Offer, promoSetComponent, offerDependents, canvasGroup);
    // Set after PresentOffer, which reads the flag to decide whether this is a first showing.
    Shown = true;
}

// ---- GridLayoutViewsHolder -------------------------------------------------------

GridLayoutViewsHolder::GridLayoutViewsHolder(ShopDisplayComponent& list,
                                             std::shared_ptr<GridLayoutModel> model) noexcept
    : PromoViewsHolder(list), initialModel(std::move(model)) {}

void GridLayoutViewsHolder::CollectViews() {
    PromoViewsHolder::CollectViews();
    Platform::GameObject* root = Root();
    if (root == nullptr) return;
    auto* grid = root->GetComponentInChildren<Platform::GridLayoutGroup>(true);
    // Children are placed under the object that carries the grid layout, or directly under the
    // root if there is none.
    gridLayoutTransform =
        Platform::Handle<Platform::GameObject>(grid != nullptr ? grid->GetGameObject() : root);
    // Making the children now lets the first ProcessPromotions with the same model find them
    // matching and only fill them.
    if (initialModel) MakeChildren(*initialModel);
    // Gives up this share of the model, and a second CollectViews does not add the same children
    // twice.
    initialModel.reset();
}

// Appends one entry per child template to each of the six parallel lists, so existing children
// must be cleared first if they are to be replaced.
void GridLayoutViewsHolder::MakeChildren(const GridLayoutModel& model) {
    Platform::GameObject* parent = gridLayoutTransform.Get();
    if (parent == nullptr) return;
    for (const auto& childTemplate : model.ChildrenTemplates) {
        Platform::GameObject* child = childTemplate.Get() != nullptr
                                          ? Platform::Prefab::Instantiate(childTemplate.Get(), parent)
                                          : nullptr;
        layoutObjectsList.emplace_back(child);
        childTemplates.push_back(childTemplate);
        // A template that is gone still takes a slot with empty entries, so that later children
        // keep the same index as their offers in the model.
        if (child == nullptr) {
            promoSetComponentsList.emplace_back();
            offerDependentsList.emplace_back();
            canvasGroupsList.emplace_back();
            childActionSubscriptions.emplace_back();
            continue;
        }
        OfferViews views = CollectOfferViews(*child);
        promoSetComponentsList.push_back(views.promoSet);
        offerDependentsList.push_back(std::move(views.dependents));
        canvasGroupsList.push_back(views.canvasGroup);
        childActionSubscriptions.push_back(ProcessActionComponents(*child));
    }
}

// Clears the six lists together to keep them the same length. The parent in gridLayoutTransform
// stays, ready for MakeChildren to fill again.
void GridLayoutViewsHolder::DestroyChildren() {
    for (const auto& child : layoutObjectsList) Platform::Object::Destroy(child.Get());
    layoutObjectsList.clear();
    promoSetComponentsList.clear();
    offerDependentsList.clear();
    canvasGroupsList.clear();
    childTemplates.clear();
    childActionSubscriptions.clear();
}

std::size_t GridLayoutViewsHolder::ActionSubscriptionCount() const noexcept {
    std::size_t count = actionSubscriptions.size();
    for (const auto& child : childActionSubscriptions) count += child.size();
    return count;
}

void GridLayoutViewsHolder::ProcessPromotions() {
    const auto* model = dynamic_cast<const GridLayoutModel*>(ShopModel.get());
    if (model == nullptr) return;
    // Children are reused only if they were made from the same templates in the same order; new
    // offers on equal templates just refill them. A holder made for templates A, B that gets A, C
    // is remade whole. The size check comes first because std::equal is given no end for the
    // second list.
    const bool sameChildren =
        childTemplates.size() == model->ChildrenTemplates.size() &&
        std::equal(childTemplates.begin(), childTemplates.end(), model->ChildrenTemplates.begin(),
                   [](const auto& made, const auto& wanted) { return made.Get() == wanted.Get(); });
    if (!sameChildren) {
        DestroyChildren();
        MakeChildren(*model);
    }
    for (std::size_t i = 0; i < model->Offers.size() && i < layoutObjectsList.size(); ++i) {
        PresentOffer(model->Offers[i], promoSetComponentsList[i], offerDependentsList[i],
                     canvasGroupsList[i]);
    }
    // Set only after the loop: set any earlier, it would leave the remaining offers of the grid
    // without their impression.
    Shown = true;
}

// The counterpart of GridLayoutModel::RemoveOfferAtIndex, called with the same index while the
// grid is visible. Erasing the entry from all six lists, childTemplates included, keeps holder and
// model matching: removing index 1 from A, B, C leaves A, C in both, so the next ProcessPromotions
// keeps the remaining children.
void GridLayoutViewsHolder::RemoveOfferAtIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= layoutObjectsList.size()) return;
    Platform::Object::Destroy(layoutObjectsList[static_cast<std::size_t>(index)].Get());
    layoutObjectsList.erase(layoutObjectsList.begin() + index);
    promoSetComponentsList.erase(promoSetComponentsList.begin() + index);
    offerDependentsList.erase(offerDependentsList.begin() + index);
    canvasGroupsList.erase(canvasGroupsList.begin() + index);
    childTemplates.erase(childTemplates.begin() + index);
    childActionSubscriptions.erase(childActionSubscriptions.begin() + index);
}

}  // namespace Orvex::Shop
