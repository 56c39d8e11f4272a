/*
 * Checks how a comparison bar turns a value, a maximum and a modifier into three bar fills, a
 * rounded total and a pair of arrows. The fixture builds one bar on a bare node; tests push values
 * in with SetValue, which draws at once, or UpdateValue, which animates over the following frames.
 * Fills after an animated update are read once Settle has run the animation out. Expected fills go
 * through Eased, because the progress read back is the eased fraction and not the plain ratio.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "match/hud/ProgressBar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "support/CoreFixture.h"
#include "windows/profile/CharacterStatsBar.h"
#include "windows/profile/StatsDisplay.h"
#include "windows/profile/StatsIncrementController.h"

namespace {

using Corvalis::Match::ProgressBar;
using Corvalis::UI::CharacterStatsBar;
using Corvalis::UI::StatsIncrementController;
using Platform::GameObject;

// Out-quad easing, the curve expected of a drawn fill: half full gives 1 - 0.5 * 0.5 = 0.75, while
// 0 and 1 map to themselves.
float Eased(float fill) { return 1 - (1 - fill) * (1 - fill); }

// One comparison bar as the characters window's template builds it: three
// layered bars that lerp over 0.4 s, the arrows on the bar's node, a total.
class StatsBar : public CorvaTest::CoreTest {
protected:
    StatsBar() {
        node = GameObject::Create("SpeedBar");
        // The bar is given no pointer to the arrows; the two components share a node, and that is
        // how the bar's updates reach them.
        arrows = node->AddComponent<StatsIncrementController>();
        arrows->incrementArrow = Platform::Prefab::CreateChild(*node, "Up");
        arrows->decrementArrow = Platform::Prefab::CreateChild(*node, "Down");
        arrows->absoluteValueText =
            Platform::Prefab::CreateChild(*node, "Diff")->AddComponent<Platform::RichText>();
        bar = node->AddComponent<CharacterStatsBar>();
        bar->baseBar = MakeBar("Base");
        bar->incrementBar = MakeBar("Increment");
        bar->decrementBar = MakeBar("Decrement");
        bar->totalValue = Platform::Prefab::CreateChild(*node, "Total")->AddComponent<Platform::RichText>();
    }
    ProgressBar* MakeBar(const char* name) {
        auto* made = Platform::Prefab::CreateChild(*node, name)->AddComponent<ProgressBar>();
        made->IncreasingLerpDuration = made->DecreasingLerpDuration = 0.4f;
        return made;
    }
    // Long enough for any comparison to end.
    void Settle() { Frames(100); }
    float Base() const { return bar->baseBar.Get()->BarProgress(); }
    float Increment() const { return bar->incrementBar.Get()->BarProgress(); }
    float Decrement() const { return bar->decrementBar.Get()->BarProgress(); }
    std::string Total() const { return bar->totalValue.Get()->GetText(); }
    bool Up() const { return arrows->incrementArrow.Get()->ActiveSelf(); }
    bool Down() const { return arrows->decrementArrow.Get()->ActiveSelf(); }
    Platform::TextComponentBase& Diff() const { return *arrows->absoluteValueText.Get(); }

    GameObject* node = nullptr;
    StatsIncrementController* arrows = nullptr;
    CharacterStatsBar* bar = nullptr;
};

// Rounding halves up would give 37 for 36.5 and 3 for 2.5; here a tie goes to the even side, so 36
// and 2, and -1.5 goes to -2.
TEST(StatsDisplay, RoundsHalvesToTheEvenNeighbour) {
    const struct {
        float value;
        float shown;
    } cases[] = {{37.5f, 38}, {36.5f, 36}, {37.49f, 37}, {2.5f, 2},
                 {3.5f, 4},   {0.5f, 0},   {-1.5f, -2},  {36.51f, 37}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Corvalis::UI::RoundHalfToEven(c.value), c.shown);
    }
}

TEST_F(StatsBar, TheTotalIsTheValueRoundedHalfToEven) {
    const struct {
        float value;
        const char* total;
    } cases[] = {{37.5f, "38"}, {36.5f, "36"}, {37.49f, "37"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        bar->SetValue(c.value, 120);
        EXPECT_EQ(Total(), c.total);
        // For 37.5 of 120 the ratio is 0.3125 and the eased fill about 0.527; it comes from the
        // unrounded value, not from the 38 shown.
        EXPECT_FLOAT_EQ(Base(), Eased(c.value / 120)) << "SetValue draws the eased fill at once";
    }
}

TEST_F(StatsBar, AnInactiveBarIgnoresValues) {
    node->SetActive(false);
    // The update is dropped, not kept for later: activating the node again brings back neither a
    // total nor the initialised state.
    bar->UpdateValue(60, 120, 12);
    node->SetActive(true);
    EXPECT_FALSE(bar->Initialized());
    EXPECT_EQ(Total(), "");
}

// Worked fills: +12 aims at 72/120 = 0.6, eased 0.84, over a base of 0.5, eased 0.75. With -12 the
// base goes to 0.4, eased 0.64, and the decrement bar shows from there up to 0.75.
TEST_F(StatsBar, ABetterAndThenAWorseComparedValueOnOneMaximum) {
    bar->UpdateValue(60, 120, 12);
    EXPECT_FLOAT_EQ(bar->baseBar.Get()->TextMultiplier, 120) << "the first value gives the multiplier";
    EXPECT_FLOAT_EQ(bar->BarUpdateDuration(), 0.4f);
    EXPECT_EQ(Total(), "60");
    Settle();
    EXPECT_FLOAT_EQ(Base(), Eased(0.5f));
    EXPECT_FLOAT_EQ(Increment(), Eased(72.0f / 120)) << "the increment bar runs beyond the base";
    EXPECT_FLOAT_EQ(arrows->StatusCurrentValue(), 12);
    EXPECT_TRUE(Up());
    EXPECT_FALSE(Down());
    EXPECT_EQ(Diff().GetText(), "12");
    EXPECT_EQ(Diff().GetColor(), StatsIncrementController::PositiveColor);
    EXPECT_FALSE(bar->IsAnimating());

    // The same value again: nothing redrawn, but the comparison restarts.
    bar->UpdateValue(60, 120, -12);
    EXPECT_TRUE(bar->IsAnimating());
    Settle();
    EXPECT_FLOAT_EQ(Increment(), Eased(0.5f)) << "the increment bar comes back to the value";
    EXPECT_FLOAT_EQ(Base(), Eased(48.0f / 120)) << "the base shrinks";
    EXPECT_FLOAT_EQ(Decrement(), Eased(0.5f)) << "uncovering the decrement bar";
    EXPECT_FLOAT_EQ(arrows->StatusCurrentValue(), -12);
    EXPECT_FALSE(Up());
    EXPECT_TRUE(Down());
    // The text is the same 12 as for the gain: only the colour and the arrow carry the sign.
    EXPECT_EQ(Diff().GetText(), "12");
    EXPECT_EQ(Diff().GetColor(), StatsIncrementController::NegativeColor);
}

// With a modifier two moves share the 0.4 s, so each lerp is set to 0.2 s; without one the full
// duration is put back.
TEST_F(StatsBar, TwoMovingBarsShareTheUpdateTime) {
    bar->UpdateValue(60, 120, 12);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->baseBar.Get()->IncreasingLerpDuration, 0.2f);
    EXPECT_FLOAT_EQ(bar->decrementBar.Get()->DecreasingLerpDuration, 0.2f);
    Settle();
    bar->UpdateValue(90, 120, 0);  // only the base moves
    Frames(1);
    EXPECT_FLOAT_EQ(bar->incrementBar.Get()->IncreasingLerpDuration, 0.4f);
}

TEST_F(StatsBar, WithoutModifiersTheArrowsHideAndTheBarsMoveTogether) {
    bar->UpdateValue(60, 120, 12);
    Settle();
    bar->UpdateValue(30, 120, 0);
    Settle();
    EXPECT_FLOAT_EQ(Base(), Eased(0.25f));
    EXPECT_FLOAT_EQ(Increment(), Eased(0.25f));
    EXPECT_FLOAT_EQ(Decrement(), Eased(0.25f));
    EXPECT_FALSE(Up());
    EXPECT_FALSE(Down());
    EXPECT_FALSE(Diff().GetGameObject()->ActiveSelf());
}

TEST_F(StatsBar, ABarWithoutAStatShowsZeroAndAnEmptyFill) {
    bar->UpdateValue(60, 120, 0);
    Settle();
    // A maximum of 0 would make the ratio 0 / 0, which is NaN in floating point; the fill is
    // expected to be 0 and the arrows' value to stay a number.
    bar->UpdateValue(0, 0, 0);
    Settle();
    EXPECT_EQ(Total(), "0");
    EXPECT_FLOAT_EQ(bar->LastBaseValue(), 0);
    EXPECT_FLOAT_EQ(Base(), 0);
    EXPECT_FLOAT_EQ(Increment(), 0);
    EXPECT_FALSE(std::isnan(arrows->StatusCurrentValue()));
    EXPECT_FALSE(Diff().GetGameObject()->ActiveSelf());
}

TEST_F(StatsBar, SpeedModeBarsTimeTheirMoveByDistance) {
    ProgressBar& base = *bar->baseBar.Get();
    base.Mode = ProgressBar::LerpMode::Speed;
    base.IncreasingLerpSpeed = 2;
    base.DecreasingLerpSpeed = 0;
    // Distance over speed: 0 to 0.5 at speed 2 takes 0.25 s. The way back from 1 uses the
    // decreasing speed, where MinLerpSpeed stands in for the 0 that would divide by zero.
    EXPECT_FLOAT_EQ(base.LerpSecondsTo(0.5f), 0.25f);
    base.SetInstant(1);
    EXPECT_FLOAT_EQ(base.LerpSecondsTo(0.5f), 0.5f / ProgressBar::MinLerpSpeed) << "a speed of 0 still ends";
}

TEST_F(StatsBar, TheInfoButtonRaisesTheBarsEvent) {
    auto* button = Platform::Prefab::CreateChild(*node, "Info")->AddComponent<Platform::Button>();
    bar->infoButton = button;
    int clicks = 0;
    Platform::Subscription listening = bar->OnInfoButtonClick.Subscribe([&clicks] { ++clicks; });
    Frames(1);  // the bar initialises when it starts
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(StatsBar, TheArrowsCountWithTheDefaultEaseAndStopWhereTheyAre) {
    Frames(1);  // the bar starts and clears its arrows
    arrows->UpdateToValue(10, 1);
    // At 0.02 s a frame this is 0.5 s of the 1 s count; out-quad is then 0.75 of the way, about
    // 7.5, where linear would be at 5.
    Frames(25);  // half-way in time
    EXPECT_GT(arrows->StatusCurrentValue(), 5) << "out-quad runs ahead of linear";
    EXPECT_LT(arrows->StatusCurrentValue(), 10);
    arrows->UpdateToValue(-3, 0);
    EXPECT_FLOAT_EQ(arrows->StatusCurrentValue(), -3);
    // One more second outlasts the half second the first count had left, so a count still running
    // would have moved the value off -3.
    Frames(50);
    EXPECT_FLOAT_EQ(arrows->StatusCurrentValue(), -3) << "the first count was ended";
}

}  // namespace
