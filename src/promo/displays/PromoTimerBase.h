#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/text/TextComponents.h"
#include "promo/displays/IOfferDependent.h"
#include "promo/displays/OfferReference.h"

namespace Orvex::PromoSystem {

class Offer;

// A countdown of an offer's remaining active time: the promotion clock's
// distance to the offer's end, written through the timer hook (at most
// `numberOfDateComponents` parts) into `originalString`'s {0}, localized
// first when `localizeString` is set; an empty template shows the time
// alone. The text is rewritten every frame while the component has an offer
// and is set up again each time it is enabled. Without an offer the text is
// "". Main thread only.
class PromoTimerBase : public Platform::Component, public IOfferDependent {
public:
    // Set in the layout.
    std::string originalString;
    bool localizeString = false;
    std::uint32_t numberOfDateComponents = 3;

    // False for no offer; otherwise takes it, sets up and returns true.
    bool SetOffer(Offer* offer) override;
    // The template, the end of the offer's active time and the text.
    void Setup();
    [[nodiscard]] std::string GetComponentText() const;
    [[nodiscard]] std::string GetTimeString() const;

    [[nodiscard]] const std::string& FormattedString() const noexcept { return formattedString; }
    // Unix seconds; -1 while the offer has no end (the end is then taken
    // afresh on each reading).
    [[nodiscard]] double OfferEndTimestamp() const noexcept { return offerEndTimestamp; }

protected:
    void OnEnable() override;
    void Update() override;
    virtual void SetTextComponentText(std::string newText) = 0;

    std::string formattedString;
    double offerEndTimestamp = -1;

private:
    OfferReference offer_;
};

// The countdown in the plain text label on its own node.
class PromoTimer final : public PromoTimerBase {
protected:
    void SetTextComponentText(std::string newText) override;

private:
    Platform::Handle<Platform::UiText> label_;
};

// The countdown in the rich text label on its own node.
class PromoTimerTextroComponent final : public PromoTimerBase {
protected:
    void SetTextComponentText(std::string newText) override;

private:
    Platform::Handle<Platform::RichText> label_;
};

}  // namespace Orvex::PromoSystem
