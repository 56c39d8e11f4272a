/*
 * Turns an offer's remaining time into label text. SetOffer and OnEnable both go through Setup,
 * which caches the localized template and the offer's end; Update then rebuilds the text from
 * those cached values each frame. The two final classes differ only in the kind of label they
 * write to.
 */
#include "promo/displays/PromoTimerBase.h"

#include "promo/displays/OwnComponent.h"
#include "promo/displays/ViewText.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

void PromoTimerBase::OnEnable() { Setup(); }

void PromoTimerBase::Update() {
    if (offer_) SetTextComponentText(GetComponentText());
}

bool PromoTimerBase::SetOffer(Offer* offer) {
    // A null offer changes nothing: an offer taken earlier stays and keeps counting down.
    if (offer == nullptr) return false;
    offer_ = OfferReference(offer);
    Setup();
    return true;
}

void PromoTimerBase::Setup() {
    Offer* offer = offer_.Get();
    if (offer == nullptr) {
        SetTextComponentText("");
        return;
    }
    // Both cached values have to be set before GetComponentText, which reads them.
    formattedString = LocalizedIf(originalString, localizeString);
    offerEndTimestamp = offer->GetEndTimestamp();
    SetTextComponentText(GetComponentText());
}

std::string PromoTimerBase::GetComponentText() const {
    // Without a timer hook the time is "", but a template is still shown: "Ends in {0}" gives
    // "Ends in ".
    std::string time = GetTimeString();
    if (formattedString.empty()) return time;
    return PlaceIntoTemplate(formattedString, time);
}

std::string PromoTimerBase::GetTimeString() const {
    Offer* offer = offer_.Get();
    if (offer == nullptr) return "";
    TimerDelegate* timer = PromoManager::TimerDelegate();
    if (timer == nullptr) return "";
    return timer->GetTimeLeftString(offer->GetRemainingActiveTime(offerEndTimestamp), numberOfDateComponents);
}

void PromoTimer::SetTextComponentText(std::string newText) {
    if (Platform::UiText* label = OwnComponent(*this, label_)) label->SetText(std::move(newText));
}

void PromoTimerTextroComponent::SetTextComponentText(std::string newText) {
    if (Platform::RichText* label = OwnComponent(*this, label_)) label->SetText(std::move(newText));
}

}  // namespace Orvex::PromoSystem
