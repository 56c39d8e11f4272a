/*
 * Makes sprites loadable by name, by teaching the engine's resources to turn "Sprite" data into a
 * SpriteResource.
 */
#include "windows/profile/SpriteResource.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"

namespace Corvalis::UI {

void SpriteResource::RegisterDataType() {
    static std::once_flag once;
    std::call_once(once, [] {
        Platform::Resources::RegisterDataType(DataTypeName, [](const nlohmann::json& data) {
            // Data that is not an object, or has no "name", gives a sprite with an empty name.
            std::string name = data.is_object() ? data.value("name", std::string()) : std::string();
            return std::make_unique<SpriteResource>(
                std::make_shared<const Platform::Sprite>(std::move(name)));
        });
    });
}

Platform::SpritePtr SpriteResource::Load(const std::string& name) {
    // Comes first so that the lookup already knows the data type.
    RegisterDataType();
    auto* resource = Platform::Resources::Load<SpriteResource>(name);
    return resource != nullptr ? resource->Sprite() : nullptr;
}

}  // namespace Corvalis::UI
