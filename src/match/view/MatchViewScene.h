#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace Platform {
class Scene;
}
namespace Platform::Assets {
class ContentCatalogData;
}

namespace Corvalis::Match {

class CameraZoom;
class GameView;

// Installs the scene's game view and camera zoom as the match driver's
// seams while it lives (on the game view's node); it takes back only what is
// still its own when it goes. Main thread.
class MatchViewSeams final : public Platform::Component {
public:
    MatchViewSeams(GameView* gameView, CameraZoom* cameraZoom) : gameView(gameView), cameraZoom(cameraZoom) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    GameView* gameView;
    CameraZoom* cameraZoom;
};

// The match scene's presentation: the match camera (follow, confinement,
// zoom), the game view with the shuttle, the two players, the net and the
// court loader. Register adds it to the match scene's builder and registers
// the data kinds and the headless court and spectator templates; it is
// idempotent. The court templates are reached through asset addressing under
// the keys of the bundled courts; TemplateCatalog gives their catalog.
class MatchViewScene {
public:
    static constexpr const char* CameraNodeName = "Match Camera";
    static constexpr const char* GameViewNodeName = "Game View";
    static constexpr const char* SpectatorTemplateKey = "Audience/AudienceMember";
    // Seats per tag of a headless court.
    static constexpr int HotSeatCount = 32;
    static constexpr int WarmSeatCount = 16;
    static constexpr int ColdSeatCount = 8;

    MatchViewScene() = delete;

    static void Register();
    static void Build(Platform::Scene& scene);
    // Catalog entries of every bundled court's template and of the spectator template.
    [[nodiscard]] static std::shared_ptr<Platform::Assets::ContentCatalogData> TemplateCatalog();
};

}  // namespace Corvalis::Match
