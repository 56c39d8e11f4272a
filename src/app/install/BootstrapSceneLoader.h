#pragma once

#include <vector>

#include "core/util/SceneReference.h"
#include "platform/engine/Component.h"

namespace Corvalis::Install {

// The first scene's bootstrap: when created, starts on the shared routine
// runner an additive load of each start-up scene that is not loaded yet, in
// list order, one after another without waiting (the scenes load side by
// side; nothing waits for them). A load that fails is the engine's matter.
class BootstrapSceneLoader final : public Platform::Component {
public:
    explicit BootstrapSceneLoader(std::vector<Orvex::Core::SceneReference> scenesToLoadAtStartup)
        : scenesToLoadAtStartup_(std::move(scenesToLoadAtStartup)) {}

    [[nodiscard]] const std::vector<Orvex::Core::SceneReference>& ScenesToLoadAtStartup() const noexcept {
        return scenesToLoadAtStartup_;
    }
    // How many loads the creation started.
    [[nodiscard]] std::size_t StartedLoads() const noexcept { return startedLoads_; }

protected:
    void Awake() override;

private:
    std::vector<Orvex::Core::SceneReference> scenesToLoadAtStartup_;
    std::size_t startedLoads_ = 0;
};

}  // namespace Corvalis::Install
