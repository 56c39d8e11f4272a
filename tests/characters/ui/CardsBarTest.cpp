/*
 * Builds small trees of game objects by hand, connects them to the fields of the card, stats and
 * comparison widgets, and checks what each widget writes to its texts, sliders, colours and active
 * flags. The rigs keep pointers to the same parts the widget holds, so a test calls one update
 * method and reads the result directly from the parts. Most checks need no frames; only the
 * comparison slider is tweened, so its test steps the engine. Several tests update one widget
 * twice to show that the second call undoes or keeps the state left by the first.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "CharactersTestSupport.h"
#include "characters/ui/CardsBar.h"
#include "characters/ui/EquipmentStatsPanel.h"
#include "characters/ui/StatsCompareSlider.h"
#include "platform/animation/AnchorTween.h"
#include "platform/engine/Engine.h"
#include "simulation/stats/CorvaStats.h"

namespace {

namespace C = Corvalis::Characters;
namespace UI = Corvalis::Characters::UI;
namespace CS = Orvex::Corvalis::CorvaStats;
using Platform::GameObject;
using UI::ZRFloat;

// Creates a node under the parent and returns the component added to it, not the node. Tests reach
// the node again through GetGameObject.
template <class T>
T* Child(GameObject& parent, const std::string& name) {
    GameObject* node = GameObject::Create(name);
    node->SetParent(&parent);
    return node->AddComponent<T>();
}

// Returns the bare node, for parts that are only switched on and off or that get several
// components, as the root in StatBarRig does.
GameObject* ChildNode(GameObject& parent, const std::string& name) {
    GameObject* node = GameObject::Create(name);
    node->SetParent(&parent);
    return node;
}

// A level bar with every optional part set.
struct LevelBarRig {
    UI::LevelBar* bar = nullptr;
    Platform::RichText* unlockText = nullptr;
    Platform::RichText* tierLockText = nullptr;
    Platform::RichText* levelText = nullptr;
    Platform::Slider* fill = nullptr;
    Platform::Image* fillImage = nullptr;
    GameObject* padlock = nullptr;
    GameObject* tierPadlock = nullptr;
    GameObject* arrow = nullptr;
    GameObject* barNode = nullptr;
    GameObject* unlockedOnly = nullptr;

    // Each chained assignment stores one pointer in both the widget and the rig, so a test
    // inspects the very object that the widget changes.
    LevelBarRig() {
        GameObject* root = GameObject::Create("LevelBar");
        bar = root->AddComponent<UI::LevelBar>();
        bar->unlockText = unlockText = Child<Platform::RichText>(*root, "UnlockText");
        bar->tierLockText = tierLockText = Child<Platform::RichText>(*root, "TierLockText");
        bar->levelText = levelText = Child<Platform::RichText>(*root, "LevelText");
        bar->fill = fill = Child<Platform::Slider>(*root, "Fill");
        bar->fillImage = fillImage = Child<Platform::Image>(*root, "FillImage");
        bar->levelPadlock = padlock = ChildNode(*root, "Padlock");
        bar->tierPadlock = tierPadlock = ChildNode(*root, "TierPadlock");
        bar->arrow = arrow = ChildNode(*root, "Arrow");
        bar->bar = barNode = ChildNode(*root, "Bar");
        bar->objectToDisableOnLocked = unlockedOnly = ChildNode(*root, "UnlockedOnly");
    }
};

// Makes an item that shows its number: the default level is 3 because level 0 would show the
// padlock. The three upgrade numbers are cards held, cards needed and cost.
C::SlotInfo Slot(std::int32_t held, std::int32_t needed, std::int32_t level = 3, bool maxLevel = false) {
    C::SlotInfo slot;
    slot.TabID = C::TabID::Wrists;
    slot.ItemId = "wrists_grip";
    slot.ItemLevel = level;
    slot.MaxLevel = maxLevel;
    slot.Upgrade = {held, needed, 50};
    slot.LockState.IsFirstTimeUnlockSeen = true;
    return slot;
}

class CardsBarTest : public CharactersTest::CollectionTest {
protected:
    void SetUp() override { UseBundledContent(); }
    // Constructed after the base fixture and before SetUp runs, so the bar exists before the
    // bundled content is chosen.
    LevelBarRig rig;
};

TEST_F(CardsBarTest, CardsHeldAgainstCardsNeededSetTextFillColourAndArrow) {
    struct Case {
        std::int32_t held, needed;
        const char* text;
        float fill;
        Platform::Graphics::Color colour;
        bool arrow;
    } cases[] = {
        {7, 10, "7/10", 0.7F, UI::LevelBar::UpgradeUnavailableBarColor, false},
        {10, 10, "10/10", 1.0F, UI::LevelBar::UpgradeAvailableBarColor, true},
        // Nothing needed (no next level): a full bar, not a division by zero.
        {4, 0, "4/0", 1.0F, UI::LevelBar::UpgradeAvailableBarColor, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rig.bar->UpdateBar(Slot(c.held, c.needed), true, true);
        EXPECT_EQ(rig.unlockText->GetText(), c.text);
        // The fill is held divided by needed, so 7 of 10 gives 0.7. The colour and the arrow
        // change only once held reaches needed.
        EXPECT_FLOAT_EQ(rig.fill->Value(), c.fill);
        EXPECT_EQ(rig.fillImage->GetColor(), c.colour);
        EXPECT_EQ(rig.arrow->ActiveSelf(), c.arrow);
        EXPECT_EQ(rig.bar->CurrentAmount(), c.held);
    }
    // A negative requirement is treated like 0: plain division of 3 by -1 would give -3.
    EXPECT_FLOAT_EQ(UI::CardsBar::CalculateFillAmount(3, -1), 1.0F);
}

TEST_F(CardsBarTest, MaximumLevelReadsTheMaxLevelTextAndIsFullWhateverTheCards) {
    // By its cards alone this slot would read 2/10 with a fill of 0.2. The maximum level overrides
    // both, and unlike the full bars above it shows no arrow.
    rig.bar->UpdateBar(Slot(2, 10, 3, true), true, true);
    EXPECT_EQ(rig.unlockText->GetText(), "max_level");
    EXPECT_FLOAT_EQ(rig.fill->Value(), 1.0F);
    EXPECT_FALSE(rig.arrow->ActiveSelf());

    // Without showUpgradeArrow the arrow is left as it is.
    rig.arrow->SetActive(true);
    // The first update switched the arrow off, so it is switched on by hand to tell "left alone"
    // from "switched off again".
    rig.bar->UpdateBar(Slot(2, 10, 3, true), true, false);
    EXPECT_TRUE(rig.arrow->ActiveSelf());
}

TEST_F(CardsBarTest, LevelZeroShowsThePadlockInsteadOfTheNumber) {
    rig.bar->UpdateBar(Slot(0, 10, 0), true, true);
    EXPECT_TRUE(rig.padlock->ActiveSelf());
    EXPECT_FALSE(rig.levelText->GetGameObject()->ActiveSelf());

    // The same bar is updated again, so this also checks that leaving level 0 takes the padlock
    // away and brings the number back.
    rig.bar->UpdateBar(Slot(0, 10, 4), true, true);
    EXPECT_FALSE(rig.padlock->ActiveSelf());
    EXPECT_TRUE(rig.levelText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(rig.levelText->GetText(), "4");
}

TEST_F(CardsBarTest, TierLockedItemShowsItsTierTextAndHidesTheBar) {
    C::SlotInfo slot = Slot(0, 10, 0);
    // Filled by position, so the meaning of the three values depends on the order of the fields in
    // the struct.
    slot.LockState = {true, true, false};
    rig.bar->UpdateBar(slot, true, true);
    EXPECT_EQ(rig.tierLockText->GetText(), "stats_tier3");
    EXPECT_TRUE(rig.tierLockText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(rig.barNode->ActiveSelf());
    EXPECT_FALSE(rig.unlockedOnly->ActiveSelf());
    EXPECT_TRUE(rig.tierPadlock->ActiveSelf());

    // The selected item never shows the tier padlock.
    slot.Selected = true;
    // Only Selected has changed since the last update, and the padlock that was showing must now
    // be hidden.
    rig.bar->UpdateBar(slot, true, true);
    EXPECT_FALSE(rig.tierPadlock->ActiveSelf());
}

TEST_F(CardsBarTest, LevelTagAnimationShowsTheNewLevelAtItsScaleUpStep) {
    rig.bar->SetLevelText(2);
    // Starting the animation only remembers the new level. The text changes when the scale-up step
    // begins, so 2 stays visible during the step before it. The steps are called directly and no
    // frames are needed.
    rig.bar->PlayLevelTagAnimation(3);
    rig.bar->OnAnimationStepBegin(UI::LevelBar::ScaleUpSequenceIndex - 1);
    EXPECT_EQ(rig.levelText->GetText(), "2");
    rig.bar->OnAnimationStepBegin(UI::LevelBar::ScaleUpSequenceIndex);
    EXPECT_EQ(rig.levelText->GetText(), "3");
}

// A calculator of fixed display values (speed, jump, stamina, skill, force).
class FixedStats final : public C::IStatsCalculator {
public:
    explicit FixedStats(std::array<float, 5> values) : values_(values) {}
    // Only the last constructor argument comes from the array, here and in the methods below. The
    // level and the other stats stay constant, so two calculators differ only in their display
    // values.
    std::unique_ptr<CS::SpeedStats> SpeedStats() override {
        return std::make_unique<CS::SpeedStats>(1, 1.0F, values_[0]);
    }
    std::unique_ptr<CS::JumpStats> JumpStats() override {
        return std::make_unique<CS::JumpStats>(1, 1.0F, values_[1]);
    }
    std::unique_ptr<CS::StaminaStats> StaminaStats() override {
        return std::make_unique<CS::StaminaStats>(1, 1.0F, values_[2]);
    }
    std::unique_ptr<CS::SkillStats> SkillStats() override {
        return std::make_unique<CS::SkillStats>(1, std::make_shared<CS::ClearSmashSkillStats>(1.0F),
                                                std::make_shared<CS::DropSmashSkillStats>(1.0F),
                                                std::make_shared<CS::JumpSmashSkillStats>(1.0F), values_[3]);
    }
    std::unique_ptr<CS::ForceStats> ForceStats() override {
        return std::make_unique<CS::ForceStats>(1, std::make_shared<CS::ClearSmashForceStats>(1.0F),
                                                std::make_shared<CS::DropSmashForceStats>(1.0F), values_[4]);
    }

private:
    std::array<float, 5> values_;
};

struct StatBarRig {
    UI::EquipmentStatsBar* bar = nullptr;
    Platform::CanvasGroup* group = nullptr;
    Platform::RichText* value = nullptr;
    Platform::RichText* modifier = nullptr;
    GameObject* arrow = nullptr;

    // The canvas group sits on the same object as the bar, so its alpha dims the whole bar, while
    // the texts, arrow and background are children.
    explicit StatBarRig(GameObject& parent, const std::string& name) {
        GameObject* root = ChildNode(parent, name);
        bar = root->AddComponent<UI::EquipmentStatsBar>();
        bar->canvasGroup = group = root->AddComponent<Platform::CanvasGroup>();
        bar->statValue = value = Child<Platform::RichText>(*root, "Value");
        bar->modifierValue = modifier = Child<Platform::RichText>(*root, "Modifier");
        bar->incrementArrow = arrow = ChildNode(*root, "Arrow");
        bar->statsBackgroundImage = Child<Platform::Image>(*root, "Background");
    }
};

TEST_F(CardsBarTest, StatsPanelDimsZeroStatsAndRoundsTheNextLevelGain) {
    GameObject* root = GameObject::Create("Stats");
    auto* panel = root->AddComponent<UI::EquipmentStatsPanel>();
    StatBarRig speed(*root, "Speed"), jump(*root, "Jump"), stamina(*root, "Stamina"), skill(*root, "Skill"),
        power(*root, "Power");
    panel->speedBar = speed.bar;
    panel->jumpBar = jump.bar;
    panel->staminaBar = stamina.bar;
    panel->skillBar = skill.bar;
    panel->powerBar = power.bar;

    // From current to next, speed stays 0, jump gains 2.5, stamina stays 7.5, skill loses 1 and
    // force gains 1. That gives a zero stat, a rounded gain, no gain, a loss and a whole gain in
    // one update.
    FixedStats current({0.0F, 10.0F, 7.5F, 3.0F, 20.0F});
    FixedStats next({0.0F, 12.5F, 7.5F, 2.0F, 21.0F});
    panel->UpdateVisualStats(&current, &next, true);

    // A stat of 0 gets an empty text instead of "0", and its bar is dimmed to an alpha of 0.3.
    EXPECT_EQ(speed.value->GetText(), "");
    EXPECT_FLOAT_EQ(speed.group->Alpha(), 0.3F);
    EXPECT_FALSE(speed.arrow->ActiveSelf());

    EXPECT_EQ(jump.value->GetText(), "10");
    EXPECT_FLOAT_EQ(jump.group->Alpha(), 1.0F);
    EXPECT_EQ(jump.modifier->GetText(), "3");  // a gain of 2.5, halves away from zero
    EXPECT_TRUE(jump.arrow->ActiveSelf());
    EXPECT_TRUE(jump.modifier->GetGameObject()->ActiveSelf());

    // The value itself is rounded as well: 7.5 reads as 8.
    EXPECT_EQ(stamina.value->GetText(), "8");
    EXPECT_FALSE(stamina.arrow->ActiveSelf());  // a gain of 0
    EXPECT_FALSE(stamina.modifier->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(skill.arrow->ActiveSelf());    // a loss shows no arrow
    EXPECT_EQ(power.modifier->GetText(), "1");  // force goes on the power bar

    // Without modifier bars every gain is 0.
    panel->UpdateVisualStats(&current, &next, false);
    // The first update had shown this arrow, so the second call must hide it and not merely skip
    // it.
    EXPECT_FALSE(jump.arrow->ActiveSelf());

    // An inactive bar is left alone.
    jump.bar->GetGameObject()->SetActive(false);
    // A jump value of 40 differs from the 10 on display, so any write to the inactive bar would
    // show.
    FixedStats other({1.0F, 40.0F, 1.0F, 1.0F, 1.0F});
    panel->UpdateVisualStats(&other, &other, true);
    EXPECT_EQ(jump.value->GetText(), "10");
}

TEST_F(CardsBarTest, DescriptionReadsTheStatNameThenTheColouredIncrease) {
    GameObject* root = GameObject::Create("Description");
    auto* description = root->AddComponent<UI::EquipmentDescription>();
    auto* text = Child<Platform::RichText>(*root, "Text");
    description->description = text;
    // The caller passes the bare number; the widget adds the colon, the colour tag and the plus
    // sign.
    description->UpdateText("stat_speed", "4");
    EXPECT_EQ(text->GetText(), "stat_speed: <color=#2BE2FF>+4");
}

// One displayed stat without the stats catalogue behind it.
class DisplayedStat final : public Orvex::Corvalis::Stats::IVisualizableStats {
public:
    // The attribute is a member and is handed out by reference, so this object must outlive
    // whatever reads it.
    explicit DisplayedStat(float value) : attribute_(ZRFloat(value)) {}
    std::string DisplayNameKey() const override { return "stat_speed"; }
    Platform::Handle<Platform::Asset> Icon() const override { return nullptr; }
    Orvex::Corvalis::Stats::Attribute& VisualAttribute() override { return attribute_; }
    const Orvex::Corvalis::Stats::Attribute& VisualAttribute() const override { return attribute_; }
    // The split tested below does not use this maximum: 30 against 10 gives 0.75, the share of
    // their sum, not 0.3.
    float GetMaxVisualValue() const override { return 100; }

private:
    Orvex::Corvalis::Stats::Attribute attribute_;
};

struct SliderCase {
    float player, opponent;
    // The share is player / (player + opponent). The target maps it into the range 0.1 to 0.9 and
    // stretches it by 1.05: 0.75 becomes (0.6 + 0.1) * 1.05 = 0.735, so neither bar vanishes at a
    // share of 0 or 1.
    float share, playerTarget;
    bool playerShine, opponentShine;
};

TEST_F(CardsBarTest, CompareSliderTweensBothBarsToTheSplitAndShinesTheLeader) {
    // Two zeros give a share of 0, not a division by zero, and no side shines. The player bar then
    // ends at 0.1 * 1.05 = 0.105.
    const SliderCase cases[] = {
        {30, 10, 0.75F, (0.75F * 0.79999995F + 0.1F) * 1.05F, true, false},
        {0, 0, 0.0F, 0.105F, false, false},
        {10, 30, 0.25F, (0.25F * 0.79999995F + 0.1F) * 1.05F, false, true},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.player);
        GameObject* root = GameObject::Create("Slider");
        root->AddComponent<Platform::RectTransform>();
        auto* slider = root->AddComponent<UI::StatsCompareSlider>();
        auto* playerBar = Child<Platform::RectTransform>(*root, "PlayerBar");
        auto* opponentBar = Child<Platform::RectTransform>(*root, "OpponentBar");
        // Both bars start from the middle, which gives the tween a known starting point. The y
        // anchors are 1 and 0 so that the checks at the end can tell whether the tween touched
        // them.
        playerBar->anchorMax = {0.5F, 1.0F};
        opponentBar->anchorMin = {0.5F, 0.0F};
        slider->playerBar = playerBar;
        slider->opponentBar = opponentBar;
        slider->playerShine = ChildNode(*root, "PlayerShine");
        slider->opponentShine = ChildNode(*root, "OpponentShine");
        auto* playerText = Child<Platform::RichText>(*root, "PlayerValue");
        slider->playerStatsValueText = playerText;

        DisplayedStat player(c.player), opponent(c.opponent);
        EXPECT_FLOAT_EQ(
            UI::StatsCompareSlider::GetNormalizedValue(ZRFloat(c.player), ZRFloat(c.opponent)).ToFloat(),
            c.share);
        slider->Display(player, opponent);
        EXPECT_EQ(playerText->GetText(), ZRFloat(c.player).ToString());
        EXPECT_EQ(slider->playerShine->ActiveSelf(), c.playerShine);
        EXPECT_EQ(slider->opponentShine->ActiveSelf(), c.opponentShine);

        // Half-way in time a circular ease-in has covered 1 − sqrt(0.75) of the way.
        Platform::Engine::Current().RunFrames(15, 0.02);
        // 15 frames of 0.02 s are 0.3 s, half of a 0.6 s tween. The way covered is about 0.134, so
        // in the first case the bar has moved from 0.5 to about 0.531, on its way to 0.735.
        const float half = 1.0F - std::sqrt(0.75F);
        EXPECT_NEAR(playerBar->anchorMax.x, 0.5F + (c.playerTarget - 0.5F) * half, 1e-4);
        Platform::Engine::Current().RunFrames(15, 0.02);
        EXPECT_NEAR(playerBar->anchorMax.x, c.playerTarget, 1e-6);
        EXPECT_FLOAT_EQ(playerBar->anchorMax.y, 1.0F);
        // The opponent bar goes to the same split without the factor 1.05. In the first case it
        // starts at 0.7 while the player bar ends at 0.735, so the two overlap by 0.035.
        EXPECT_NEAR(opponentBar->anchorMin.x, c.playerTarget / 1.05F, 1e-6);
        EXPECT_FLOAT_EQ(opponentBar->anchorMin.y, 0.0F);
    }
}

}  // namespace
