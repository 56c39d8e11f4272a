/*
 * Copies an offer's stored fields between Offer and an in-memory OfferRecord, keyed by campaign id
 * and offer id. SaveOffer replaces the whole record and counts the save; LoadOffer builds a new
 * Offer from it, which does not have its config yet.
 */
#include "promo/engine/PromoStorage.h"

#include <stdexcept>

namespace Orvex::PromoSystem {

std::unique_ptr<Offer> MemoryPromoStorage::LoadOffer(const std::string& campaignId,
                                                     const std::string& offerId) {
    // Uses find rather than operator[], so asking for an unknown offer adds no empty record.
    auto it = offers.find({campaignId, offerId});
    if (it == offers.end()) return nullptr;
    const OfferRecord& record = it->second;
    auto offer = std::make_unique<Offer>();
    offer->OfferState = record.State;
    offer->IsInterrupted = record.IsInterrupted;
    offer->isAuto = record.IsAuto;
    offer->isVisible = record.IsVisible;
    offer->IsEnabled = record.IsEnabled;
    offer->StartTimestamp = record.StartTimestamp;
    offer->EndTimestamp = record.EndTimestamp;
    offer->EndOfActivationTimestamp = record.EndOfActivationTimestamp;
    offer->LastActivationTimestamp = record.LastActivationTimestamp;
    offer->CurrentTimestamp = record.CurrentTimestamp;
    offer->OfferPriority = record.OfferPriority;
    offer->Displays = record.Displays;
    offer->PendingDismissEventsDisplayTypes = record.PendingDismissEventsDisplayTypes;
    offer->actionInfos = record.actionInfos;
    return offer;
}

void MemoryPromoStorage::SaveOffer(const Offer& offer) {
    if (failNextOfferSave) {
        // Cleared before the throw, so just one save fails; nothing has been stored or counted at
        // that point.
        failNextOfferSave = false;
        throw std::runtime_error("MemoryPromoStorage: store failed");
    }
    const OfferKey key{offer.Config()->campaignId, offer.Config()->OfferId()};
    // Filled by position: the order must match the fields of OfferRecord, and two swapped
    // timestamps would still compile. A field added here also has to be read back in LoadOffer.
    offers[key] = OfferRecord{offer.OfferState,
                              offer.IsInterrupted,
                              offer.isAuto,
                              offer.isVisible,
                              offer.IsEnabled,
                              offer.StartTimestamp,
                              offer.EndTimestamp,
                              offer.EndOfActivationTimestamp,
                              offer.LastActivationTimestamp,
                              offer.CurrentTimestamp,
                              offer.OfferPriority,
                              offer.Displays,
                              offer.PendingDismissEventsDisplayTypes,
                              offer.actionInfos};
    // A missing count starts at 0, so the first successful save of a key gives 1.
    ++offerSaves[key];
}

}  // namespace Orvex::PromoSystem
