#include "match/driver/MatchScene.h"

#include "match/driver/GameMode.h"
#include "match/driver/MatchManager.h"
#include "match/driver/PlayerInputController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "simulation/bots/BotConfigurator.h"

namespace Corvalis::Match {

void MatchScene::Build(Platform::Scene&) {
    Platform::GameObject* node = Platform::GameObject::Create(DriverNodeName);
    node->AddComponent<MatchManager>();
    node->AddComponent<PlayerInputController>();
    node->AddComponent<Simulation::BotConfigurator>();
}

void MatchScene::Register() {
    RegisterGameModeTypes();
    Platform::Engine::RegisterScene(SceneName, &MatchScene::Build);
}

}  // namespace Corvalis::Match
