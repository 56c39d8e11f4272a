/*
 * Checks the set counters, the snack and ability panels, and two animator behaviours. The panels
 * are assembled by hand from text and image nodes, fed through the match state, game events or a
 * fake avatar, and read back as text. The snack test depends on exact frame counts, because a
 * number may change only when its flight ends. The menu test works on a counter that all
 * behaviours share and on a scripted random source, so it sets both up first and restores them at
 * the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "match/hud/SetPresenter.h"
#include "match/results/FlyingReward.h"
#include "platform/animation/Animator.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/phases/SetPhases.h"
#include "support/FakeHudServices.h"
#include "support/ScriptedIntegerRandom.h"

using namespace Corvalis::Match;
using Platform::Animator;
using Platform::GameObject;
namespace GameEvents = Events::Game::GameEvents;
namespace Phases = Gameplay::Phases;

namespace {

Platform::RichText* Text(const char* name) {
    return GameObject::Create(name)->AddComponent<Platform::RichText>();
}

class SetViews : public HudTest::HudMatchTest {
protected:
    // An ability panel over the bundled ability collection.
    MatchmakingSkillInfo* SkillPanel() {
        AbilitySystem::RegisterAbilityDataAssetTypes();
        Platform::Assets::DataAssetRegistry::AddDataFile(std::string(CORVA_CONTENT_DIR) +
                                                         "/DataAssets/AbilityDataCollection.json");
        auto* info = GameObject::Create("Skill")->AddComponent<MatchmakingSkillInfo>();
        info->skillName = Platform::Handle<Platform::TextComponentBase>(Text("Name"));
        info->skillCharges = Platform::Handle<Platform::TextComponentBase>(Text("Charges"));
        info->skillIcon =
            Platform::Handle<Platform::Image>(GameObject::Create("Icon")->AddComponent<Platform::Image>());
        return info;
    }
    // The panel refreshed for an avatar with that ability and charges.
    static void Refresh(MatchmakingSkillInfo& info, std::int32_t abilityId, std::int32_t charges) {
        CorvaTest::AvatarValues values;
        values.abilityId = abilityId;
        values.abilityCharges = charges;
        // The avatar is a temporary that ends with this call, so the panel has to take what it
        // shows during Refresh.
        info.Refresh(CorvaTest::FakeCorvaAvatar(values));
    }
};

TEST_F(SetViews, SetCountersChangeOnlyAtASetEnd) {
    // Set before the presenter's first frame, because the counters read their starting values from
    // the match state then.
    State().PlayerOne.SetScore = 1;
    auto* presenter = GameObject::Create("Sets")->AddComponent<SetPresenter>();
    presenter->p1SetCounter = Platform::Handle<Platform::TextComponentBase>(Text("P1"));
    presenter->p2SetCounter = Platform::Handle<Platform::TextComponentBase>(Text("P2"));
    Frames(1);
    EXPECT_EQ(presenter->p1SetCounter.Get()->GetText(), "1");
    EXPECT_EQ(presenter->p2SetCounter.Get()->GetText(), "0");
    // Points within a set change nothing.
    State().PlayerTwo.SetScore = 1;
    State().GamePhase = std::make_shared<Phases::Repositioning>();
    Deliver<GameEvents::PhaseChanged>(std::make_shared<Phases::Serving>());
    // The state already says 1, but the new phase is not a set end, so the counter keeps its old
    // value.
    EXPECT_EQ(presenter->p2SetCounter.Get()->GetText(), "0");
    // Player two's set: both counters at once.
    State().PlayerOne.SetScore = 2;
    State().GamePhase = std::make_shared<Phases::SetEnd>(1);
    // The counters react when a set end is entered: the current phase is SetEnd and the event
    // names Playing as the one left. Both are read from the state, so player one's 2 appears
    // together with player two's 1.
    Deliver<GameEvents::PhaseChanged>(std::make_shared<Phases::Playing>());
    EXPECT_EQ(presenter->p1SetCounter.Get()->GetText(), "2");
    EXPECT_EQ(presenter->p2SetCounter.Get()->GetText(), "1");
    // Disabled, it listens no more.
    presenter->SetEnabled(false);
    State().PlayerTwo.SetScore = 2;
    // The current phase is still a set end, so a presenter that listened would now show 2.
    Deliver<GameEvents::PhaseChanged>(std::make_shared<Phases::Playing>());
    EXPECT_EQ(presenter->p2SetCounter.Get()->GetText(), "1");
}

TEST_F(SetViews, EachSnackShowsItsOwnChargesWhenItLands) {
    FlyingRewardCollectionItem snack;
    // The id has to match the one sent in the events below, since it selects the object that
    // flies.
    snack.Id = "CommonEnergySnack";
    snack.FlyingRewardTemplate =
        Platform::Handle<GameObject>(Platform::Prefab::MakeTemplate("Test/Snack", [](GameObject* parent) {
            GameObject* node = GameObject::Create("Snack");
            node->SetParent(parent);
            return node;
        }));
    // Takes the random spread out of the flight, so that the result does not vary from run to run.
    snack.FlyingRewardAnimationSettings.RandomVelocityDelta = 0;
    CorvaTest::FakeFlyingRewardsCollection looks;
    looks.items.push_back(snack);
    GameObject* start = GameObject::Create("Snack Card");
    GameObject* end = GameObject::Create("Ability Icon");
    end->SetWorldPosition({10, 0, 0});
    auto* behaviour = GameObject::Create("Flight")->AddComponent<FlyingRewardBehaviour>();
    behaviour->StartTransform = Platform::Handle<GameObject>(start);
    behaviour->EndTransform = Platform::Handle<GameObject>(end);
    auto* panel = GameObject::Create("Snack Panel")->AddComponent<SetBreakSnackAnimation>();
    panel->playerId = 1;
    panel->skillCharges = Platform::Handle<Platform::TextComponentBase>(Text("Charges"));
    panel->rewardBehaviour = Platform::Handle<FlyingRewardBehaviour>(behaviour);
    Frames(1);
    // Sends a snack event with a fresh ability state for each snack. The count in the event is one
    // lower than the state's, so the expected 3 can come only from the state: used(1, 3) passes 2
    // beside a state with 3 charges.
    auto used = [&](int playerId, int charges) {
        auto ability = std::make_shared<AbilitySystem::AbilityState>(playerId, 0, 1);
        ability->NumberOfCharges = charges;
        Deliver<GameEvents::ConsumableSnackUsed>(0, playerId, "CommonEnergySnack", "Common", charges - 1,
                                                 ability);
    };
    const std::string before = panel->skillCharges.Get()->GetText();
    used(1, 3);
    Frames(15);  // 0.3 s later, a second snack
    used(1, 4);
    used(0, 9);  // the other player's snack
    // The first flight ends after about 1 s. With 15 + 34 = 49 frames it is at 0.98 s and nothing
    // has changed yet.
    Frames(34);  // 0.98 s after the first
    EXPECT_EQ(panel->skillCharges.Get()->GetText(), before);
    Frames(3);
    // At frame 52, or 1.04 s, the first snack has landed. It shows the 3 it was sent with,
    // although a snack with 4 is already in the air.
    EXPECT_EQ(panel->skillCharges.Get()->GetText(), "3");
    Frames(15);
    // The second snack left at frame 15 and is 52 frames, again 1.04 s, into its flight.
    EXPECT_EQ(panel->skillCharges.Get()->GetText(), "4");
    Frames(100);
    // The other player's 9 has not shown up even 2 s later.
    EXPECT_EQ(panel->skillCharges.Get()->GetText(), "4");
}

TEST_F(SetViews, AbilityPanelShowsTheAvatarsAbility) {
    CorvaTest::FakeLocalization texts{{{"ability_speed_name", "Sprint"}}};
    MatchmakingSkillInfo* info = SkillPanel();
    Refresh(*info, 0, 3);
    EXPECT_EQ(info->skillName.Get()->GetText(), "Sprint");
    EXPECT_EQ(info->skillCharges.Get()->GetText(), "3");
    // Ends the test when there is no sprite, because the next line dereferences it.
    ASSERT_NE(info->skillIcon.Get()->GetSprite(), nullptr);
    EXPECT_EQ(info->skillIcon.Get()->GetSprite()->Name(), "Abilities/speed_icon");
}

// An avatar whose ability has no row in the collection: the panel shows its
// charges without a name or an icon (none left over from the last avatar),
// and says why once.
TEST_F(SetViews, AbilityPanelLeavesOutAnAbilityWithoutData) {
    CorvaTest::FakeLocalization texts{{{"ability_speed_name", "Sprint"}}};
    MatchmakingSkillInfo* info = SkillPanel();
    // Fills the panel with a name and an icon first, so the later empty values prove that the
    // second refresh cleared them.
    Refresh(*info, 0, 3);
    ASSERT_EQ(info->skillName.Get()->GetText(), "Sprint");
    EXPECT_NO_THROW(Refresh(*info, 4711, 2));
    EXPECT_EQ(info->skillName.Get()->GetText(), "");
    EXPECT_EQ(info->skillIcon.Get()->GetSprite(), nullptr);
    EXPECT_EQ(info->skillCharges.Get()->GetText(), "2");
    // Compares the complete list of warnings, so the refresh with a known ability must log none
    // and the one for 4711 exactly one.
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning),
              std::vector<std::string>{
                  "No ability data for ability id 4711; the ability panel shows no name and no icon."});
}

TEST_F(SetViews, MenuCharactersShareOneRepetitionCounter) {
    // The counter is static and outlives a test, so it is reset here and again at the end.
    MenuAnimationsBehaviour::ResetRepetitionCount();
    CorvaTest::ScriptedIntegerRandom random;
    // The engine is given a pointer to a local object, so it has to be taken back before the test
    // returns.
    GetEngine().SetRandomSource(&random);
    auto behaviourA = std::make_shared<MenuAnimationsBehaviour>();
    auto behaviourB = std::make_shared<MenuAnimationsBehaviour>();
    behaviourA->transitionOptions = behaviourB->transitionOptions = 3;
    auto* a = GameObject::Create("A")->AddComponent<Animator>();
    auto* b = GameObject::Create("B")->AddComponent<Animator>();
    a->AddState("Idle", {behaviourA});
    b->AddState("Idle", {behaviourB});
    // Entering a state raises the shared count and draws a number; a variation is chosen when the
    // draw is below the count. That costs a second draw for the index and sets the count back to
    // 0. The fourth value is that index, so the script covers four entries with five draws.
    random.draws = {2, 2, 2, /* variation */ 2, 4};
    a->Play("Idle");  // count 1: 2 < 1 fails
    b->Play("Idle");  // count 2
    EXPECT_EQ(MenuAnimationsBehaviour::RepetitionCount(), 2);
    a->Play("Idle");  // count 3: 2 < 3, a variation of A
    // Only the animator whose entry passed the check gets the index, even though B's entry helped
    // to raise the count.
    EXPECT_EQ(a->GetInteger(MenuAnimationsBehaviour::MenuAnimationIndex), 2);
    EXPECT_EQ(b->GetInteger(MenuAnimationsBehaviour::MenuAnimationIndex), 0);
    EXPECT_EQ(MenuAnimationsBehaviour::RepetitionCount(), 0);
    b->Play("Idle");  // count 1 again: 4 < 1 fails
    EXPECT_EQ(MenuAnimationsBehaviour::RepetitionCount(), 1);
    ASSERT_GE(random.ranges.size(), 4u);
    EXPECT_EQ(random.ranges[0], std::make_pair(2, 5));
    // The fourth draw picks the variation, and its range ends at the 3 set as transitionOptions.
    EXPECT_EQ(random.ranges[3], std::make_pair(0, 3));
    GetEngine().SetRandomSource(nullptr);
    MenuAnimationsBehaviour::ResetRepetitionCount();
}

TEST_F(SetViews, LeavingTheServeSmashClearsIsServing) {
    auto* animator = GameObject::Create("Player")->AddComponent<Animator>();
    animator->AddState("ServeSmash", {std::make_shared<ServeSmashAnimationBehaviour>()});
    animator->AddState("Idle");
    // The test sets the flag itself. Entering the state must leave it alone; only the change to
    // Idle, which has no behaviour of its own, runs the exit that clears it.
    animator->SetBool(ServeSmashAnimationBehaviour::IsServing, true);
    animator->Play("ServeSmash");
    EXPECT_TRUE(animator->GetBool(ServeSmashAnimationBehaviour::IsServing));
    animator->Play("Idle");
    EXPECT_FALSE(animator->GetBool(ServeSmashAnimationBehaviour::IsServing));
}

}  // namespace
