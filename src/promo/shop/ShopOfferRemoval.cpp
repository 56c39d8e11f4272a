// The shop list's in-place removal of a deactivated offer: one forward walk
// over the items collects what leaves and shifts the bookkeeping and the
// backgrounds of later segments on the way; the collected changes are then
// applied from the highest item index down, so the list is never rebuilt.
#include <algorithm>
#include <cmath>
#include <string>

#include "promo/engine/Offer.h"
#include "promo/shop/ShopDisplayComponent.h"
#include "promo/shop/ShopUpdateChanges.h"

namespace Orvex::Shop {

namespace PS = PromoSystem;

namespace {

bool HasOfferId(const PS::Offer* offer, const std::string& offerId) {
    return offer != nullptr && offer->Config() != nullptr && offer->Config()->OfferId() == offerId;
}

}  // namespace

void ShopDisplayComponent::UpdateShopOnOfferDeactivation(PS::Offer& offer) {
    if (offer.Config() == nullptr) return;
    const std::string removedOfferId = offer.OfferId();
    ShopUpdateChanges changes;
    PS::DisplayType previousSection;  // the invalid display type
    std::int32_t previousSegment = -1;
    // What the current segment's StartingIndex was shifted by, so that a
    // segment leaving whole is walked from where it started before the pass.
    std::int32_t segmentShift = 0;

    for (int m = 0; m < Data->Count(); ++m) {
        ShopModel& model = *(*Data)[m];
        SegmentInformation* segment = FindSegmentInformation(model.DisplayType, model.SegmentId);
        if (model.DisplayType != previousSection || model.SegmentId != previousSegment) {
            if (segment != nullptr) {
                if (segment->SegmentBackground) {
                    segment->SegmentBackground->UpdateInset(static_cast<int>(std::trunc(changes.LengthDelta)),
                                                            true);
                }
                segment->UpdateStartingIndex(changes.IndexesDelta);
            }
            segmentShift = changes.IndexesDelta;
            previousSection = model.DisplayType;
            previousSegment = model.SegmentId;
        }
        if (segment == nullptr) continue;
        const std::int32_t startBeforePass = segment->StartingIndex - segmentShift;
        if (auto* simple = dynamic_cast<SimpleLayoutModel*>(&model)) {
            UpdateSimpleModelValues(*simple, m, *segment, startBeforePass, removedOfferId, changes);
        } else if (auto* grid = dynamic_cast<GridLayoutModel*>(&model)) {
            UpdateGridModelValues(*grid, m, *segment, startBeforePass, removedOfferId, changes);
        }
    }
    UpdateShop(changes);
}

void ShopDisplayComponent::UpdateSimpleModelValues(SimpleLayoutModel& model, int index,
                                                   SegmentInformation& segment, std::int32_t startBeforePass,
                                                   const std::string& removedOfferId,
                                                   ShopUpdateChanges& changes) {
    if (!HasOfferId(model.Offer, removedOfferId)) return;
    segment.UpdateNumberPromotions(-1);
    std::erase(registeredOffers, model.Offer);
    if (segment.NumberPromotions <= 0) {
        AddSegmentforRemoval(model.DisplayType, model.SegmentId, startBeforePass, changes);
        return;
    }
    const float length = model.GetTemplateLength() + parameters.contentSpacing;
    if (segment.SegmentBackground) segment.SegmentBackground->UpdateLength(-length, true);
    changes.UpdateDeltaValuesAndIndexesToRemove(length, index);
}

void ShopDisplayComponent::UpdateGridModelValues(GridLayoutModel& model, int index,
                                                 SegmentInformation& segment, std::int32_t startBeforePass,
                                                 const std::string& removedOfferId,
                                                 ShopUpdateChanges& changes) {
    for (std::size_t i = 0; i < model.Offers.size();) {
        PS::Offer* candidate = model.Offers[i];
        if (!HasOfferId(candidate, removedOfferId)) {
            ++i;
            continue;
        }
        segment.UpdateNumberPromotions(-1);
        std::erase(registeredOffers, candidate);
        if (segment.NumberPromotions <= 0) {
            AddSegmentforRemoval(model.DisplayType, model.SegmentId, startBeforePass, changes);
            return;
        }
        // A grid out of sight has no holder: its model and its size in the
        // list change now, and the holder that shows it next is filled from
        // the model (GridLayoutViewsHolder remakes children that no longer
        // match the model's).
        auto* holder = dynamic_cast<GridLayoutViewsHolder*>(GetItemViewsHolderIfVisible(index));
        const float before = model.GetTemplateLength();
        model.RemoveOfferAtIndex(static_cast<int>(i));
        if (holder != nullptr) holder->RemoveOfferAtIndex(static_cast<int>(i));
        const float after = model.GetTemplateLength();
        if (before - after > LengthComparisonTolerance) {
            RequestChangeItemSizeAndUpdateLayout(index, after, false);
            changes.LengthDelta -= before - after;
        }
    }
}

void ShopDisplayComponent::AddSegmentforRemoval(PS::DisplayType displayType, std::int32_t segmentId,
                                                std::int32_t startingIndex, ShopUpdateChanges& changes) {
    for (int i = std::max(startingIndex, 0); i < Data->Count(); ++i) {
        const ShopModel& item = *(*Data)[i];
        if (item.DisplayType != displayType || item.SegmentId != segmentId) break;
        changes.UpdateDeltaValuesAndIndexesToRemove(item.GetTemplateLength() + parameters.contentSpacing, i);
    }
    changes.AddSegmentToRemove(displayType, segmentId);
}

void ShopDisplayComponent::UpdateShop(ShopUpdateChanges& changes) {
    for (const auto& [displayType, segmentId] : changes.SegmentsToRemove) {
        auto section = sectionsInformation.find(displayType);
        if (section == sectionsInformation.end()) continue;
        const std::string key = std::to_string(segmentId);
        if (SegmentInformation* segment = section->second.Find(key);
            segment != nullptr && segment->SegmentBackground) {
            segment->SegmentBackground->Destroy();
        }
        section->second.Remove(key);
        if (section->second.Empty()) changes.AddSectionToRemove(displayType);
    }
    for (PS::DisplayType displayType : changes.SectionsToRemove) {
        sectionsInformation.erase(displayType);
        OnSectionRemoved.Raise(displayType);
    }
    // Highest first, so that the lower indexes stay valid.
    std::vector<std::int32_t> indexes = changes.IndexesToRemove;
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) Data->RemoveOne(*it);
}

SegmentInformation* ShopDisplayComponent::FindSegmentInformation(PS::DisplayType displayType,
                                                                 std::int32_t segmentId) {
    auto section = sectionsInformation.find(displayType);
    return section != sectionsInformation.end() ? section->second.Find(std::to_string(segmentId)) : nullptr;
}

}  // namespace Orvex::Shop
