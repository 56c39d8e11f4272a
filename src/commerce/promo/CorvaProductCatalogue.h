#pragma once

#include <memory>
#include <string>

#include "characters/CharacterServices.h"
#include "match/results/ConsumableService.h"

namespace Corvalis::Commerce {

// The product catalogue (CorvaProducts) as the characters, the reward cards,
// the set-break cards and the consumables read it. Stateless; main thread.
class CorvaProductCatalogue final : public Characters::IProductCatalogue, public Match::ICorvaProducts {
public:
    [[nodiscard]] std::shared_ptr<const Platform::Sprite> SingleProductSprite(
        const std::string& productId) override;
    [[nodiscard]] bool HasProductAsset(const std::string& productId) override;
    [[nodiscard]] bool IsStackProduct(const std::string& productId) override;
    [[nodiscard]] std::shared_ptr<const Platform::Sprite> StackProductSprite(
        const std::string& productId) override;

    [[nodiscard]] std::shared_ptr<const Match::CorvaProduct> GetItem(const std::string& name) const override;
};

}  // namespace Corvalis::Commerce
