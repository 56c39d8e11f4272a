#pragma once

#include <cstdint>
#include <string>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/graphics/Color.h"

namespace Corvalis::Characters {

enum class TierCardVisualTheme : std::int32_t { Unknown = 0, Gym = 1, Beach = 2 };

// The card style of one tier in the tier carousel: pictures, colours, the
// size of its light rays and a theme. A data-asset item of TiersCardVisual.
// Data: {"tierId": "tier1", "icon": "<template key>", "background": "...",
// "backgroundTop": "...", "infoContainer": "...", "panelColor": [r, g, b, a],
// "bottomPatternColor": [...], "raysGlow": [...], "rays": [...],
// "lockAdditiveOverlay": [...], "width": 0.0, "height": 0.0, "theme": 0..2}.
class TierCardVisual final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "TierCardVisual";

    [[nodiscard]] const std::string& TierId() const noexcept { return tierId; }
    [[nodiscard]] const std::string& Icon() const noexcept { return icon; }
    [[nodiscard]] const std::string& Background() const noexcept { return background; }
    [[nodiscard]] const std::string& BackgroundTop() const noexcept { return backgroundTop; }
    [[nodiscard]] const std::string& InfoContainer() const noexcept { return infoContainer; }
    [[nodiscard]] const Platform::Graphics::Color& PanelColor() const noexcept { return panelColor; }
    [[nodiscard]] const Platform::Graphics::Color& BottomPatternColor() const noexcept { return bottomPatternColor; }
    [[nodiscard]] const Platform::Graphics::Color& RaysGlow() const noexcept { return raysGlow; }
    [[nodiscard]] const Platform::Graphics::Color& Rays() const noexcept { return rays; }
    [[nodiscard]] const Platform::Graphics::Color& LockAdditiveOverlay() const noexcept { return lockAdditiveOverlay; }
    [[nodiscard]] float Width() const noexcept { return width; }
    [[nodiscard]] float Height() const noexcept { return height; }
    [[nodiscard]] TierCardVisualTheme Theme() const noexcept { return theme; }

    void ReadData(const nlohmann::json& data) override;

private:
    std::string tierId;
    std::string icon;
    std::string background;
    std::string backgroundTop;
    std::string infoContainer;
    Platform::Graphics::Color panelColor;
    Platform::Graphics::Color bottomPatternColor;
    Platform::Graphics::Color raysGlow;
    Platform::Graphics::Color rays;
    Platform::Graphics::Color lockAdditiveOverlay;
    float width = 0;
    float height = 0;
    TierCardVisualTheme theme = TierCardVisualTheme::Unknown;
};

// The tier styles, in card order.
class TiersCardVisual final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "TiersCardVisual";
    // The first item whose tierId equals `tierId` (exact comparison); null
    // when none does.
    [[nodiscard]] TierCardVisual* GetTierCardVisual(const std::string& tierId) const;
};

using TierCardVisualIndirectReference = Platform::Assets::DataAssetIndirectReference<TierCardVisual>;

// The collection and the six tiers' styles at their fixed identifiers, each
// found on first use and kept; a kept item of an engine that is gone is
// found again. Null when the registry has no such document or item. Main thread.
class TiersCardVisualStatic {
public:
    static constexpr const char* ValuesIdentifier = "861c289ebd96d43098c16a78c1bbf151";
    static constexpr const char* Tier1Identifier = "3abe91b6c4851416f87aeeae1f831ad9";
    static constexpr const char* Tier2Identifier = "cd943a34fffca424b85063b6693095da";
    static constexpr const char* Tier3Identifier = "33e8d6a0428f64ea4b54a707aebd1a98";
    static constexpr const char* Tier4Identifier = "8375478e4aeb348929cf3646555c616b";
    static constexpr const char* Tier5Identifier = "691583db190364403b8d39322853d832";
    static constexpr const char* Tier6Identifier = "f706ad0f5641042fd984fba7d54d0253";

    TiersCardVisualStatic() = delete;

    [[nodiscard]] static TiersCardVisual* Values();
    [[nodiscard]] static TierCardVisual* Tier1();
    [[nodiscard]] static TierCardVisual* Tier2();
    [[nodiscard]] static TierCardVisual* Tier3();
    [[nodiscard]] static TierCardVisual* Tier4();
    [[nodiscard]] static TierCardVisual* Tier5();
    [[nodiscard]] static TierCardVisual* Tier6();
};

// Registers TierCardVisual and TiersCardVisual with the data-asset registry.
// Idempotent; any thread.
void RegisterTierCardVisualTypes();

}  // namespace Corvalis::Characters
