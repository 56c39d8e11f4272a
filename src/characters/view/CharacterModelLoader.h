#pragma once

#include <cstdint>
#include <string>

#include "characters/CharacterServices.h"
#include "characters/CorvaAvatar.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::Characters {

// The two animation controllers of a character, found by the name the
// character's "animatorController" gives: the item of that asset name in the
// CharacterAnimatorControllers collection. Data:
// {"UIAnimatorController": "<controller>", "InGameAnimatorController": "<controller>"}.
class CharacterAnimatorController final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "CharacterAnimatorController";
    std::string UIAnimatorController;
    std::string InGameAnimatorController;
    void ReadData(const nlohmann::json& data) override;
};

class CharacterAnimatorControllers final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "CharacterAnimatorControllers";
    static constexpr const char* BundledIdentifier = "3f5d2b8e9a7c4d10b6e2f1a0c9d8e7f6";
    // The controllers of that character; null when none carries its name.
    [[nodiscard]] static CharacterAnimatorController* Find(const ::CharacterData& characterData);
};

// Places a character's model: a new instance only when the character's model
// reference changes. The instance is this loader's: it is released (through
// asset addressing) only when another model replaces it. Main thread.
class CharacterModelLoader : public Platform::Component, public ICharacterModelLoader {
public:
    using CharacterModelLayer = ::Corvalis::Characters::CharacterModelLayer;

    // True when a new model was placed. `model` is always the current
    // instance (an older one, or null when none could be placed). A new
    // model is instantiated under `parent` through asset addressing and
    // waited for within the call; every node of it goes on `layer`, and its
    // animator takes the in-game controller for layer InGame (12), the menu
    // one for any other.
    [[nodiscard]] bool TryInstantiateCharacterForInGame(::CharacterData& characterData, Platform::GameObject*& model,
                                                        std::int32_t layer, Platform::GameObject* parent,
                                                        bool worldPositionStays);
    [[nodiscard]] bool TryInstantiateCharacter(::CharacterData& characterData, std::int32_t layer,
                                               Platform::GameObject* parent, bool worldPositionStays,
                                               Platform::GameObject*& model) override {
        return TryInstantiateCharacterForInGame(characterData, model, layer, parent, worldPositionStays);
    }

    [[nodiscard]] const std::string& LastLoadedModelReference() const noexcept { return lastLoadedModelReference; }
    [[nodiscard]] Platform::GameObject* ModelInstance() const { return modelInstance.Get(); }

private:
    std::string lastLoadedModelReference;
    bool loaded = false;  // lastLoadedModelReference holds a reference (none at start)
    Platform::Handle<Platform::GameObject> modelInstance;
};

}  // namespace Corvalis::Characters
