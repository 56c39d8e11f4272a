#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monetization/purchases/PurchaseCompleteListParams.h"
#include "monetization/purchases/PurchaseCompleteModel.h"
#include "monetization/purchases/PurchaseCompleteViewsHolder.h"
#include "platform/ui/ScrollView.h"

namespace Platform {
class GameObject;
}

namespace Orvex::PurchaseComplete {

// The horizontal list of purchase-complete cards on the virtualised scroll
// view: one model per product of a transaction, each card a copy of the
// template its configuration names, filled by the card's promo set
// component and faded in once the set is ready. A card's views are reused
// only for a model of the same layout template.
//
// Item sizes: every card is as wide as its layout template's rectangle
// (ItemSize): the cards enter the scroll view as inserted items, whose sizes
// the list gives (CollectItemsSizes).
//
// Main thread only. The list's node must be active while it is filled (the
// fade-in runs as its routine).
class PurchaseCompleteListView final : public Platform::ScrollViewAdapter<PurchaseCompleteViewsHolder> {
public:
    // Whether the configuration of `configurationKey` applies to the product `productId`.
    using LoadLayoutsEvaluation =
        std::function<bool(const std::string& configurationKey, const std::string& productId)>;

    // The list's settings (set in the popup's template). The scroll view
    // takes its own part of them in Initialize.
    PurchaseCompleteListParams purchaseCompleteParameters;

    // The cards, in the order of the transaction's products.
    [[nodiscard]] const std::vector<PurchaseCompleteModel>& Data() const noexcept { return data_; }

    // Makes the list ready for new data: the scroll view takes the list's
    // settings, the previous cards leave the view (kept for reuse up to the
    // scroll view's pool size) and the node is shown again (after
    // ExitPurchaseComplete hid it).
    void Initialize();

    // A new list of cards: for each product id in order, the first entry of
    // the configuration (in its order) whose key `evaluation` accepts for
    // the product, else the default configuration, becomes the card's model
    // (with transactionId and the product id injected into its sets). A
    // product whose chosen configuration has no layout template gets no card
    // and logs an error. Every card in view is bound again.
    void LoadLayouts(const std::string& transactionId, const std::vector<std::string>& productsIds,
                     const LoadLayoutsEvaluation& evaluation);

    // Whether `potentiallyRecyclable` can show item `indexOfItemThatWillBecomeVisible`
    // (same layout template).
    [[nodiscard]] bool IsRecyclable(PurchaseCompleteViewsHolder& potentiallyRecyclable,
                                    int indexOfItemThatWillBecomeVisible,
                                    double heightOfItemThatWillBecomeVisible) override;
    // The size of item `itemIndex` along the list: the width of its layout
    // template's rectangle.
    [[nodiscard]] float ItemSize(int itemIndex) const;
    // The width of a template's rectangle (its size delta); 0 without a
    // template or a rectangle.
    [[nodiscard]] static float TemplateWidth(const Platform::GameObject* layoutTemplate) noexcept;

protected:
    // A card for the model at `itemIndex`: a new active copy of the model's
    // layout template under the list's content, its views collected.
    [[nodiscard]] std::unique_ptr<PurchaseCompleteViewsHolder> CreateViewsHolder(int itemIndex) override;
    // Each inserted card's size: its layout template's width (nothing for
    // index -1).
    void CollectItemsSizes(Platform::ItemCountChangeMode changeMode, int count,
                           int indexIfInsertingOrRemoving, Platform::ItemsSizes& itemsSizes) override;
    // Binds the card to the model at its index and fills it; a card of
    // another layout template is made again from the model's template first.
    void UpdateViewsHolder(PurchaseCompleteViewsHolder& holder) override;

private:
    void InitCard(PurchaseCompleteViewsHolder& holder, const PurchaseCompleteModel& model, int itemIndex);

    std::vector<PurchaseCompleteModel> data_;
};

}  // namespace Orvex::PurchaseComplete
