/*
 * Gives the shop list what it needs to know about an item before any view exists: an id that tells
 * which items can share a views holder, and a length along the scroll axis. Lengths of cards and
 * grids are read from the template on each call, so a grid that has lost an offer reports its new
 * size at once. Unloading goes through one helper for single cards and grids alike.
 */
#include "promo/shop/ShopModel.h"

#include <cmath>
#include <utility>

#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "promo/engine/Offer.h"

namespace Orvex::Shop {

namespace {

void UnloadOffer(PromoSystem::Offer* offer, PromoSystem::DisplayType displayType) {
    // ReleaseOffers leaves null entries behind, so unloading a model after a release reaches this
    // line and does nothing.
    if (offer == nullptr) return;
    offer->UnloadOfferLayoutForDisplay(displayType, false);
    offer->SendGotDismissedEvents(displayType.GetName());
}

}  // namespace

// Id is declared before Template and so is initialized first: the hash is taken while
// `itemTemplate` still holds its object, before the move.
ShopModel::ShopModel(Platform::Handle<Platform::GameObject> itemTemplate,
                     PromoSystem::DisplayType displayType, std::int32_t segmentId, bool isHorizontal)
    : Id(HashOf(itemTemplate.Get())),
      Template(std::move(itemTemplate)),
      DisplayType(displayType),
      SegmentId(segmentId),
      isHorizontal(isHorizontal) {}

std::int32_t ShopModel::HashOf(const Platform::GameObject* itemTemplate) noexcept {
    if (itemTemplate == nullptr) return 0;
    const std::uint64_t id = itemTemplate->InstanceId();
    // Folds the 64-bit instance id into 32 bits by mixing in its upper half: 0x100000005 gives 1 ^
    // 5 = 4. An id that fits in 32 bits keeps its bit pattern.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(id ^ (id >> 32)));
}

float ShopModel::TemplateRectangleLength() const {
    const Platform::GameObject* itemTemplate = Template.Get();
    const auto* rect =
        itemTemplate != nullptr ? itemTemplate->GetComponent<Platform::RectTransform>() : nullptr;
    if (rect == nullptr) return 0;
    const Platform::Rect local = rect->LocalRect();
    return isHorizontal ? local.width : local.height;
}

SimpleLayoutModel::SimpleLayoutModel(Platform::Handle<Platform::GameObject> itemTemplate,
                                     PromoSystem::DisplayType displayType, std::int32_t segmentId,
                                     bool isHorizontal, PromoSystem::Offer* offer)
    : ShopModel(std::move(itemTemplate), displayType, segmentId, isHorizontal), Offer(offer) {}

void SimpleLayoutModel::UnloadAssets() { UnloadOffer(Offer, DisplayType); }

GridLayoutModel::GridLayoutModel(Platform::Handle<Platform::GameObject> itemTemplate,
                                 PromoSystem::DisplayType displayType, std::int32_t segmentId,
                                 bool isHorizontal,
                                 std::vector<Platform::Handle<Platform::GameObject>> childrenTemplates,
                                 std::vector<PromoSystem::Offer*> offers)
    : ShopModel(std::move(itemTemplate), displayType, segmentId, isHorizontal),
      ChildrenTemplates(std::move(childrenTemplates)),
      Offers(std::move(offers)) {}

void GridLayoutModel::UnloadAssets() {
    for (PromoSystem::Offer* offer : Offers) UnloadOffer(offer, DisplayType);
}

float GridLayoutModel::GetTemplateLength() const {
    const Platform::GameObject* itemTemplate = Template.Get();
    if (itemTemplate == nullptr) return 0;
    const auto* grid = itemTemplate->GetComponentInChildren<Platform::GridLayoutGroup>(true);
    if (grid == nullptr) return 0;
    // At least 1, because the line count below divides by it.
    const int constraint = std::max(grid->constraintCount, 1);
    const int children = static_cast<int>(ChildrenTemplates.size());
    // Integer division rounded up: 5 children with a constraint of 2 give (5 + 1) / 2 = 3 lines.
    const float lines = static_cast<float>((children + constraint - 1) / constraint);
    // A grid without children has 0 lines, and the clamp keeps its gaps at 0 instead of −1.
    const float gaps = std::max(lines - 1, 0.0f);
    if (isHorizontal) {
        return grid->padding.left + grid->padding.right + grid->cellSize.x * lines + grid->spacing.x * gaps;
    }
    const auto* rect = itemTemplate->GetComponent<Platform::RectTransform>();
    const float heightOffset = rect != nullptr ? rect->sizeDelta.y : 0.0f;
    // One cell height is taken off the size delta before all lines are added. With size delta 300,
    // cell 200, paddings 10 and 10, spacing 20 and 3 lines: 300 − 200 + 20 + 600 + 40 = 760.
    return heightOffset - grid->cellSize.y + grid->padding.top + grid->padding.bottom +
           grid->cellSize.y * lines + grid->spacing.y * gaps;
}

// Later entries move down by one, so a caller walking the offers must look at the same index
// again. Each list has its own bounds check.
void GridLayoutModel::RemoveOfferAtIndex(int index) {
    if (index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    if (at < ChildrenTemplates.size()) ChildrenTemplates.erase(ChildrenTemplates.begin() + index);
    if (at < Offers.size()) Offers.erase(Offers.begin() + index);
}

SimpleLayoutBackgroundPaddingModel::SimpleLayoutBackgroundPaddingModel(
    Platform::Handle<Platform::GameObject> itemTemplate, PromoSystem::DisplayType displayType,
    std::int32_t segmentId, bool isHorizontal, float length)
    : ShopModel(std::move(itemTemplate), displayType, segmentId, isHorizontal), length(length) {}

}  // namespace Orvex::Shop
