/*
 * Builds the visual side of a match scene in code and makes the court and spectator templates
 * loadable by key. Register installs the data types and template builders once, then hands Build
 * to MatchScene as the part called "views". TemplateCatalog maps each asset key to a template
 * name, and those names must equal the ones Register used, or a key would lead to no builder.
 * Build creates the camera node before the game view, because the seams component it adds last
 * needs the zoom that lives on the camera node. From then on MatchViewSeams offers both to the
 * match driver through MatchServices.
 */
#include "match/view/MatchViewScene.h"

#include <mutex>

#include "match/driver/MatchScene.h"
#include "match/driver/MatchSeams.h"
#include "match/view/AudienceCharacter.h"
#include "match/view/AudienceMember.h"
#include "match/view/AudioSampleList.h"
#include "match/view/BallView.h"
#include "match/view/CameraConfiner2D.h"
#include "match/view/CameraManager.h"
#include "match/view/CameraScreenShape.h"
#include "match/view/CameraZoom.h"
#include "match/view/FieldPropertiesLoader.h"
#include "match/view/GameView.h"
#include "match/view/MatchField.h"
#include "match/view/MatchFieldSetup.h"
#include "match/view/NetView.h"
#include "match/view/PlayerView.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Providers.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

namespace Corvalis::Match {

namespace {

using Platform::GameObject;

// Both the registration loop and the catalog loop run over this list, so a tier added here gets
// its template and its key together.
constexpr const char* Tiers[] = {"tier1", "tier2", "tier3", "tier4", "tier5", "tier6"};
constexpr const char* SpectatorTemplateName = "MatchViews.Spectator";

// The asset key of a tier's court: "tier1" gives "Courts/tier1_court".
std::string CourtKey(const std::string& tier) { return "Courts/" + tier + "_court"; }
// The name that joins a catalog entry to its builder: "tier1" gives "MatchViews.Court.tier1".
// Register and TemplateCatalog both go through this function, so the two sides cannot drift apart.
std::string CourtTemplateName(const std::string& tier) { return "MatchViews.Court." + tier; }

// Parents the new node before returning it, so a local position set by the caller is relative to
// that parent.
GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* node = GameObject::Create(name);
    node->SetParent(parent);
    return node;
}

// Rows of seats of one tag: `count` seats from depth z0, rows of eight 1.5 apart.
void AddSeats(GameObject* stands, const std::string& tag, int count, float z0) {
    for (int i = 0; i < count; ++i) {
        GameObject* seat = Child(stands, tag + " " + std::to_string(i));
        seat->SetTag(tag);
        // The integer division i / 8 is the row and i % 8 the column; dividing after the cast
        // would turn the steps into a slope. Seat 10 with z0 = 16 is column 2 of row 1: x = -10.5
        // + 6 = -4.5, y = 0.6, z = 17.5. A full row runs from x = -10.5 to 10.5, centred on the
        // court.
        seat->SetLocalPosition({-10.5f + 3.0f * static_cast<float>(i % 8), 0.6f * static_cast<float>(i / 8),
                                z0 + 1.5f * static_cast<float>(i / 8)});
    }
}

// A court: its stands behind the far edge (depth 15 and beyond) and the
// rectangle the camera may show.
GameObject* BuildCourt(const std::string& tier, GameObject* parent) {
    GameObject* root = GameObject::Create("Court " + tier);
    root->SetParent(parent);
    GameObject* stands = Child(root, "Stands");
    // The tag strings are what seat placement goes by, so they must match the seat tags of the
    // rules data. With 32 hot seats the rows lie at depths 16, 17.5, 19 and 20.5.
    AddSeats(stands, "HotSeats", MatchViewScene::HotSeatCount, 16);
    AddSeats(stands, "WarmSeats", MatchViewScene::WarmSeatCount, 20);
    AddSeats(stands, "ColdSeats", MatchViewScene::ColdSeatCount, 24);
    GameObject* leftBottom = Child(root, "World Left Bottom");
    // The two corner nodes span x from -13 to 13 and y from -1 to 12, a rectangle of 26 by 13.
    // They are placed in world space, so the parent's own position does not shift the corners at
    // this point.
    leftBottom->SetWorldPosition({-13, -1, 0});
    GameObject* rightTop = Child(root, "World Right Top");
    rightTop->SetWorldPosition({13, 12, 0});
    root->AddComponent<WorldBoundingBoxHolder>(leftBottom, rightTop);
    // Adding the component seats nobody yet; the stands are filled when Setup is called with the
    // court's data, and the tagged seats above already exist by then.
    root->AddComponent<MatchFieldSetup>();
    return root;
}

// Template builder for one spectator. The animator and the skinned renderer sit on the "Body"
// child, and AudienceMember joins the root last, when both are already in place below it.
GameObject* BuildSpectator(GameObject* parent) {
    GameObject* root = GameObject::Create("AudienceMember");
    root->SetParent(parent);
    GameObject* body = Child(root, "Body");
    body->AddComponent<Platform::Animator>()->SetRuntimeAnimatorController("AudienceMember");
    body->AddComponent<Platform::Graphics::SkinnedMeshRenderer>();
    root->AddComponent<AudienceMember>();
    return root;
}

// PlayerId is set after AddComponent. That is early enough because PlayerView's event handlers
// read the id when an event arrives, not when they subscribe. The animator sits on the "Character"
// child, where PlayerView's search through its children finds it.
PlayerView* BuildPlayer(GameObject* parent, int playerId) {
    GameObject* node = Child(parent, "Player " + std::to_string(playerId));
    Child(node, "Character")->AddComponent<Platform::Animator>()->SetRuntimeAnimatorController("Player");
    auto* view = node->AddComponent<PlayerView>();
    view->PlayerId = playerId;
    return view;
}

}  // namespace

