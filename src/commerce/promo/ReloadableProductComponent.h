#pragma once

#include <cstdint>
#include <string>

#include "commerce/promo/CustomProductComponent.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Corvalis::Promo {

enum class SpriteComponentProductType : std::int32_t { Default = 0, Gacha = 1 };

// A product's picture on a promotion layout, set by name from the
// campaign's sets ("SetProductName", "SetProductType"). Its first reload
// adds the picture component of its product type to its own node and keeps
// that one for every later reload, whatever the type then. Main thread.
class ReloadableProductComponent final : public Orvex::UI::ReloadableComponent {
public:
    static constexpr const char* InvalidTypeError = "Invalid component product type";

    bool isStack = false;

    void SetProductName(std::string value) { productName = std::move(value); }
    // The type's number; the reload reports a number that names no type.
    void SetProductType(std::int32_t value) {
        componentProductType = static_cast<SpriteComponentProductType>(value);
    }
    void SetProductType(SpriteComponentProductType value) { componentProductType = value; }

    // Adds the picture component when there is none (CorvaGachaPackComponent
    // for Gacha, CorvaDefaultComponent for Default; any other type logs
    // InvalidTypeError and shows nothing), then copies the name in and
    // reloads it. Completes at once with true.
    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    [[nodiscard]] const Orvex::UI::ReloadableSetters& Setters() const override;

    [[nodiscard]] CustomProductComponent* FocusedComponent() const noexcept { return focusedComponent.Get(); }

private:
    std::string productName;
    SpriteComponentProductType componentProductType = SpriteComponentProductType::Default;
    Platform::Handle<CustomProductComponent> focusedComponent;
};

}  // namespace Corvalis::Promo
