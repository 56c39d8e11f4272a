// The match result window's pieces: the card-pack panel over the bundled
// feature switches and a fake pack catalogue, and the back button over a
// game manager with fakes of the flow's seams.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TablesFixture.h"
#include "match/flow/GameManager.h"
#include "match/hud/SpeechBubble.h"
#include "match/results/MatchResultsGachaPanel.h"
#include "match/results/ResultsScreenBackOnClick.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "support/CoreFixture.h"
#include "support/FakeMatchFlowSeams.h"
#include "support/FakeRewardsSeams.h"
#include "tables/KillSwitchChecker.h"

namespace MatchResultsTest {
namespace {

using Corvalis::Configuration::KillSwitchChecker;
using Corvalis::Match::MatchResultsGachaPanel;
using Orvex::Gacha::GachaMatchReward;
using Orvex::Gacha::GachaMatchRewardType;
using Platform::Animator;
using Platform::GameObject;

// The bundled switch turns card packs on from level 2.
constexpr std::uint32_t GachaLevel = 2;

class GachaPanel : public TablesTest::TablesTest {
protected:
    GachaPanel() {
        packImage = std::make_shared<Platform::Sprite>("pack_premium_super");
        packs.Add("pack_premium_super", Corvalis::Match::GachaPackLooks{packImage, "model_premium_super"});
        packs.Add("pack_without_visual", std::nullopt);
    }
    void TearDown() override {
        KillSwitchChecker::SetPlayerLevelSource({});
        TablesTest::TearDown();
    }

    // A panel made at the player's level: its animator, pack picture (tinted
    // half transparent grey, as a template would leave it) and bubble.
    MatchResultsGachaPanel& Make(std::uint32_t level) {
        KillSwitchChecker::SetPlayerLevelSource([level] { return level; });
        GameObject* bubbleNode = GameObject::Create("SlotsFull");
        bubbleNode->AddComponent<Animator>();
        bubble = bubbleNode->AddComponent<Corvalis::Match::SpeechBubble>();
        GameObject* imageNode = GameObject::Create("PackImage");
        image = imageNode->AddComponent<Platform::Image>();
        image->SetColor({0.5f, 0.5f, 0.5f, 0.5f});
        GameObject* node = GameObject::Create("GachaPanel");
        animator = node->AddComponent<Animator>();
        // The template's references are set before the panel wakes.
        node->SetActive(false);
        auto* panel = node->AddComponent<MatchResultsGachaPanel>();
        panel->gachaPackImage = image;
        panel->slotsFullSpeechBubble = bubble;
        node->SetActive(true);
        return *panel;
    }
    [[nodiscard]] bool Bool(const char* name) const {
        return animator->GetBool(Animator::StringToHash(name));
    }
    [[nodiscard]] int Entered() const {
        return animator->TriggerCount(Animator::StringToHash(MatchResultsGachaPanel::TriggerEnter));
    }
    static std::shared_ptr<const GachaMatchReward> Reward(GachaMatchRewardType type, std::string id = {}) {
        return std::make_shared<const GachaMatchReward>(type, std::move(id));
    }

