#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace Platform {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A loaded scene: the root nodes built by its builder and those created while
// it was the active scene. Owned by the engine; unloading destroys its nodes.
class Scene final : public Object {
public:
    ~Scene() override;

    [[nodiscard]] bool IsLoaded() const noexcept { return loaded_; }
    [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;
    [[nodiscard]] std::size_t RootCount() const noexcept { return roots_.size(); }

private:
    friend class Engine;
    friend class GameObject;
    explicit Scene(std::string name) : Object(std::move(name)) {}

    std::vector<std::unique_ptr<GameObject>> roots_;
    bool loaded_ = true;
};

// Builds a scene's content when it is loaded.
using SceneBuilder = std::function<void(Scene& scene)>;

}  // namespace Platform
