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

// An asynchronous load or unload of a scene (Engine::LoadSceneAsync,
// UnloadSceneAsync). The engine carries it out at the start of the first
// frame after the request, before that frame's Start calls, and marks it
// done there; it never completes inside the call that requested it. Copies
// share one operation. Can be yielded by a routine, which then waits until
// the operation is done. Main thread only.
class SceneOperation {
public:
    SceneOperation() = default;

    // False for an operation made by the default constructor.
    [[nodiscard]] bool IsValid() const noexcept { return state_ != nullptr; }
    [[nodiscard]] bool IsDone() const noexcept { return state_ == nullptr || state_->done; }
    [[nodiscard]] bool IsCompleted() const noexcept { return IsDone(); }
    // 0 until the operation is carried out, then 1.
    [[nodiscard]] float Progress() const noexcept { return IsDone() ? 1.0f : 0.0f; }

private:
    friend class Engine;
    struct State {
        bool done = false;
    };
    explicit SceneOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

// Builds a scene's content when it is loaded.
using SceneBuilder = std::function<void(Scene& scene)>;

}  // namespace Platform
