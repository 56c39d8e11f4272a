#pragma once

// What the promotion tests do to put a campaign in place and find its
// offers: load the offer configurations as one campaign, settle the focused
// offers and the promotion clock, then release the events held back while
// no campaign was loaded.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "promo/engine/Offer.h"
#include "promo/engine/OfferConfig.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoSystem.h"

namespace CorvaTest {

inline void LoadCampaignNow(const std::vector<std::shared_ptr<Orvex::PromoSystem::OfferConfig>>& configs) {
    namespace PS = Orvex::PromoSystem;
    PS::PromoManager::LoadCampaign(configs);
    PS::PromoManager::ProcessFocusedOffersState();
    PS::PromoManager::UpdateCurrentTimestamp();
    PS::PromoManager::PublishQueuedEvents();
}

// The loaded offer of that name. None fails the test by an exception (the
// test stops there rather than going on with a null offer).
inline Orvex::PromoSystem::Offer& OfferNamed(const std::string& name) {
    Orvex::PromoSystem::Offer* offer = Orvex::PromoSystem::PromoSystem::Instance().GetOffer(name);
    if (offer == nullptr) throw std::out_of_range("no loaded offer named '" + name + "'");
    return *offer;
}

}  // namespace CorvaTest
