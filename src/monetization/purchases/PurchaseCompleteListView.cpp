/*
 * Turns a transaction's product ids into card models and gives the scroll view what it needs to
 * show them. LoadLayouts builds the models in data_ and then inserts that many items; the
 * overrides for size, reuse, creation and binding look their model up in data_ by item index, so
 * the items and data_ must agree. An index outside data_ makes the lookup throw. Templates are
 * weak handles, so they are checked again when a card is built.
 */
#include "monetization/purchases/PurchaseCompleteListView.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/util/Exceptions.h"

namespace Orvex::PurchaseComplete {

void PurchaseCompleteListView::Initialize() {
    parameters = static_cast<const Platform::ScrollViewParameters&>(purchaseCompleteParameters);
    // Emptied first, so that showing the node again binds no card to the
    // previous transaction's data.
    data_ = {};
    ResetItems(0);
    if (Platform::GameObject* node = GetGameObject(); node != nullptr && !node->ActiveSelf()) {
        node->SetActive(true);
    }
}

void PurchaseCompleteListView::LoadLayouts(const std::string& transactionId,
                                           const std::vector<std::string>& productsIds,
                                           const LoadLayoutsEvaluation& evaluation) {
    data_ = {};
    const PurchaseCompleteListParams& settings = purchaseCompleteParameters;
    for (const std::string& productId : productsIds) {
        const PurchaseCompleteConfigurationData* chosen = nullptr;
        // An empty function would throw when called, so without one each product takes the default
        // layout.
        if (evaluation) {
            // The first accepted key wins, so storage order matters: with a containment test, the
            // keys "coin" and then "coin_big" both fit the product "coin_big_1", and "coin" is
            // taken.
            for (const auto& [key, configuration] : settings.ParamsConfiguration()) {
                if (evaluation(key, productId)) {
                    chosen = &configuration;
                    break;
                }
            }
        }
        if (chosen == nullptr) chosen = &settings.DefaultConfigurationData();
        if (chosen->LayoutTemplate() == nullptr) {
            Platform::Log::Error("Purchase complete: no layout template for product '" + productId +
                                 "'; it gets no card.");
            // Skipping shifts the later cards: if the second of three products is dropped, the
            // third sits at index 1 of data_.
            continue;
        }
        data_.emplace_back(*chosen, transactionId, productId);
    }

    // The cards come in as inserted items, so each takes its own size.
    ResetItems(0);
    if (!data_.empty()) InsertItems(0, static_cast<int>(data_.size()));
}

void PurchaseCompleteListView::CollectItemsSizes(Platform::ItemCountChangeMode changeMode, int count,
                                                 int indexIfInsertingOrRemoving,
                                                 Platform::ItemsSizes& itemsSizes) {
    // Without this return an insert would start at -1, which turns into a huge unsigned index and
    // makes data_.at throw.
    if (indexIfInsertingOrRemoving == -1) return;
    // The base goes first so that it cannot overwrite the widths set below.
    ScrollViewAdapter::CollectItemsSizes(changeMode, count, indexIfInsertingOrRemoving, itemsSizes);
    if (changeMode != Platform::ItemCountChangeMode::Insert) return;
    for (int index = indexIfInsertingOrRemoving; index < indexIfInsertingOrRemoving + count; ++index)
        itemsSizes.Set(index, ItemSize(index));
}

bool PurchaseCompleteListView::IsRecyclable(PurchaseCompleteViewsHolder& potentiallyRecyclable,
                                            int indexOfItemThatWillBecomeVisible,
                                            double heightOfItemThatWillBecomeVisible) {
    (void)heightOfItemThatWillBecomeVisible;
    return potentiallyRecyclable.CanPresentModelType(
        data_.at(static_cast<std::size_t>(indexOfItemThatWillBecomeVisible)));
}

float PurchaseCompleteListView::ItemSize(int itemIndex) const {
    return TemplateWidth(
        data_.at(static_cast<std::size_t>(itemIndex)).PurchaseCompleteConfigurationData.LayoutTemplate());
}

float PurchaseCompleteListView::TemplateWidth(const Platform::GameObject* layoutTemplate) noexcept {
    const Platform::RectTransform* rect =
        layoutTemplate != nullptr ? layoutTemplate->GetComponent<Platform::RectTransform>() : nullptr;
    return rect != nullptr ? rect->sizeDelta.x : 0.0f;
}

std::unique_ptr<PurchaseCompleteViewsHolder> PurchaseCompleteListView::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<PurchaseCompleteViewsHolder>();
    InitCard(*holder, data_.at(static_cast<std::size_t>(itemIndex)), itemIndex);
    return holder;
}

void PurchaseCompleteListView::UpdateViewsHolder(PurchaseCompleteViewsHolder& holder) {
    const PurchaseCompleteModel& model = data_.at(static_cast<std::size_t>(holder.ItemIndex()));
    // A holder whose model Id is 12, asked to show a model with Id 15, loses its old tree and is
    // built from the new template; equal ids keep the tree. A missing root also leads to a build.
    if (holder.Root() == nullptr || !IsRecyclable(holder, holder.ItemIndex(), ItemSize(holder.ItemIndex()))) {
        if (Platform::GameObject* old = holder.Root()) {
            old->SetActive(false);
            Platform::Object::Destroy(old);
        }
        InitCard(holder, model, holder.ItemIndex());
    }
    // Needed on the reuse path too: the same template can serve another product, and InitCard has
    // not run there.
    holder.purchaseCompleteModel = model;
    holder.ProcessPurchaseCompleteLayouts(*this, model.PurchaseCompleteConfigurationData);
}

void PurchaseCompleteListView::InitCard(PurchaseCompleteViewsHolder& holder,
                                        const PurchaseCompleteModel& model, int itemIndex) {
    const Platform::GameObject* layoutTemplate = model.PurchaseCompleteConfigurationData.LayoutTemplate();
    // LoadLayouts saw a template, but the handle is weak and the object may have gone since; Init
    // needs a real one to copy.
    if (layoutTemplate == nullptr) {
        throw Platform::InvalidOperationException("The card's layout template no longer exists.");
    }
    holder.purchaseCompleteModel = model;
    holder.Init(*layoutTemplate, *Content(), itemIndex);
}

}  // namespace Orvex::PurchaseComplete
