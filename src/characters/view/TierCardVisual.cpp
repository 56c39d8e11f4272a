/*
 * Reads the card style of a tier from JSON and gives access to styles, either by tier id inside
 * one collection or through fixed identifiers. RegisterTierCardVisualTypes hands both asset types
 * to the registry under their type names, and ReadData turns an item's JSON into its fields. The
 * accessors of TiersCardVisualStatic keep what they find in function-local statics, so later calls
 * share one cache per accessor.
 */
#include "characters/view/TierCardVisual.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/assets/DataAssetReading.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::Characters {

namespace {

// A colour is authored as [r, g, b, a]; alpha may be left out (1).
Platform::Graphics::Color ReadColor(const nlohmann::json& data, const char* name,
                                    const Platform::Graphics::Color& fallback) {
    auto it = data.find(name);
    // Only an absent key gives the fallback; a present value goes to the shared reader, which is
    // handed a label such as "The colour rays" built from the key.
    return it == data.end() ? fallback : Platform::Assets::ReadColor(*it, std::string("The colour ") + name);
}

TierCardVisual* Tier(Platform::Assets::FixedDataAsset<TierCardVisual>& cache) { return cache.Get(); }

}  // namespace

void TierCardVisual::ReadData(const nlohmann::json& data) {
    // Each field is its own default, so a missing key leaves the field as it was; reading a second
    // document over the same item changes just the keys it holds.
    tierId = data.value("tierId", tierId);
    icon = data.value("icon", icon);
    background = data.value("background", background);
    backgroundTop = data.value("backgroundTop", backgroundTop);
    infoContainer = data.value("infoContainer", infoContainer);
    panelColor = ReadColor(data, "panelColor", panelColor);
    bottomPatternColor = ReadColor(data, "bottomPatternColor", bottomPatternColor);
    raysGlow = ReadColor(data, "raysGlow", raysGlow);
    rays = ReadColor(data, "rays", rays);
    lockAdditiveOverlay = ReadColor(data, "lockAdditiveOverlay", lockAdditiveOverlay);
    width = data.value("width", width);
    height = data.value("height", height);
    // The number is checked before the cast, so theme takes a declared value: 2 becomes Beach,
    // while 3 or -1 throws and leaves theme unchanged, with the fields above already read.
    const auto number = data.value("theme", static_cast<std::int32_t>(theme));
    if (number < 0 || number > static_cast<std::int32_t>(TierCardVisualTheme::Beach)) {
        throw std::invalid_argument("Unknown tier card theme " + std::to_string(number));
    }
    theme = static_cast<TierCardVisualTheme>(number);
}

TierCardVisual* TiersCardVisual::GetTierCardVisual(const std::string& tierId) const {
    for (TierCardVisual* visual : ItemsOf<TierCardVisual>()) {
        if (visual->TierId() == tierId) return visual;
    }
    return nullptr;
}

TiersCardVisual* TiersCardVisualStatic::Values() {
    static Platform::Handle<TiersCardVisual> cached;
    // A handle that no longer yields an object falls through to a new search, and a search that
    // found nothing is repeated on the next call.
    if (TiersCardVisual* kept = cached.Get()) return kept;
    TiersCardVisual* found =
        Platform::Assets::DataAssetRegistry::FindCollection<TiersCardVisual>(ValuesIdentifier);
    cached = Platform::Handle<TiersCardVisual>(found);
    return found;
}

TierCardVisual* TiersCardVisualStatic::Tier1() {
    static Platform::Assets::FixedDataAsset<TierCardVisual> cache(ValuesIdentifier, Tier1Identifier);
    return Tier(cache);
}
TierCardVisual* TiersCardVisualStatic::Tier2() {
    static Platform::Assets::FixedDataAsset<TierCardVisual> cache(ValuesIdentifier, Tier2Identifier);
    return Tier(cache);
}
TierCardVisual* TiersCardVisualStatic::Tier3() {
    static Platform::Assets::FixedDataAsset<TierCardVisual> cache(ValuesIdentifier, Tier3Identifier);
    return Tier(cache);
}
TierCardVisual* TiersCardVisualStatic::Tier4() {
    static Platform::Assets::FixedDataAsset<TierCardVisual> cache(ValuesIdentifier, Tier4Identifier);
    return Tier(cache);
}
TierCardVisual* TiersCardVisualStatic::Tier5() {
    static Platform::Assets::FixedDataAsset<TierCardVisual> cache(ValuesIdentifier, Tier5Identifier);
    return Tier(cache);
}
TierCardVisual* TiersCardVisualStatic::Tier6() {
    static Platform::Assets::FixedDataAsset<TierCardVisual> cache(ValuesIdentifier, Tier6Identifier);
    return Tier(cache);
}

void RegisterTierCardVisualTypes() {
    static std::once_flag once;
    // A concurrent caller waits here until both types are registered.
    std::call_once(once, [] {
        Platform::Assets::DataAssetRegistry::RegisterItemType<TierCardVisual>(TierCardVisual::TypeName);
        Platform::Assets::DataAssetRegistry::RegisterCollectionType<TiersCardVisual>(
            TiersCardVisual::TypeName);
    });
}

}  // namespace Corvalis::Characters
