#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Platform {
class Image;
}

namespace Corvalis::Configuration {
class ProductsExtension;
}

namespace Corvalis::UI {

// The rarity frame of a product a promotion shows: the reward-card rarity
// named by the product's ProductsExtension row gives the card background
// and bottom pictures. A product without a row, or whose rarity names no
// reward-card rarity, logs an error, completes with false and leaves the
// piece not ready with its pictures as they were. Main thread.
class ProductRarityComponent final : public Orvex::UI::ReloadableComponent {
public:
    // Set in the layout; the images may be empty.
    std::string productName;
    Platform::Handle<Platform::Image> background;
    Platform::Handle<Platform::Image> bottom;

    void SetProductName(std::string value) { productName = std::move(value); }
    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    [[nodiscard]] const Orvex::UI::ReloadableSetters& Setters() const override;

protected:
    void Awake() override;

private:
    std::shared_ptr<Configuration::ProductsExtension> productsExtension;
};

}  // namespace Corvalis::UI