void MatchViewSeams::Awake() { MatchServices::Install({.GameView = gameView, .CameraZoom = cameraZoom}); }

// Must pass the same pair that Awake installed, since removal goes by whether the installed seams
// are still these.
void MatchViewSeams::OnDestroy() { MatchServices::Remove({.GameView = gameView, .CameraZoom = cameraZoom}); }

void MatchViewScene::Register() {
    static std::once_flag once;
    // The flag guards only this block; the MatchScene calls below run on every Register. If a
    // registration throws, call_once leaves the flag unset and the next call runs the whole block
    // again.
    std::call_once(once, [] {
        RegisterMatchFieldTypes();
        RegisterCameraSettingTypes();
        RegisterAudienceCustomizationTypes();
        AudioSampleList::RegisterResourceType();
        for (const char* tier : Tiers) {
            // The builder runs long after this loop has ended, so it captures its own string copy
            // of the tier name.
            const std::string name = tier;
            Platform::Assets::NodeTemplates::Register(
                CourtTemplateName(name), [name](GameObject* parent) { return BuildCourt(name, parent); });
        }
        Platform::Assets::NodeTemplates::Register(SpectatorTemplateName, &BuildSpectator);
    });
    MatchScene::Register();
    MatchScene::AddPart("views", &MatchViewScene::Build);
}

// Makes a new catalog on each call. For tier1 the entry's key is "Courts/tier1_court" and its
// location names the template "MatchViews.Court.tier1", to be served by NodeTemplateProvider. The
// entries hold only names, so Register must have run before one of them is loaded.
std::shared_ptr<Platform::Assets::ContentCatalogData> MatchViewScene::TemplateCatalog() {
    using Platform::Assets::NodeTemplate;
    using Platform::Assets::NodeTemplateProvider;
    using Platform::Assets::ResourceLocation;
    auto catalog = std::make_shared<Platform::Assets::ContentCatalogData>();
    for (const char* tier : Tiers) {
        const std::string key = CourtKey(tier);
        catalog->AddEntry(
            {key}, std::make_shared<ResourceLocation>(key, CourtTemplateName(tier), NodeTemplateProvider::Id,
                                                      NodeTemplate::TypeName));
    }
    catalog->AddEntry({SpectatorTemplateKey},
                      std::make_shared<ResourceLocation>(SpectatorTemplateKey, SpectatorTemplateName,
                                                         NodeTemplateProvider::Id, NodeTemplate::TypeName));
    return catalog;
}

void MatchViewScene::Build(Platform::Scene&) {
    // The camera: follow, then confinement, in that late order; the zoom
    // takes the camera's size and place as its zoomed-out state.
    GameObject* cameraNode = GameObject::Create(CameraNodeName);
    cameraNode->SetTag(GameObject::MainCameraTag);
    cameraNode->SetWorldPosition({0, 3.5f, -10});
    auto* camera = cameraNode->AddComponent<Platform::Camera>();
    // Size and position have to be set before CameraZoom is added below, or the zoom would start
    // from the wrong zoomed-out state.
    camera->SetOrthographicSize(6);
    auto* manager = cameraNode->AddComponent<TornelCameraManager>();
    manager->cameraConfiner = cameraNode->AddComponent<CameraConfiner2D>();
    CameraZoom::Settings zoomSettings;
    zoomSettings.transitionDuration = 1.2f;
    zoomSettings.zoomInPercentage = 25;
    manager->cameraZoom = cameraNode->AddComponent<CameraZoom>(zoomSettings);

    GameObject* viewNode = GameObject::Create(GameViewNodeName);
    auto* view = viewNode->AddComponent<GameView>();
    GameObject* gameplayCamera = Child(viewNode, "Gameplay Camera");
    gameplayCamera->SetActive(false);
    view->gameplayCamera = gameplayCamera;

    GameObject* shuttle = Child(viewNode, "Shuttle");
    auto* ball = shuttle->AddComponent<BallView>();
    GameObject* graphics = Child(shuttle, "Shuttle Graphics");
    // The model hangs below the graphics node, so moving graphicsTransform carries the model
    // along, while the model can still be changed by itself.
    GameObject* model = Child(graphics, "Shuttle Model");
    ball->graphicsTransform = graphics;
    ball->Model = model;
    ball->visuals = {model};
    view->ballView = ball;
    // The order matters: each view's index in the list equals its PlayerId.
    view->playerViews = {BuildPlayer(viewNode, 0), BuildPlayer(viewNode, 1)};

    GameObject* net = Child(viewNode, "Net");
    auto* netAnimator = net->AddComponent<Platform::Animator>();
    netAnimator->SetRuntimeAnimatorController("Net");
    // NetView::Start looks these layers up by the same constants. A layer that is not found there
    // with an index of 0 or more gets no weight when the net bounces.
    netAnimator->AddLayer(NetView::WeakBounceLayerName);
    netAnimator->AddLayer(NetView::StrongBounceLayerName);
    auto* netView = net->AddComponent<NetView>();
    netView->normalNetAnimator = netAnimator;
    // The height controller goes on a child node, so a change of net height moves the model and
    // leaves the net node itself where it is.
    netView->netHeightController = Child(net, "Net Model")->AddComponent<NetHeightController>();

    GameObject* fieldNode = Child(viewNode, "Field");
    auto* loader = fieldNode->AddComponent<FieldPropertiesLoader>();
    loader->fieldParent = fieldNode;
    view->fieldPropertiesLoader = loader;

    // Added last, so the view already has its ball, players and field loader when the seams
    // component installs it.
    viewNode->AddComponent<MatchViewSeams>(view, manager->cameraZoom);
}

}  // namespace Corvalis::Match
