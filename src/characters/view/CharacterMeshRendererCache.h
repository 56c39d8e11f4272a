#pragma once

#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::Characters {

// The equipment meshes of the current model, each slot empty until found
// (and empty again once its node is gone). Main thread.
class CharacterMeshRendererCache : public Platform::Component {
public:
    using Renderer = Platform::Graphics::SkinnedMeshRenderer;

    // The body mesh sits on the model root's child at this index.
    static constexpr int characterMeshRendererIndex = 1;
    static constexpr const char* Shoes1Name = "Shoes1";
    static constexpr const char* Shoes2Name = "Shoes2";
    static constexpr const char* SkirtName = "Skirt";
    static constexpr const char* WristbandLongLeftName = "WristbandLongLeft";
    static constexpr const char* WristbandLongRightName = "WristbandLongRight";
    static constexpr const char* WristbandShortLeftName = "WristbandShortLeft";
    static constexpr const char* WristbandShortRightName = "WristbandShortRight";
    static constexpr const char* RacketFrameName = "Frame";

    Platform::Handle<Renderer> CharacterMeshRenderer;
    Platform::Handle<Renderer> Shoes1MeshRenderer;
    Platform::Handle<Renderer> Shoes2MeshRenderer;
    Platform::Handle<Renderer> SkirtMeshRenderer;
    Platform::Handle<Renderer> WristLongLeftMeshRenderer;
    Platform::Handle<Renderer> WristLongRightMeshRenderer;
    Platform::Handle<Renderer> WristShortLeftMeshRenderer;
    Platform::Handle<Renderer> WristShortRightMeshRenderer;
    Platform::Handle<Renderer> RacketFrameMeshRenderer;

    // The eight slots that share the merged texture, in order: character,
    // shoes 1, shoes 2, skirt, long left, long right, short left, short
    // right; empty slots are null entries. Built on each read.
    [[nodiscard]] std::array<Renderer*, 8> MergedTextureSharingMeshRenderers() const;

    // Body: the mesh on the root's child at characterMeshRendererIndex.
    // Shoes, skirt and wristbands: the mesh on the root's direct child of
    // the fixed name. Racket frame: the first mesh among the model's active
    // descendants whose node is named "Frame" (case-sensitive).
    void UpdateCachedMeshRenderers(Platform::GameObject& model);
};

}  // namespace Corvalis::Characters
