/*
 * Assembles the match scene from a fixed driver node and a process-wide list of named builders.
 * Subsystems fill the list through AddPart, and each build runs it once the driver node exists.
 * Both scene names lead to the same builder, so a part runs in either scene.
 */
#include "match/driver/MatchScene.h"

#include <utility>
#include <vector>

#include "match/driver/GameMode.h"
#include "match/driver/MatchManager.h"
#include "match/driver/PlayerInputController.h"
#include "match/hud/InGameMessage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "simulation/bots/BotConfigurator.h"

namespace Corvalis::Match {

namespace {

// Function-local, so the list is constructed on first use and AddPart works even during static
// initialisation.
std::vector<std::pair<std::string, MatchScene::ScenePart>>& Parts() {
    static std::vector<std::pair<std::string, MatchScene::ScenePart>> parts;
    return parts;
}

}  // namespace

void MatchScene::Build(Platform::Scene& scene) {
    Platform::GameObject* node = Platform::GameObject::Create(DriverNodeName);
    node->AddComponent<MatchManager>();
    node->AddComponent<PlayerInputController>();
    node->AddComponent<Simulation::BotConfigurator>();
    // A copy: a part may add parts while it builds.
    const auto parts = Parts();
    // A part added during this loop first runs at the next build; an empty builder keeps its place
    // but is skipped.
    for (const auto& [name, part] : parts) {
        if (part) part(scene);
    }
}

void MatchScene::AddPart(const std::string& name, ScenePart part) {
    for (auto& [existing, builder] : Parts()) {
        if (existing == name) {
            builder = std::move(part);
            return;
        }
    }
    Parts().emplace_back(name, std::move(part));
}

void MatchScene::Register() {
    RegisterGameModeTypes();
    RegisterInGameMessageTypes();
    Platform::Engine::RegisterScene(SceneName, &MatchScene::Build);
    Platform::Engine::RegisterScene(TutorialSceneName, &MatchScene::Build);
}

}  // namespace Corvalis::Match
