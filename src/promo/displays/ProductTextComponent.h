#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/text/TextComponents.h"
#include "ui/widgets/IProductTextComponent.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Orvex::PromoSystem {

// A text about a product or a transaction: the product-info hook's text of
// `operation` (0 price, 1 transaction description, 2 product description,
// 3 amount, 4 undiscounted price, 5 discount percentage, 6 amount and
// product description; an unknown id gives "") placed into the template's
// {0}. The template is `originalString`, localized first when
// `localizeString` is set; an empty template shows the text alone, and an
// empty text shows "" whatever the template says. A reload completes at
// once with true. Both labels serve windows as their product text
// (IProductTextComponent). Main thread only.
class ProductTextComponent : public UI::ReloadableComponent, public UI::IProductTextComponent {
public:
    // Set in the layout.
    std::string originalString;
    bool localizeString = false;
    std::int32_t operation = 0;

    // Setters for sets.
    void SetProductId(std::string value) { productId = std::move(value); }
    void SetTransactionId(std::string value) override { transactionId = std::move(value); }

    [[nodiscard]] const std::string& ProductId() const noexcept { return productId; }
    [[nodiscard]] const std::string& TransactionId() const noexcept { return transactionId; }

    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    // SetProductId, SetTransactionId.
    [[nodiscard]] const UI::ReloadableSetters& Setters() const override;

protected:
    virtual void SetComponentText(std::string localizedText) = 0;

    std::string productId;
    std::string transactionId;
};

// The product text in the rich text label on its own node.
class ProductTextroComponent final : public ProductTextComponent {
protected:
    void SetComponentText(std::string localizedText) override;

private:
    Platform::Handle<Platform::RichText> label_;
};

// The product text in the plain text label on its own node.
class ProductPlainTextComponent final : public ProductTextComponent {
protected:
    void SetComponentText(std::string localizedText) override;

private:
    Platform::Handle<Platform::UiText> label_;
};

}  // namespace Orvex::PromoSystem
