#pragma once

#include <string>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace Orvex::Core {

// A reference to a scene by its path, as set in a settings asset or in a
// scene (the scenes to load at start-up, the match scene, the game scene).
// The platform names every scene by the path it is registered and loaded
// under (Platform::Engine::RegisterScene and LoadScene take it), so the text
// form of a reference is what loading and unloading by path take:
//
//     engine.LoadScene(reference, Platform::LoadSceneMode::Additive);
//     bool loaded = reference.Scene() != nullptr;
//
// The scene is resolved lazily, on the first Scene() call that finds it
// loaded, and kept through a weak handle: once that scene is unloaded the
// reference looks the path up again, so a scene unloaded and loaded anew is
// found anew. A reference is a plain value; copies resolve on their own.
// Scene() and the Equals that resolve run on the main thread.
class SceneReference {
public:
    SceneReference() = default;
    explicit SceneReference(std::string scenePath) : scenePath_(std::move(scenePath)) {}

    // The path of the referenced scene; empty for a reference set to nothing.
    [[nodiscard]] const std::string& ScenePath() const noexcept { return scenePath_; }
    // Points the reference at another path and forgets the scene kept for the old one.
    void SetScenePath(std::string scenePath);

    // The referenced scene: the kept one while it is still loaded; otherwise
    // the first loaded scene of the running engine whose path is ScenePath(),
    // which is then kept. Null when no scene of that path is loaded (or no
    // engine runs): a null scene is a scene that is not loaded.
    [[nodiscard]] Platform::Scene* Scene() const;

    // The path (the text form of the reference).
    [[nodiscard]] const std::string& ToString() const noexcept { return scenePath_; }
    operator const std::string&() const noexcept { return scenePath_; }

    // Whether the resolved scene is `scene`; a reference whose scene is not
    // loaded equals only null.
    [[nodiscard]] bool Equals(const Platform::Scene* scene) const { return Scene() == scene; }
    // Any other object, another reference included, is compared by identity:
    // two references to the same path are different objects. For that reason
    // there is no operator==; compare ScenePath() to compare paths.
    [[nodiscard]] bool Equals(const SceneReference& other) const noexcept { return this == &other; }

private:
    std::string scenePath_;
    mutable Platform::Handle<Platform::Scene> scene_;  // the resolved scene; null once it is unloaded
};

}  // namespace Orvex::Core
