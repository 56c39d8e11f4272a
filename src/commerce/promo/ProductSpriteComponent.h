#pragma once

#include <string>

#include "characters/CollectionTypes.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Image.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Corvalis::Promo {

// A catalogue product's picture on a promotion layout ("SetProductId"): the
// stack picture of a stack product, else the single picture. The picture
// element is the one on the same node, taken at creation. An unknown
// product leaves the picture. Main thread.
class ProductSpriteComponent : public Orvex::UI::ReloadableComponent {
public:
    void SetProductId(std::string value) { productId = std::move(value); }
    [[nodiscard]] const std::string& ProductId() const noexcept { return productId; }

    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    [[nodiscard]] const Orvex::UI::ReloadableSetters& Setters() const override;

protected:
    void Awake() override;

    Platform::Handle<Platform::Image> image;
    std::string productId;
};

// The picture of what a wallet transaction's bundle gives on one tab
// ("SetTransactionId"): its character for tab Characters, else its first
// equipment piece of the tab. A tab without a piece leaves the picture.
class EquipmentSpriteComponent final : public ProductSpriteComponent {
public:
    Characters::TabID tabId = Characters::TabID::Characters;

    void SetTransactionId(std::string value) { transactionId = std::move(value); }

    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    [[nodiscard]] const Orvex::UI::ReloadableSetters& Setters() const override;

private:
    std::string transactionId;
};

}  // namespace Corvalis::Promo
