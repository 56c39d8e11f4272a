// Downloaded campaign content through the content reader: the first byte
// picks the package list or an offer configuration, the rest is the text. A
// configuration that reads becomes an offer whose display list is rebuilt.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "promo/engine/CampaignContent.h"
#include "promo/engine/Offer.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Orvex::PromoSystem;
    if (size == 0) return 0;
    const auto text = CorvaFuzz::Text(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        (void)CampaignContent::ReadPackageFile(text);
        return 0;
    }
    auto config = CampaignContent::ReadOfferConfig(text, "FuzzOffer");
    if (!config) return 0;
    for (const auto& display : config->displayConfigs) (void)display.Type.GetName();
    if (auto offer = config->InstantiateOffer()) {
        offer->UpdateDisplayConfigs(std::nullopt);
        (void)offer->GetBadgeRemainingTime();
    }
    return 0;
}
