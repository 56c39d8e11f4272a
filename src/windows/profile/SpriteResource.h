#pragma once

#include <memory>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/ui/Image.h"

namespace Corvalis::UI {

// A built-in interface picture among the engine's resources (Resources.h):
// a data file {"type": "Sprite", "data": {"name": "<sprite name>"}} or a
// factory registered in code. Main thread.
class SpriteResource final : public Platform::Asset {
public:
    static constexpr const char* DataTypeName = "Sprite";

    explicit SpriteResource(Platform::SpritePtr sprite) : sprite_(std::move(sprite)) {}
    [[nodiscard]] const Platform::SpritePtr& Sprite() const noexcept { return sprite_; }

    // Makes the data type known to the resources (once per process).
    static void RegisterDataType();
    // The sprite of the resource `name`; null when there is none.
    [[nodiscard]] static Platform::SpritePtr Load(const std::string& name);

private:
    Platform::SpritePtr sprite_;
};

}  // namespace Corvalis::UI