    CorvaTest::FakeGachaPacks packs;
    Platform::SpritePtr packImage;
    Animator* animator = nullptr;
    Platform::Image* image = nullptr;
    Corvalis::Match::SpeechBubble* bubble = nullptr;
};

TEST_F(GachaPanel, SwitchedOffItHidesForGoodAndIgnoresItsEntry) {
    MatchResultsGachaPanel& panel = Make(GachaLevel - 1);
    EXPECT_FALSE(panel.GetGameObject()->ActiveSelf());
    EXPECT_EQ(panel.animator(), nullptr);
    // Reaching the level later does not bring the panel back.
    KillSwitchChecker::SetPlayerLevelSource([] { return GachaLevel; });
    panel.Setup(Reward(GachaMatchRewardType::Awarded, "pack_premium_super"));
    panel.OnUIEnter();
    EXPECT_EQ(Entered(), 0);
    EXPECT_FALSE(Bool(MatchResultsGachaPanel::HasPack));
    EXPECT_EQ(image->GetSprite(), nullptr);
    EXPECT_TRUE(packs.lookups.empty());
}

// Each outcome: whether the pack and the slots-full state show, and the
// slots-full flag left untouched (-1) where the outcome does not decide it.
TEST_F(GachaPanel, EntryShowsThePackOrTheFullSlotsByOutcome) {
    struct Row {
        const char* name;
        std::shared_ptr<const GachaMatchReward> reward;
        bool hasPack;
        int slotsFull;
        bool pictured;
    };
    const Row rows[] = {
        {"awarded", Reward(GachaMatchRewardType::Awarded, "pack_premium_super"), true, 0, true},
        {"no slots", Reward(GachaMatchRewardType::NoSlotsAvailable), false, 1, false},
        {"not entitled", Reward(GachaMatchRewardType::NotEntitled), false, -1, false},
        {"none", Reward(GachaMatchRewardType::None), false, -1, false},
        {"no reward at all", nullptr, false, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MatchResultsGachaPanel& panel = Make(GachaLevel);
        ASSERT_TRUE(panel.GetGameObject()->ActiveSelf());
        ASSERT_EQ(panel.animator(), animator);
        // A stale "slots full" of the template, which only the two deciding outcomes change.
        animator->SetBool(Animator::StringToHash(MatchResultsGachaPanel::SlotsFull), true);
        panel.Setup(row.reward);
        panel.OnUIEnter();
        EXPECT_EQ(Entered(), 1);
        EXPECT_EQ(Bool(MatchResultsGachaPanel::HasPack), row.hasPack);
        if (row.slotsFull >= 0) EXPECT_EQ(Bool(MatchResultsGachaPanel::SlotsFull), row.slotsFull == 1);
        if (row.slotsFull < 0) EXPECT_TRUE(Bool(MatchResultsGachaPanel::SlotsFull));
        if (row.pictured) {
            EXPECT_EQ(image->GetSprite(), packImage);
            EXPECT_EQ(image->GetColor(), (Platform::Graphics::Color{1, 1, 1, 1}));
        } else {
            EXPECT_EQ(image->GetSprite(), nullptr);
            EXPECT_EQ(image->GetColor(), (Platform::Graphics::Color{0.5f, 0.5f, 0.5f, 0.5f}));
        }
    }
}

// An awarded pack the catalogue cannot picture still shows as a pack; the
// picture stays as it was and a warning names the pack.
TEST_F(GachaPanel, AnAwardedPackWithoutAPictureKeepsTheImageAndWarns) {
    for (const char* id : {"pack_without_visual", "no_such_pack"}) {
        SCOPED_TRACE(id);
        MatchResultsGachaPanel& panel = Make(GachaLevel);
        panel.Setup(Reward(GachaMatchRewardType::Awarded, id));
        panel.OnUIEnter();
        EXPECT_TRUE(Bool(MatchResultsGachaPanel::HasPack));
        EXPECT_FALSE(Bool(MatchResultsGachaPanel::SlotsFull));
        EXPECT_EQ(image->GetSprite(), nullptr);
        EXPECT_TRUE(log.Contains(
            Platform::LogLevel::Warning,
            std::string("[MatchResultsGachaPanel] No visual set for the card pack \"") + id + "\"."));
    }
}

TEST_F(GachaPanel, TheSlotsFullBubbleShowsForTenSeconds) {
    MatchResultsGachaPanel& panel = Make(GachaLevel);
    Animator* bubbleAnimator = bubble->GetGameObject()->GetComponent<Animator>();
    panel.ShowBubble();
    EXPECT_EQ(bubbleAnimator->CurrentStateHash(),
              Animator::StringToHash(Corvalis::Match::SpeechBubble::AppearState));
    Frames(495);  // 9.9 s
    EXPECT_EQ(bubbleAnimator->CurrentStateHash(),
              Animator::StringToHash(Corvalis::Match::SpeechBubble::AppearState));
    Frames(10);
    EXPECT_EQ(bubbleAnimator->CurrentStateHash(),
              Animator::StringToHash(Corvalis::Match::SpeechBubble::DisappearState));
}

// ---- the back button ----------------------------------------------------------------

class BackButton : public CorvaTest::CoreTest {
protected:
    CorvaTest::AppCallLog calls;
    CorvaTest::FakeMatchFlowSeams seams{calls};
};

// A click leaves the match through the game manager, once per match.
TEST_F(BackButton, AClickLeavesTheMatchOnce) {
    auto* button = GameObject::Create("Back")->AddComponent<Corvalis::Match::ResultsScreenBackOnClick>();
    button->Click();  // no game manager yet
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "[ResultsScreenBackOnClick] No GameManager: the match cannot be left."));

    auto* game = GameObject::Create("GameManager")->AddComponent<Corvalis::Match::GameManager>();
    game->Construct(seams.Services());
    button->Click();
    Frames(2);
    button->Click();
    Frames(2);
    EXPECT_TRUE(game->IsTransitionMatchToMainMenuCalled());
    EXPECT_EQ(seams.states.Count(Corvalis::Match::MatchFlowState::MatchUnload), 1);
}

}  // namespace
}  // namespace MatchResultsTest
