#pragma once

#include <utility>

#include "core/runtime/SingletonComponent.h"
#include "core/util/SceneReference.h"

namespace Corvalis::Install {

// Holds the reference of the game scene, which the configuration load state
// loads next to the scenes already loaded. A persistent one-instance
// component; main thread. The reference is set up front: by default it names
// the game's scene "Game".
class ConfigurationBucketLoader final : public Orvex::Core::SingletonComponent<ConfigurationBucketLoader> {
public:
    static constexpr const char* DefaultGameScene = "Game";

    [[nodiscard]] const Orvex::Core::SceneReference& GameScene() const noexcept { return gameScene; }
    void SetGameScene(Orvex::Core::SceneReference scene) { gameScene = std::move(scene); }

private:
    Orvex::Core::SceneReference gameScene{DefaultGameScene};
};

}  // namespace Corvalis::Install
