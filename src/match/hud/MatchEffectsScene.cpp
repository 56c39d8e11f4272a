/*
 * Registers the templates for ability effects and builds the effect players of a match onto views
 * that are already in the scene. Register sets up the templates once and adds Build as a part of
 * the match scene; Build then finds the game view and hangs feedback components on its players,
 * its ball and its court. FillHandler is the common ground of both halves: it fills the handlers
 * made from templates as well as the default handler that Build gives each player. Handlers that
 * need an extra object load its template and keep it below their own node.
 */
#include "match/hud/MatchEffectsScene.h"

#include <mutex>
#include <string>

#include "match/driver/MatchScene.h"
#include "match/hud/AbilityFeedback.h"
#include "match/hud/CourtFeedback.h"
#include "match/hud/ShuttleClones.h"
#include "match/hud/TrajectoryGuideline.h"
#include "match/view/BallView.h"
#include "match/view/FieldPropertiesLoader.h"
#include "match/view/GameView.h"
#include "match/view/MatchViewScene.h"
#include "match/view/PlayerView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/graphics/Effects.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

namespace Corvalis::Match {

namespace {

using Platform::GameObject;
using Platform::Graphics::EffectsPlayer;

// The two overloads differ in more than the argument. This one takes a reference and creates the
// child through Prefab, and is used while a template is being put together; the pointer one below
// creates a plain object and is used on nodes of the live scene.
EffectsPlayer* Effect(GameObject& parent, const std::string& name) {
    return Platform::Prefab::CreateChild(parent, name)->AddComponent<EffectsPlayer>();
}

EffectsPlayer* Effect(GameObject* parent, const std::string& name) {
    GameObject* node = GameObject::Create(name);
    node->SetParent(parent, false);
    return node->AddComponent<EffectsPlayer>();
}

// The effect players every handler has, under its node.
template <class Handler>
Handler* FillHandler(Handler* handler, GameObject& node) {
    // Any handler type with these nine fields will do. The handler is returned so that a caller
    // can add and fill it in one expression and then set the effects only its own type has.
    handler->StartedFeedback = Effect(node, "Started");
    handler->StoppedFeedback = Effect(node, "Stopped");
    handler->ServedFeedback = Effect(node, "Served");
    handler->SwungFeedback = Effect(node, "Swung");
    handler->DirectionChangedFeedback = Effect(node, "Direction Changed");
    handler->JumpedFeedback = Effect(node, "Jumped");
    handler->LandedFeedback = Effect(node, "Landed");
    handler->BallHitFeedback = Effect(node, "Ball Hit");
    handler->JumpSmashedFeedback = Effect(node, "Jump Smashed");
    return handler;
}

// For handlers that need nothing beyond the shared effects. Those with an extra effect or step
// register a builder of their own below.
template <class Handler>
void RegisterHandler(const char* key) {
    Platform::Prefab::Register(key,
                               [](GameObject& root) { FillHandler(root.AddComponent<Handler>(), root); });
}

// A template object kept under an inactive holder below `root`: it never
// runs, and its copies are as active as the template itself.
GameObject* KeptTemplate(GameObject& root, const char* key) {
    // The holder is looked up first, so several templates kept under one root share it. It is
    // switched off before a template is moved below it.
    GameObject* holder = root.FindChild("Templates");
    if (holder == nullptr) {
        holder = Platform::Prefab::CreateChild(root, "Templates");
        holder->SetActive(false);
    }
    GameObject* kept = Platform::Prefab::LoadTemplate(key);
    // If the key yields no template, null goes back to the caller and into the step's template
    // field.
    if (kept != nullptr) kept->SetParent(holder, false);
    return kept;
}

// The feather clone and the guideline dot are registered ahead of the handlers that load them
// through KeptTemplate, so their keys are known by the time such a handler is built.
void RegisterTemplates() {
    RegisterHandler<SpeedFeedbackHandler>(MatchEffectsScene::SpeedHandlerKey);
    RegisterHandler<DefaultFeedbackHandler>(MatchEffectsScene::EnduranceHandlerKey);
    Platform::Prefab::Register(MatchEffectsScene::SmashHandlerKey, [](GameObject& root) {
        auto* handler = FillHandler(root.AddComponent<JumpSmashFeedbackHandler>(), root);
        handler->JumpSmashUsedFeedback = Effect(root, "Jump Smash Used");
    });
    Platform::Prefab::Register(MatchEffectsScene::FeatherCloneKey, [](GameObject& root) {
        // Mesh and trail share this child while FeatherClone stays on the root, so the visible
        // part can be handled apart from the object itself.
        GameObject* graphics = Platform::Prefab::CreateChild(root, "Graphics");
        auto* clone = root.AddComponent<FeatherClone>();
        clone->graphicsContainer = graphics;
        clone->mesh = graphics->AddComponent<Platform::Graphics::SkinnedMeshRenderer>();
        clone->trail = graphics->AddComponent<Platform::Graphics::TrailRenderer>();
    });
    Platform::Prefab::Register(MatchEffectsScene::GuidelineDotKey, [](GameObject& root) {
        root.AddComponent<Platform::Graphics::SpriteRenderer>()->sprite = "Effects/guideline_dot";
        root.AddComponent<EffectsPlayer>();
    });
    // The clone and guideline handlers keep their step's template under their
    // own node, so that it lives as long as the handler.
    Platform::Prefab::Register(MatchEffectsScene::CloneHandlerKey, [](GameObject& root) {
        auto* handler = FillHandler(root.AddComponent<CloneFeedbackHandler>(), root);
        EffectsPlayer* cloned = Effect(root, "Cloned");
        handler->ClonedFeedback = cloned;
        // The step sits on the same node as the effects player it belongs to. It is attached last,
        // once its template and particles are set, so the player is not given a half-filled step.
        auto* step = cloned->GetGameObject()->AddComponent<CloneFeatherFeedback>();
        step->featherCloneTemplate = KeptTemplate(root, MatchEffectsScene::FeatherCloneKey);
        step->particles = Platform::Prefab::CreateChild(*cloned->GetGameObject(), "Burst")
                              ->AddComponent<Platform::Graphics::ParticleSystem>();
        step->AttachTo(*cloned);
    });
    Platform::Prefab::Register(MatchEffectsScene::GuidelineHandlerKey, [](GameObject& root) {
        auto* handler = FillHandler(root.AddComponent<GuidelineFeedbackHandler>(), root);
        EffectsPlayer* opponentHit = Effect(root, "Opponent Hit");
        handler->OpponentHitFeedback = opponentHit;
        auto* step = opponentHit->GetGameObject()->AddComponent<GuidelineFeedback>();
        step->spriteTemplate = KeptTemplate(root, MatchEffectsScene::GuidelineDotKey);
        // Attached after its dot template is set, as with the clone step above.
        step->AttachTo(*opponentHit);
    });
}

}  // namespace

void MatchEffectsScene::Register() {
    // The flag covers the templates alone; the two calls after it run on each Register. The views
    // are registered before this part is added because Build looks for the game view they create.
    static std::once_flag once;
    std::call_once(once, RegisterTemplates);
    MatchViewScene::Register();
    MatchScene::AddPart(PartName, &MatchEffectsScene::Build);
}

void MatchEffectsScene::Build(Platform::Scene&) {
    // Without a game view there is nothing to hang effects on, and the build ends quietly. If
    // there are several, only the first gets effects.
    auto views = Platform::Engine::Current().FindObjectsOfType<GameView>();
    if (views.empty()) return;
    GameView& view = *views.front();

    for (const auto& handle : view.PlayerViews()) {
        PlayerView* player = handle.Get();
        // A player view that is gone is skipped, and the others still get their effects.
        if (player == nullptr) continue;
        GameObject* node = GameObject::Create("Effects");
        node->SetParent(player->GetGameObject(), false);
        // The node is off while its components are added and filled, and goes on as the last step.
        // AbilityFeedback therefore first becomes active with its playerId and default handler in
        // place; activating earlier would let it start without them.
        node->SetActive(false);
        GameObject* defaultNode = GameObject::Create("Default Feedback");
        defaultNode->SetParent(node, false);
        auto* handler = defaultNode->AddComponent<DefaultFeedbackHandler>();
        FillHandler(handler, *defaultNode);
        auto* feedback = node->AddComponent<AbilityFeedback>();
        feedback->playerId = player->PlayerId;
        feedback->defaultFeedbackHandler = handler;
        node->SetActive(true);
    }

    // Ball and court are each optional, and a missing one costs only its own effects. Their
    // feedback goes straight onto the view's node, with no separate Effects node as the players
    // have.
    if (BallView* ball = view.GetBallView()) {
        GameObject* node = ball->GetGameObject();
        auto* feedback = node->AddComponent<BallFeedback>();
        feedback->defaultHitFeedback = Effect(node, "Default Hit");
        feedback->smashHitFeedback = Effect(node, "Smash Hit");
        feedback->smashAbilityHitFeedback = Effect(node, "Smash Ability Hit");
        feedback->netImpactFeedback = Effect(node, "Net Impact");
    }

    if (FieldPropertiesLoader* field = view.fieldPropertiesLoader.Get()) {
        GameObject* node = field->GetGameObject();
        auto* court = node->AddComponent<TornelFeedback>();
        court->defaultHitImpactFeedback = Effect(node, "Hit Impact");
        court->smashAbilityHitImpactFeedback = Effect(node, "Smash Ability Hit Impact");
    }
}

}  // namespace Corvalis::Match
