/*
 * Loads courts by tier, fills them with spectators and finally plays a whole bot match with the
 * real views in the scene. The court fixture registers the scene and its template catalog before
 * it creates a loader, which then puts the court under its own node. Setup runs as a coroutine, so
 * a test loads a tier, steps frames and only then inspects the field. Spectator tests replace the
 * random source with scripted draws, so the order in which the code draws is part of what they
 * check. The last test starts the match through its manager and watches it through events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessMatch.h"
#include "MatchTestSupport.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "core/runtime/SingletonEngineObjectHelper.h"
#include "match/driver/MatchManager.h"
#include "match/view/AudienceCharacter.h"
#include "match/view/AudienceMember.h"
#include "match/view/CameraManager.h"
#include "match/view/CameraZoom.h"
#include "match/view/FieldPropertiesLoader.h"
#include "match/view/GameView.h"
#include "match/view/MatchField.h"
#include "match/view/MatchFieldSetup.h"
#include "match/view/MatchViewScene.h"
#include "match/view/PlayerView.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "simulation/bots/StrategySelector.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/state/StatesManager.h"
#include "support/SimulationFakes.h"

namespace MatchTest {
namespace {

using namespace Corvalis::Match;
using Orvex::Core::GlobalEventDispatcher;
using Platform::GameObject;
namespace MatchEvents = Orvex::Corvalis::Events::Match;

// Both rows are read under the same tier id, so the card's tier info and its gameplay settings
// belong together. The fixture's content has to be loaded before this is called.
std::shared_ptr<CorvaTierCardData> CourtCard(const std::string& tier) {
    auto card = std::make_shared<CorvaTierCardData>();
    card->TierInfoEntity = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>(tier);
    card->GameplayTierSetting =
        Corvalis::Configuration::ReadRow<Corvalis::Configuration::GameplayTierSettings>(tier);
    return card;
}

class Court : public MatchContentTest {
protected:
    Court() {
        MatchViewScene::Register();
        Platform::Resources::AddDataFolder(std::string(CORVA_CONTENT_DIR) + "/Resources");
        auto& system = Orvex::AddressedAssets::ZQAddressedAssets::System();
        // The handles of both steps are released as soon as they are returned, because the fixture
        // needs the loaded catalog and not the results. The system is initialised before the
        // catalog is added to it.
        auto init = system.InitializeAsync();
        system.Release(init);
        auto added = system.InitializeCatalog(MatchViewScene::TemplateCatalog());
        system.Release(added);
        loader = GameObject::Create("Field")->AddComponent<FieldPropertiesLoader>();
        // The loader's own node is the parent, so the number of its children is the number of
        // courts loaded.
        loader->fieldParent = loader->GetGameObject();
    }

    MatchFieldSetup* Load(const std::string& tierId) {
        auto routine = loader->StartCoroutine(loader->SetupRoutine(tierId));
        Frames(2);
        // A fatal assertion is not possible in a function that returns a value, so this one
        // records the failure and goes on. A tier without a court ends the routine as well and
        // gives null here.
        EXPECT_TRUE(routine.IsDone());
        GameObject* field = loader->Field();
        return field != nullptr ? field->GetComponent<MatchFieldSetup>() : nullptr;
    }

    static std::map<std::string, int> SeatedByTag(MatchFieldSetup& setup) {
        std::map<std::string, int> seated;
        // A spectator's parent is its seat, and the seat's tag names the weighted group. A group
        // in which nobody sits has no entry, rather than an entry of zero.
        for (const auto& member : setup.AudienceMembers()) ++seated[member->GetGameObject()->Parent()->Tag()];
        return seated;
    }

    FieldPropertiesLoader* loader = nullptr;
};

TEST_F(Court, EmptyTierIdLoadsTheFirstCourtAndASecondSetupKeepsIt) {
    MatchFieldSetup* setup = Load("");
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->Data()->Name(), "tier1");
    GameObject* first = loader->Field();
    const std::size_t crowd = setup->AudienceMembers().size();
    EXPECT_GT(crowd, 0u);
    // A rematch in the same scene keeps the first court and its audience.
    Load("tier3");
    // The second setup asks for another tier, so the same node and an unchanged crowd mean that it
    // neither replaced the court nor seated a second audience. One child under the loader rules
    // out a court left beside the first.
    EXPECT_EQ(loader->Field(), first);
    EXPECT_EQ(setup->AudienceMembers().size(), crowd);
    EXPECT_EQ(loader->GetGameObject()->ChildCount(), 1u);
}

TEST_F(Court, UnknownTierShowsNoCourt) {
    // An unknown tier still lets the routine finish. The failure shows only as a missing field and
    // as false from the direct load.
    EXPECT_EQ(Load("tier99"), nullptr);
    EXPECT_EQ(loader->Field(), nullptr);
    EXPECT_FALSE(loader->LoadMatchFieldData("tier99"));
}

TEST_F(Court, SeatCountsAreTruncatedOneByOne) {
    MatchField field;
    struct Case {
        int amount;
        std::vector<int> counts;
    };
    // The default shares come to 0.75, 0.2 and 0.05. For 7 spectators that is 5.25, 1.4 and 0.35,
    // cut to 5, 1 and 0, so one of the seven gets no seat. The remainder is not handed to another
    // group.
    for (const Case& c : {Case{40, {30, 8, 2}}, Case{7, {5, 1, 0}}, Case{0, {0, 0, 0}}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(MatchFieldSetup::SeatCounts(field, c.amount), c.counts);
    }
    // The sum of the weights is itself cut to a whole number: 0.4 + 0.4 = 0.8 becomes 0. A total
    // of zero has to give zero seats for each group instead of a division by it.
    field.WeightedSeatTags = {{"HotSeats", 0.4f}, {"ColdSeats", 0.4f}};  // total truncates to 0
    EXPECT_EQ(MatchFieldSetup::SeatCounts(field, 40), (std::vector<int>{0, 0}));
}

TEST_F(Court, BundledTierFillsItsSeatsByWeightAndShadesByDistance) {
    // tier2 seats 40 spectators: 30 hot, 8 warm, 2 cold.
    MatchFieldSetup* setup = Load("tier2");
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(SeatedByTag(*setup),
              (std::map<std::string, int>{{"ColdSeats", 2}, {"HotSeats", 30}, {"WarmSeats", 8}}));
    const int colorId = Platform::Graphics::Shader::PropertyToID("_Color");
    const auto& gradient = setup->Data()->CloseToFurtherLightColor;
    for (const auto& member : setup->AudienceMembers()) {
        auto* renderer = member->Renderer();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->SharedMaterial(), nullptr);
        EXPECT_FALSE(renderer->sharedMesh.empty());
        // The court's edge lies 15 from the centre along z, on both sides. A spectator at z −20 is
        // 5 behind the edge and takes the gradient's colour at 5 / 10 = 0.5.
        EXPECT_NEAR(member->DistanceToEdge, std::fabs(member->GetGameObject()->WorldPosition().z) - 15,
                    1e-5f);
        EXPECT_EQ(renderer->ShownColor(colorId), gradient.Evaluate(member->DistanceToEdge / 10));
        // The shade is the renderer's own: the shared material is left alone.
        EXPECT_EQ(renderer->SharedMaterial()->WriteCount(), 0);
    }
}

TEST_F(Court, GradientEndsAtTheCourtEdgeAndTenUnitsBack) {
    MatchField* field = MatchFieldsCollection::GetItem("tier1");
    ASSERT_NE(field, nullptr);
    const auto& keys = field->CloseToFurtherLightColor.Keys();
    // With fewer than two keys the front and the back would be the same colour, and the checks
    // below could not tell the ends apart.
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(field->CloseToFurtherLightColor.Evaluate(0.0f / 10), keys.front().color);  // 15 from the centre
    EXPECT_EQ(field->CloseToFurtherLightColor.Evaluate(10.0f / 10), keys.back().color);  // 25
    // A distance of 14 gives 1.4, past the gradient's end, and must hold the last colour.
    EXPECT_EQ(field->CloseToFurtherLightColor.Evaluate(14.0f / 10), keys.back().color);  // beyond
}

TEST_F(Court, TierWithoutRulesRowLogsAndSeatsNobody) {
    // The added tier has a court but no row in the gameplay rules, which is where the number of
    // spectators would come from. The court is shown all the same; only the seating is given up,
    // with an error in the log.
    AddCollection(MatchFieldsCollection::ValuesIdentifier, MatchFieldsCollection::TypeName,
                  {{"MatchField", "arena", R"({"fieldTemplate": "Courts/tier1_court",
                    "AudienceMemberTemplate": "Audience/AudienceMember"})"}});
    MatchFieldSetup* setup = Load("arena");
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Setup failed, invalid tier arena."));
    EXPECT_TRUE(setup->AudienceMembers().empty());
    EXPECT_NE(loader->Field(), nullptr);
}

TEST_F(Court, SpectatorsReactOnScriptedDraws) {
    // The driver exists before the spectator's first frame, and the points below are published
    // through its events.
    CorvaTest::FakeMatchDriver matchDriver;
    GameObject* node = Platform::GameObject::Create("Spectator");
    auto* animator = node->AddComponent<Platform::Animator>();
    auto* member = node->AddComponent<AudienceMember>();
    // Start: three animation indexes (ints), the restart time, the cheer draw (below 0.65: player 0).
    random.ints = {1, 2, 0};
    // The first value becomes the idle animation's start time and the second picks the player to
    // cheer for. With 0.5 below 0.65 that is player 0, so a point for player 1 is bad news for
    // this spectator.
    random.values = {0.25f, 0.5f};
    Frames(1);
    EXPECT_EQ(member->ChosenPlayerId(), 0);
    EXPECT_FLOAT_EQ(animator->GetFloat(AudienceMember::IdleAnimationIndexParameter), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat(AudienceMember::PositiveAnimationIndexParameter), 2);
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(0), 0.25f);
    const int positive = Platform::Animator::StringToHash(AudienceMember::PositiveTrigger);
    const int negative = Platform::Animator::StringToHash(AudienceMember::NegativeTrigger);
    struct Case {
        int scorer;
        float reactionDraw;
        int positive, negative;
    };
    // A point: new indexes and restart time, then the reaction draw (at most 0.65 reacts).
    for (const Case& c : {Case{0, 0.65f, 1, 0}, Case{1, 0.1f, 0, 1}, Case{1, 0.66f, 0, 0}}) {
        SCOPED_TRACE(c.reactionDraw);
        // Trigger counts add up over the cases, so each case compares with the count before its
        // point.
        const int p = animator->TriggerCount(positive);
        const int n = animator->TriggerCount(negative);
        random.values = {0.0f, c.reactionDraw};
        ::Gameplay::Controllers::ScoreInfo info;
        info.ScorePlayerId = c.scorer;
        matchDriver.GameEvents().Publish(Events::Game::GameEvents::ScoreChanged(info, 1));
        EXPECT_EQ(animator->TriggerCount(positive) - p, c.positive);
        EXPECT_EQ(animator->TriggerCount(negative) - n, c.negative);
    }
    // Destroyed, it hears no more points.
    Platform::Object::Destroy(node);
    Frames(1);
    ::Gameplay::Controllers::ScoreInfo info;
    // Nothing is checked after this point is published: the test relies on the call returning
    // without reaching the destroyed spectator.
    matchDriver.GameEvents().Publish(Events::Game::GameEvents::ScoreChanged(info, 1));
}

TEST_F(Court, SpriteSpectatorDressesFromItsGendersLooks) {
    using Platform::Graphics::SpriteRenderer;
    GameObject* root = GameObject::Create("Sprite spectator");
    auto* character = root->AddComponent<AnimatedAudienceCharacter>();
    // Each part gets a node of its own under the root, because parts such as the hat and the flag
    // are switched on and off by their node.
    auto part = [&](AudienceCharacter::Sprite& slot, const std::string& name) {
        GameObject* node = GameObject::Create(name);
        node->SetParent(root);
        slot = node->AddComponent<SpriteRenderer>();
    };
    part(character->shirt, "shirt");
    part(character->head, "head");
    part(character->hat, "hat");
    part(character->hair, "hair");
    part(character->eyes, "eyes");
    part(character->mouth, "mouth");
    part(character->armsLeft, "armsLeft");
    part(character->flag, "flag");
    part(character->armsRight, "armsRight");
    part(character->body, "body");
    part(character->shorts, "shorts");
    part(character->legLeft, "legLeft");
    part(character->shoesLeft, "shoesLeft");
    part(character->legRight, "legRight");
    part(character->shoesRight, "shoesRight");
    auto shirtMaterial = std::make_shared<Platform::Graphics::Material>("Shirts");
    character->shirt->SetSharedMaterial(shirtMaterial);
    auto* animator = root->AddComponent<Platform::Animator>();
    const int bodyLayer = animator->AddLayer(AnimatedAudienceCharacter::BodyLayerName);
    const int faceLayer = animator->AddLayer(AnimatedAudienceCharacter::MaleFaceLayerName);
    // The clip count bounds the body variants: 4 clips give a draw from 1 to 3, and the variant
    // names the state to play. The layers have to exist before the character is dressed, since it
    // looks up their current states.
    animator->SetStateClipCount("BodyIdle", 4);
    animator->Play("BodyIdle", bodyLayer, 0);
    character->animator = animator;

    // Male; hair 3 (hides the hat); black skin; head 2; arms 1 (flag shown) and 3;
    // shirt 4; body variant 3 of 1..3. Then the body's and the face's start times.
    random.ints = {1, 2, 1, 1, 0, 2, 3, 3};
    random.values = {0.4f, 0.9f};
    const Platform::Graphics::Color equipment{1, 0, 0, 1};
    const Platform::Graphics::Color ambient{0.2f, 0.2f, 0.2f, 1};
    character->CustomizeCharacter(equipment, ambient);

    EXPECT_EQ(character->eyes->sprite, "AudienceSprites/male_eyes_open");
    EXPECT_EQ(character->hair->sprite, "AudienceSprites/male_hair_3");
    EXPECT_FALSE(character->hat->GetGameObject()->ActiveSelf());
    EXPECT_EQ(character->body->sprite, "AudienceSprites/male_blackskin_body");
    EXPECT_EQ(character->legRight->sprite, "AudienceSprites/male_blackskin_leg");
    EXPECT_EQ(character->head->sprite, "AudienceSprites/male_blackskin_head_2");
    EXPECT_EQ(character->armsLeft->sprite, "AudienceSprites/male_blackskin_arms_1");
    EXPECT_TRUE(character->flag->GetGameObject()->ActiveSelf());
    EXPECT_EQ(character->armsRight->sprite, "AudienceSprites/male_blackskin_arms_3");
    EXPECT_EQ(character->shirt->sprite, "AudienceSprites/male_shirt_4");
    // The equipment colour goes to the shoes, while the legs stay white. The ambient colour is
    // written to the shirt's shared material, so other renderers using that material take it too.
    EXPECT_EQ(character->shoesLeft->color, equipment);
    EXPECT_EQ(character->legLeft->color, (Platform::Graphics::Color{1, 1, 1, 1}));
    EXPECT_EQ(shirtMaterial->MainColor(), ambient);
    EXPECT_EQ(animator->CurrentStateHash(bodyLayer), Platform::Animator::StringToHash("BodyAnim3"));
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(bodyLayer), 0.4f);
    // The face layer had no state: variant 1.
    EXPECT_EQ(animator->CurrentStateHash(faceLayer), Platform::Animator::StringToHash("FaceAnim1"));
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(faceLayer), 0.9f);
}

// The match scene with its views in place of the driver's fakes.
class MatchWithViews : public Court {
protected:
    // The scene is loaded additively so that the objects of the base fixture stay alive. The
    // manager is fetched only after a frame, when the scene's objects have had the chance to
    // start.
    MatchWithViews() {
        GetEngine().LoadScene(MatchScene::SceneName, Platform::LoadSceneMode::Additive);
        Frames(1);
        driver = MatchManager::Instance();
    }
    MatchManager* driver = nullptr;
};

TEST_F(MatchWithViews, BotMatchShowsItsFramesAndZoomsInAtTheEnd) {
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(MatchServices::Current().GameView, nullptr);
    ASSERT_NE(MatchServices::Current().CameraZoom, nullptr);
    // The service is known by its interface, and the test needs the concrete view to reach its
    // loader, camera and players.
    auto* view = dynamic_cast<GameView*>(MatchServices::Current().GameView);
    ASSERT_NE(view, nullptr);
    auto* camera = Orvex::Core::SingletonEngineObjectHelper<CameraManager>::Current();
    ASSERT_NE(camera, nullptr);
    // Taken before the match so that the zoom at the end can be compared with it.
    const float startSize = camera->GetGameObject()->GetComponent<Platform::Camera>()->OrthographicSize();

    int ended = 0;
    auto endedSubscription =
        GlobalEventDispatcher::Subscribe<MatchEvents::Ended>([&](const MatchEvents::Ended&) { ++ended; });
    Corvalis::Tools::ScriptedPlayer scripted;
    // Input is added right before each simulation step, so the scripted player decides from the
    // state that step will advance. It has to outlive the subscription's last call, as the lambda
    // holds it by reference.
    auto steps = GlobalEventDispatcher::Subscribe<MatchEvents::FixedUpdateStarting>(
        [&](const MatchEvents::FixedUpdateStarting&) { scripted.AddInput(*driver->StateManager()); });
    // A fixed seed makes the match play out the same way on each run.
    Platform::Random::InitState(11);
    Orvex::Framework::Routines::RoutineRunner::StartRoutine(
        driver->StartMatchRoutine({GameMode::NormalMode(), CourtCard("tier1"), false}), driver);
    Frames(110);
    GlobalEventDispatcher::Publish(MatchEvents::BotMatchTokenReceived("token"));
    Frames(50);
    // The court of the tier is loaded with its crowd.
    auto* loader = view->fieldPropertiesLoader.Get();
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(loader->Field(), nullptr);
    EXPECT_EQ(loader->MatchFieldData()->Name(), "tier1");
    EXPECT_GT(loader->Field()->GetComponent<MatchFieldSetup>()->AudienceMembers().size(), 0u);
    EXPECT_TRUE(view->gameplayCamera->ActiveSelf());

    bool checkedFrame = false;
    // The limit of 100000 frames keeps a match that never ends from hanging the test. Stepping ten
    // frames at a time may run a little past the end, which does no harm to the checks.
    for (int i = 0; i < 100000 && ended == 0; i += 10) {
        Frames(10);
        if (!checkedFrame && driver->IsPlaying && driver->StateManager() != nullptr) {
            const auto& state = driver->GetLastGameStateReadonly();
            // Checked once, at the first chance during play: index 1 of the views must stand where
            // the state puts player two. The flag is tested after the loop, so a match in which
            // this was never reached fails.
            EXPECT_FLOAT_EQ(view->PlayerViews()[1]->GetGameObject()->WorldPosition().x,
                            state.PlayerTwo.Position.X().ToFloat());
            checkedFrame = true;
        }
    }
    // This fails both when the frame limit was reached without an end and when the end was
    // announced twice.
    ASSERT_EQ(ended, 1);
    EXPECT_TRUE(checkedFrame);
    Frames(120);  // 0.35 s, then the tweened zoom in
    // A smaller orthographic size shows less of the court, so a value below the start means that
    // the camera has zoomed in.
    EXPECT_LT(camera->GetGameObject()->GetComponent<Platform::Camera>()->OrthographicSize(), startSize);
}

}  // namespace
}  // namespace MatchTest
