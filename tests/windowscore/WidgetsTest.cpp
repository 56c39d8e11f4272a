/*
 * Drives small UI widgets on freshly built scene nodes with a scripted finger and counted frames,
 * and reads the effect back from scales, colours, active flags, play counts and the log. One frame
 * is 0.02 s, so the frame counts are chosen to land before, inside or after a given duration. The
 * fixtures install one click sound that only counts its calls, and the tint tests extend them with
 * a button and three images that can be rebuilt for each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/animation/AnimationSequence.h"
#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Effects.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShineEffect.h"
#include "platform/ui/Toggle.h"
#include "support/CoreFixture.h"
#include "ui/widgets/BindActionToButton.h"
#include "windowscore/BounceOnClick.h"
#include "windowscore/CopyRectTransform.h"
#include "windowscore/Fade.h"
#include "windowscore/OnOffSwitch.h"
#include "windowscore/PlayAnimationOnToggle.h"
#include "windowscore/PlayFXAfterCanvasGroupFadeIn.h"
#include "windowscore/ShinyButton.h"
#include "windowscore/ZQTintTransitionButton.h"
#include "windowscore/ZQToggle.h"

namespace {

using namespace Corvalis::UI;
using Platform::GameObject;
using Platform::Handle;
using Platform::Graphics::Color;

// Counts the requests for a click sound, so a test can tell one sound from none or two.
class CountingSound final : public Orvex::UI::IButtonClickSound {
public:
    void PlayClickSound() override { ++plays; }
    int plays = 0;
};

class Widgets : public CorvaTest::CoreTest {
public:
    // The installed pointer names a member of this fixture, so the destructor body takes it back
    // before the members are destroyed; otherwise it would point at a dead object.
    Widgets() { Orvex::UI::IButtonClickSound::Install(&sound); }
    ~Widgets() override { Orvex::UI::IButtonClickSound::Install(nullptr); }

    static GameObject* Child(GameObject& parent, const char* name) {
        auto* node = GameObject::Create(name);
        node->SetParent(&parent);
        return node;
    }

    CountingSound sound;
    Platform::ScriptedPointer finger;
};

// ---- bounce ----------------------------------------------------------------

TEST_F(Widgets, BouncePunchesTheHeightAndAQuickSecondPressRestartsFromTheStartScale) {
    // The three start values differ from each other, so a punch on the wrong axis or a return to a
    // plain scale of 1 would show.
    auto* node = GameObject::Create("Play");
    node->SetLocalScale({2, 3, 1});
    node->AddComponent<Platform::Button>();
    auto* bounce = node->AddComponent<BounceOnClick>();
    auto* picture = node->AddComponent<Platform::Image>();
    picture->CrossFadeColor({0, 0, 0, 1}, 1, false, true);  // a look's fade on the same node
    EXPECT_EQ(bounce->StartScale(), (Platform::Vector3{2, 3, 1}));

    finger.PressOn(node);
    Frames(2);  // 0.04 s: the first swing, upwards
    EXPECT_GT(node->LocalScale().y, 3.0f);
    // The height may rise by at most a fifth of its start value, 3 + 0.2 × 3 = 3.6, with 1e-4 left
    // for rounding.
    EXPECT_LE(node->LocalScale().y, 3.0f + 0.2f * 3.0f + 1e-4f);
    EXPECT_EQ(node->LocalScale().x, 2.0f) << "only the height is punched";
    finger.Release();
    EXPECT_EQ(sound.plays, 1);

    finger.PressOn(node);  // the first punch completes at once, the second starts from the start
    EXPECT_EQ(node->LocalScale(), (Platform::Vector3{2, 3, 1}));
    int playing = 0;
    // Only running tweens aimed at the node itself are counted; a second one would mean that the
    // first punch still writes the same scale.
    for (auto* tween : node->GetComponents<Platform::Tween>()) {
        playing += tween->IsPlaying() && tween->Target() == node ? 1 : 0;
    }
    EXPECT_EQ(playing, 1);
    // Only 0.04 s of the one-second colour fade has passed, so red must lie strictly between the
    // ends: 1 would mean the fade was undone, 0 that it was rushed to its end.
    EXPECT_LT(picture->GetCanvasRenderer().GetColor().r, 1.0f);
    EXPECT_GT(picture->GetCanvasRenderer().GetColor().r, 0.0f) << "the bounce ends only the scale's tweens";
    Frames(5);
    EXPECT_NE(node->LocalScale().y, 3.0f);
    Frames(10);  // 0.3 s after the second press
    EXPECT_EQ(node->LocalScale(), (Platform::Vector3{2, 3, 1}));
    finger.Release();
    EXPECT_EQ(sound.plays, 2);
}

TEST_F(Widgets, ANonInteractableButtonDoesNotBounceButStillSoundsOnRelease) {
    auto* node = GameObject::Create("Play");
    auto* button = node->AddComponent<Platform::Button>();
    auto* bounce = node->AddComponent<BounceOnClick>();
    button->SetInteractable(false);
    finger.PressOn(node);
    Frames(3);
    EXPECT_EQ(node->LocalScale(), (Platform::Vector3{1, 1, 1}));
    // No tween component exists at all, so the press was ignored and not merely without visible
    // effect.
    EXPECT_TRUE(node->GetComponents<Platform::Tween>().empty());
    finger.Release();
    EXPECT_EQ(sound.plays, 1);
    bounce->playClickSound = false;
    finger.Tap(*node);
    EXPECT_EQ(sound.plays, 1);
}

// ---- tint ------------------------------------------------------------------

class TintButton : public Widgets {
public:
    void SetUp() override { Build(); }
    // Makes a new button with its images and points the members at them, so a loop can call it
    // again for a fresh start. The button's own image is its target graphic but stays out of the
    // list, which lets a test tell the two apart.
    void Build() {
        node = GameObject::Create("CharacterCard");
        own = node->AddComponent<Platform::Image>();
        first = Child(*node, "Frame")->AddComponent<Platform::Image>();
        second = Child(*node, "Portrait")->AddComponent<Platform::Image>();
        button = node->AddComponent<ZQTintTransitionButton>();
        button->targetGraphic = Handle<Platform::Graphic>(own);
        button->graphics = {Handle<Platform::Graphic>(first), Handle<Platform::Graphic>(second)};
        button->colors.normalColor = {1, 1, 1, 1};
        button->colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
        button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
        // These fractions are exact in binary and reach at most 1 when doubled, so the multiplier
        // case can compare with plain equality.
        button->colors.disabledColor = {0.25f, 0.125f, 0.5f, 0.5f};
        // With no duration a state's colour lands at once and needs no frames; the fade test sets
        // its own value.
        button->colors.fadeDuration = 0;
    }
    // Reads the renderer's colour, where the tint lands, and not the image's own colour property.
    static Color Shown(Platform::Image* image) { return image->GetCanvasRenderer().GetColor(); }

    GameObject* node = nullptr;
    Platform::Image* own = nullptr;
    Platform::Image* first = nullptr;
    Platform::Image* second = nullptr;
    ZQTintTransitionButton* button = nullptr;
};

TEST_F(TintButton, TintsItsListByStateTimesTheMultiplierOnlyWithTheColourTint) {
    // Both listed images must show the one expected colour. With a multiplier of 2 the disabled
    // {0.25, 0.125, 0.5, 0.5} becomes {0.5, 0.25, 1, 1}, alpha included. The last two cases expect
    // white, because without ColorTint neither the state's colour nor the multiplier is applied.
    struct Case {
        const char* name;
        float multiplier;
        Platform::SelectableTransition transition;
        std::function<void(TintButton&)> act;
        Color expected;
    };
    const Case cases[] = {
        {"disabled, multiplier 2",
         2,
         Platform::SelectableTransition::ColorTint,
         [](TintButton& t) { t.button->SetInteractable(false); },
         {0.5f, 0.25f, 1, 1}},
        {"pressed",
         1,
         Platform::SelectableTransition::ColorTint,
         [](TintButton& t) { t.finger.PressOn(t.node); },
         {0.5f, 0.5f, 0.5f, 1}},
        {"highlighted",
         1,
         Platform::SelectableTransition::ColorTint,
         [](TintButton& t) { t.finger.MoveTo(t.node); },
         {0.9f, 0.9f, 0.9f, 1}},
        {"pressed with another transition",
         1,
         Platform::SelectableTransition::SpriteSwap,
         [](TintButton& t) { t.finger.PressOn(t.node); },
         {1, 1, 1, 1}},
        {"disabled with no transition",
         2,
         Platform::SelectableTransition::None,
         [](TintButton& t) { t.button->SetInteractable(false); },
         {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The finger belongs to the fixture and outlives a case, so it is lifted and moved away
        // before the next node is built; a press held over would carry into the next case.
        finger.Release();
        finger.MoveTo(nullptr);
        Build();
        button->colors.colorMultiplier = c.multiplier;
        button->transition = c.transition;
        c.act(*this);
        EXPECT_EQ(Shown(first), c.expected);
        EXPECT_EQ(Shown(second), c.expected);
        EXPECT_EQ(Shown(own), (Color{1, 1, 1, 1})) << "its own target graphic is not in the list";
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

TEST_F(TintButton, FadesOnTheUnscaledClockAndClearsToWhiteWhenDisabled) {
    // Frames pass while the game clock stands still, so only a fade on unscaled time can move. Two
    // frames are 0.04 s of the 0.1 s fade, which puts red between 1 and 0.5; six frames are 0.12
    // s, past its end.
    button->colors.fadeDuration = 0.1f;
    Platform::Time::SetTimeScale(0);
    finger.PressOn(node);
    EXPECT_EQ(Shown(first), (Color{1, 1, 1, 1})) << "not at once";
    Frames(2);
    EXPECT_LT(Shown(first).r, 1.0f);
    EXPECT_GT(Shown(first).r, 0.5f);
    Frames(4);
    EXPECT_EQ(Shown(first), (Color{0.5f, 0.5f, 0.5f, 1})) << "the fade ran while game time stood still";
    Platform::Time::SetTimeScale(1);

    // Clearing takes no frame, although the fade duration is still 0.1 s.
    button->SetEnabled(false);
    EXPECT_EQ(Shown(first), (Color{1, 1, 1, 1}));
    EXPECT_EQ(Shown(second), (Color{1, 1, 1, 1}));
}

TEST_F(TintButton, AMissingGraphicIsReportedAndSkippedAndAnInactiveButtonTintsNothing) {
    // The empty handle goes first, so a loop that stopped at it would leave the real images
    // untinted. It is reported once per transition, hence two messages for a single press.
    button->graphics.insert(button->graphics.begin(), Handle<Platform::Graphic>());
    finger.PressOn(node);  // two transitions: highlighted as the finger enters, then pressed
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
              std::vector<std::string>(2, "CharacterCard: Graphic Reference is null"));
    EXPECT_EQ(Shown(first), (Color{0.5f, 0.5f, 0.5f, 1}));
    finger.Release();

    button->graphics.clear();
    log.Clear();
    finger.PressOn(node);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u) << "an empty list does nothing";
    finger.Release();

    // A tint applied here would show the disabled colour {0.25, 0.125, 0.5, 0.5}; white means that
    // the change of state under an inactive parent painted nothing.
    button->graphics = {Handle<Platform::Graphic>(first)};
    auto* parent = GameObject::Create("Hidden");
    node->SetParent(parent);
    parent->SetActive(false);
    button->SetInteractable(false);
    EXPECT_EQ(Shown(first), (Color{1, 1, 1, 1}));
}

// ---- switches and toggles ----------------------------------------------------

TEST_F(Widgets, OnOffSwitchShowsASetValueSilentlyAndAClickFlipsAndTells) {
    auto* node = GameObject::Create("Music");
    auto* button = node->AddComponent<Platform::Button>();
    auto* on = Child(*node, "On")->AddComponent<Platform::Image>();
    auto* off = Child(*node, "Off")->AddComponent<Platform::Image>();
    // The alpha of 0.7 is neither shown nor hidden, so a redraw at the start would be noticed.
    // Setting the value moves it to 1 or 0 and keeps red, green and blue.
    on->SetColor({0.2f, 0.4f, 0.6f, 0.7f});
    off->SetColor({0.1f, 0.1f, 0.1f, 0.7f});
    auto* toggle = node->AddComponent<OnOffSwitch>();
    toggle->button = Handle<Platform::Button>(button);
    toggle->onMask = Handle<Platform::Image>(on);
    toggle->offMask = Handle<Platform::Image>(off);
    std::vector<bool> events;
    auto changed = toggle->OnValueChangedEvent.Subscribe([&](bool value) { events.push_back(value); });
    Frames(1);  // it listens from its start
    EXPECT_EQ(on->GetColor().a, 0.7f) << "nothing is shown at the start";

    toggle->SetIsOn(true);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(on->GetColor(), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(off->GetColor(), (Color{0.1f, 0.1f, 0.1f, 0}));
    finger.Tap(*node);
    EXPECT_EQ(events, std::vector<bool>{false});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(on->GetColor().a, 0.0f);
    EXPECT_EQ(off->GetColor().a, 1.0f);
}

TEST_F(Widgets, ZQToggleShowsTheObjectOfTheValueAndRedrawsWhenShownAgain) {
    auto* node = GameObject::Create("CoinsTab");
    auto* toggle = node->AddComponent<Platform::Toggle>();
    auto* onNode = Child(*node, "Selected");
    auto* offNode = Child(*node, "Unselected");
    auto* tab = node->AddComponent<ZQToggle>();
    tab->objectOn = Handle<GameObject>(onNode);
    tab->objectOff = Handle<GameObject>(offNode);
    int raised = 0;
    auto changed = toggle->OnValueChanged.Subscribe([&](bool) { ++raised; });

    finger.Tap(*node);
    EXPECT_TRUE(onNode->ActiveSelf());
    EXPECT_FALSE(offNode->ActiveSelf());
    // The objects swap while the count stays at 1, so the redraw does not depend on the toggle's
    // event.
    tab->SetIsOnWithoutNotify(false);
    EXPECT_EQ(raised, 1) << "only the tap raised the toggle's event";
    EXPECT_FALSE(onNode->ActiveSelf());
    EXPECT_TRUE(offNode->ActiveSelf());

    // The value changes while the node is inactive and without an event, so the objects can be
    // right afterwards only if activation reads the toggle again.
    node->SetActive(false);
    toggle->SetIsOnWithoutNotify(true);  // behind the widget's back
    node->SetActive(true);
    EXPECT_TRUE(onNode->ActiveSelf());
    EXPECT_FALSE(offNode->ActiveSelf());
}

TEST_F(Widgets, AToggleThatAnimatesPlaysOnPressAndOnItsValueSoAFlippingPressPlaysTwice) {
    // Two triggers add up: the press plays whatever the value, and a change of value plays if its
    // flag is set. The first tap gives 1 + 1 = 2, the second 1 + 0 for a total of 3, and the two
    // set calls, with both flags on and no press, bring it to 5.
    auto* node = GameObject::Create("Tab");
    auto* sequence = node->AddComponent<Platform::AnimationSequence>();
    sequence->stepDurations = {0.1f};
    auto* toggle = node->AddComponent<PlayAnimationOnToggle>();
    toggle->playOnToggleOn = true;
    finger.Tap(*node);  // down plays, the click turns it on and plays again
    EXPECT_EQ(sequence->PlayCount(), 2);
    finger.Tap(*node);  // off: only the press plays
    EXPECT_EQ(sequence->PlayCount(), 3);
    toggle->playOnToggleOff = true;
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_EQ(sequence->PlayCount(), 5);
}

TEST_F(Widgets, ASequenceOnPointerDownPlaysOnlyForAnInteractableSelectable) {
    auto* node = GameObject::Create("Card");
    auto* button = node->AddComponent<Platform::Button>();
    auto* sequence = node->AddComponent<Platform::AnimationSequence>();
    sequence->stepDurations = {1};
    node->AddComponent<PlaySequenceOnPointerDown>();
    finger.Tap(*node);
    EXPECT_EQ(sequence->PlayCount(), 1);
    button->SetInteractable(false);
    finger.Tap(*node);
    EXPECT_EQ(sequence->PlayCount(), 1);
}

TEST_F(Widgets, AShinyButtonShinesExactlyWhileInteractable) {
    // One call on the widget must switch both the button's flag and the shine. The tap made while
    // it is off must not count, so two taps give one click.
    auto* node = GameObject::Create("PlayButton");
    auto* button = node->AddComponent<Platform::Button>();
    auto* shine = node->AddComponent<Platform::ShineEffect>();
    auto* shiny = node->AddComponent<ShinyButton>();
    int clicks = 0;
    auto clicked = shiny->OnClick([&] { ++clicks; });
    shiny->SetInteractable(false);
    EXPECT_FALSE(button->Interactable());
    EXPECT_FALSE(shine->IsShining());
    finger.Tap(*node);
    shiny->SetInteractable(true);
    EXPECT_TRUE(shine->IsShining());
    finger.Tap(*node);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shiny->Button(), button);
}

// ---- highlight, fade, rectangles, effects -------------------------------------

TEST_F(Widgets, HighlighterShowsItsElementsAndFadesItsBackgrounds) {
    // Elements are switched active or inactive, while backgrounds only change alpha and keep their
    // colour: 0.6 goes to 1 when highlighted and to 0.35 when deemphasized.
    auto* node = GameObject::Create("Tab");
    auto* highlighter = node->AddComponent<Orvex::UI::Highlighter>();
    auto* glow = Child(*node, "Glow");
    glow->SetActive(false);
    auto* background = Child(*node, "Background")->AddComponent<Platform::Image>();
    background->SetColor({0.5f, 0.5f, 0.5f, 0.6f});
    highlighter->highlightElements = {Handle<GameObject>(glow)};
    highlighter->backgroundImages = {Handle<Platform::Graphic>(background)};

    highlighter->Highlight(true);
    EXPECT_TRUE(glow->ActiveSelf());
    EXPECT_EQ(background->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    highlighter->Deemphasize();
    EXPECT_EQ(background->GetColor().a, 0.35f);
    highlighter->Highlight(false);
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_EQ(background->GetColor().a, 0.35f) << "unhighlighting leaves the images";
}

TEST_F(Widgets, FadeOutFromBlackHoldsBlackForTheDelayThenClearsOverTheDuration) {
    // The first argument is the duration, the second the delay. With 1 and 0.5 the image stays
    // black until 0.5 s and is clear at 1.5 s, so the checks after 24, 50 and 76 frames fall
    // inside the delay, midway and just past the end.
    auto* node = GameObject::Create("Fade");
    node->AddComponent<Platform::Canvas>();
    node->AddComponent<Platform::CanvasGroup>();
    auto* image = Child(*node, "Image")->AddComponent<Platform::Image>();
    image->SetColor({1, 1, 1, 0});
    auto* fade = node->AddComponent<Fade>();
    fade->image = Handle<Platform::Image>(image);
    EXPECT_TRUE(fade->TryCustomBackButtonBehaviour());

    fade->FadeOutFromBlack(1, 0.5f);
    EXPECT_EQ(image->GetColor(), Fade::Black);
    Frames(24);  // 0.48 s
    EXPECT_EQ(image->GetColor(), Fade::Black);
    Frames(26);  // 1.0 s: half way through the fade
    EXPECT_GT(image->GetColor().a, 0.0f);
    EXPECT_LT(image->GetColor().a, 1.0f);
    EXPECT_EQ(image->GetColor().r, 0.0f);
    Frames(26);  // 1.52 s
    EXPECT_EQ(image->GetColor(), Fade::Clear);

    // The last check comes 0.3 s after this call, beyond the 0.2 s it lasts, so a fade-in left
    // running would have ended opaque instead of clear.
    fade->FadeIn(0.2f);
    Frames(5);
    EXPECT_GT(image->GetColor().a, 0.0f);
    EXPECT_LT(image->GetColor().a, 1.0f);
    fade->FadeOutFromBlack(0.1f, 0);  // ends the fade-in where it is
    Frames(10);
    EXPECT_EQ(image->GetColor(), Fade::Clear);
}

TEST_F(Widgets, CopyRectTransformTakesTheOthersPlaceAndSize) {
    // The target's size delta is an offset from its stretched anchors: 800 × 0.5 − 20 = 380 wide
    // and 600 × 1 − 100 = 500 high. The mask has no parent to stretch in, so it must receive this
    // resolved size and not (−20, −100).
    auto* root = GameObject::Create("Canvas");
    root->AddComponent<Platform::RectTransform>()->sizeDelta = {800, 600};
    auto* target = Child(*root, "Target");
    auto* targetRect = target->AddComponent<Platform::RectTransform>();
    targetRect->anchorMin = {0, 0};
    targetRect->anchorMax = {0.5f, 1};
    targetRect->sizeDelta = {-20, -100};
    target->SetLocalPosition({30, 40, 0});
    auto* mask = GameObject::Create("Mask");
    auto* maskRect = mask->AddComponent<Platform::RectTransform>();
    auto* copy = mask->AddComponent<CopyRectTransform>();
    Frames(1);  // starts without another rectangle: nothing
    EXPECT_EQ(maskRect->sizeDelta, (Platform::Vector2{100, 100}));

    copy->AdjustRectTo(targetRect);
    EXPECT_EQ(copy->RectTransform(), maskRect);
    // World positions are compared because the two nodes do not share a parent.
    EXPECT_EQ(mask->WorldPosition(), target->WorldPosition());
    EXPECT_EQ(maskRect->sizeDelta, (Platform::Vector2{380, 500}));
}

TEST_F(Widgets, RaycastTargetDrawsNothingAndHitsEverywhereUnlessItRespectsFilters) {
    // The group's setting counts only once the target respects filters: the same point hits, then
    // misses while the group lets touches through, then hits again when it blocks.
    auto* panel = GameObject::Create("Panel");
    auto* group = panel->AddComponent<Platform::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    auto* blocker = Child(*panel, "Blocker")->AddComponent<Platform::RaycastTarget>();
    EXPECT_EQ(blocker->MeshVertexCount(), 0);
    EXPECT_TRUE(blocker->Raycast({10, 10}));
    blocker->respectRaycastFilters = true;
    EXPECT_FALSE(blocker->Raycast({10, 10})) << "the group lets touches through";
    group->SetBlocksRaycasts(true);
    EXPECT_TRUE(blocker->Raycast({10, 10}));
}

TEST_F(Widgets, EffectsWaitUntilTheCanvasGroupFadesIn) {
    // One effect sits under an active child and one under an inactive child, and both must be
    // found and played.
    auto* node = GameObject::Create("Reward");
    auto* group = node->AddComponent<Platform::CanvasGroup>();
    auto* sparks = Child(*node, "Sparks")->AddComponent<Platform::Graphics::ParticleSystem>();
    auto* hidden = Child(*node, "Hidden");
    hidden->SetActive(false);
    auto* glow = hidden->AddComponent<Platform::Graphics::ParticleSystem>();
    auto* fx = node->AddComponent<PlayFXAfterCanvasGroupFadeIn>();
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(fx->ParticleSystems().size(), 2u);
    Frames(3);
    EXPECT_EQ(sparks->PlayCount(), 0);
    // Any rise above 0 is enough, here 0.1, and the next frame notices it.
    group->SetAlpha(0.1f);
    Frames(1);
    EXPECT_EQ(sparks->PlayCount(), 1);
    EXPECT_EQ(glow->PlayCount(), 1);
    Frames(3);
    EXPECT_EQ(sparks->PlayCount(), 1) << "once per activation";

    // A new activation arms the effects again. The alpha drops to 0 while the node is inactive, so
    // activation meets a transparent group and the count reaches 2 only after the alpha rises.
    node->SetActive(false);
    group->SetAlpha(0);
    node->SetActive(true);
    Frames(2);
    EXPECT_EQ(sparks->PlayCount(), 1);
    group->SetAlpha(1);
    Frames(1);
    EXPECT_EQ(sparks->PlayCount(), 2);
}

}  // namespace
