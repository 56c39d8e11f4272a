#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/graphics/Color.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Image.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Orvex::PromoSystem {

// A colour a set gives; subclasses apply it.
class ColorComponent : public UI::ReloadableComponent {
public:
    // Setter for sets.
    void SetColorValues(Platform::Graphics::Color value) { color = value; }

    [[nodiscard]] const Platform::Graphics::Color& Color() const noexcept { return color; }
    // SetColorValues.
    [[nodiscard]] const UI::ReloadableSetters& Setters() const override;

protected:
    Platform::Graphics::Color color{1, 1, 1, 1};
};

// Tints the image on its own node with the set colour on each reload. With
// `keepOriginalAlpha` the image keeps the alpha it had when the component
// came alive. Completes at once with true. Main thread only.
class ImageColorComponent final : public ColorComponent {
public:
    // Set in the layout.
    bool keepOriginalAlpha = false;

    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;

protected:
    void Awake() override;

private:
    Platform::Image* TakeImage();

    Platform::Handle<Platform::Image> image_;
    // The image's alpha when it was first taken.
    std::optional<float> originalAlpha_;
};

}  // namespace Orvex::PromoSystem
