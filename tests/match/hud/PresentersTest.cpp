/*
 * Checks the HUD parts that show abilities and stamina: bars, charge counts, animator states,
 * colours and one sound. Each test puts an ability or stamina state into the match setup, builds a
 * presenter by hand and runs a frame so that it starts from that state. It then changes the same
 * shared state object and delivers an event, since the events carry the state together with, for
 * bar changes, the value before. Bars move over several frames, so Target() can be checked at once
 * but Fill() only after frames have run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HudTestSupport.h"
#include "core/audio/AudioEvent.h"
#include "core/audio/AudioManager.h"
#include "match/hud/AbilityPresenters.h"
#include "match/hud/ProgressBar.h"
#include "match/hud/StaminaPresenters.h"
#include "match/view/AudioEvents.h"
#include "match/view/AudioSampleList.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/stamina/StaminaEffects.h"
#include "simulation/stamina/StaminaState.h"

namespace {

using namespace Corvalis::Match;
using Platform::GameObject;
namespace Events = ::Events::Game::GameEvents;
using ZRFloat = Orvex::Tornel::Physics::ZRFloat;

class Presenters : public HudTest::HudMatchTest {
protected:
    // The resource type and the data folder must both be in place before the sample list is
    // loaded, and the list before the audio manager is made, because its dictionary goes into the
    // settings. Without an audio manager the low stamina sound could not be checked.
    Presenters() {
        AudioSampleList::RegisterResourceType();
        Platform::Resources::AddDataFolder(std::string(CORVA_CONTENT_DIR) + "/Resources");
        auto* list = Platform::Resources::Load<AudioSampleList>(AudioSampleList::ResourceName);
        Orvex::Audio::AudioManagerSettings settings;
        settings.musicSources = Orvex::Audio::AudioSourcePool(Orvex::Audio::AudioSourcePoolType::Music, 2);
        settings.soundEffectSources =
            Orvex::Audio::AudioSourcePool(Orvex::Audio::AudioSourcePoolType::SoundEffect, 8);
        settings.sampleDictionary = list->Dictionary();
        // The settings are moved into the component, so they must not be read after this line.
        GameObject::Create("Audio")->AddComponent<Orvex::Audio::AudioManager>(std::move(settings));
    }

    // Player `index`'s ability with `charges`, a bar of maximum 1000 at `bar`.
    std::shared_ptr<AbilitySystem::AbilityState> Ability(int index, int charges, int bar, bool active) {
        auto state = std::make_shared<AbilitySystem::AbilityState>(index, 0, charges);
        // The bar state is replaced in place: the old object has to be destroyed before a new one
        // is constructed at the same address. The new one runs from 0 to 1000 with `bar` as its
        // current value, so 250 is a quarter full.
        std::destroy_at(&state->BarState);
        std::construct_at(&state->BarState, ZRFloat::Zero, ZRFloat(1000), ZRFloat(bar));
        state->IsActive = active;
        (index == 0 ? State().PlayerOne : State().PlayerTwo).EditSetup().AbilityState = state;
        // The match setup and the caller share this object, so a test can change it later and the
        // presenter sees the new values.
        return state;
    }

    // Player `index`'s stamina: maximum and value, low or high effect.
    std::shared_ptr<StaminaSystem::StaminaState> Stamina(int index, int maximum, int value, bool low) {
        // Works like Ability(), but with a maximum chosen by the caller, which the comparison test
        // needs for two bars of different length. The effect decides the bar's colours and the
        // animations for a drop.
        auto state = std::make_shared<StaminaSystem::StaminaState>(index);
        std::destroy_at(&state->BarState);
        std::construct_at(&state->BarState, ZRFloat::Zero, ZRFloat(maximum), ZRFloat(value));
        if (low) {
            state->Effect = std::make_shared<StaminaSystem::LowStaminaEffect>();
        } else {
            state->Effect = std::make_shared<StaminaSystem::HighStaminaEffect>();
        }
        (index == 0 ? State().PlayerOne : State().PlayerTwo).EditSetup().StaminaState = state;
        return state;
    }

    // Builds a bar with a front image and a delayed one on nodes of their own, while the number
    // text sits on the presenter's node. The handles must be filled before the first frame, when
    // the components start.
    ProgressBar* MakeBar(GameObject* node) {
        auto* bar = node->AddComponent<ProgressBar>();
        auto* front = GameObject::Create("Front");
        auto* back = GameObject::Create("Back");
        bar->foregroundBar = Platform::Handle<Platform::Image>(front->AddComponent<Platform::Image>());
        bar->delayedBar = Platform::Handle<Platform::Image>(back->AddComponent<Platform::Image>());
        bar->text = Platform::Handle<Platform::TextComponentBase>(node->AddComponent<Platform::UiText>());
        return bar;
    }

    // An animator that has played nothing has no current state, which is given as an empty string;
    // the tests use that to show that no animation has run.
    static std::string StateOf(const Platform::Animator* animator) {
        return animator->CurrentState() != nullptr ? *animator->CurrentState() : "";
    }
};

// ---- ability bar --------------------------------------------------------------

class AbilityBar : public Presenters {
protected:
    // The player's ability must already be in the match state, because the frame run here starts
    // the presenter. All its handles are set before that frame. The state text gets a separate
    // node, since the bar's number text is already on this one.
    AbilityBarPresenter* Make(int playerId) {
        auto* node = GameObject::Create("AbilityBar");
        auto* presenter = node->AddComponent<AbilityBarPresenter>();
        presenter->playerId = playerId;
        presenter->animator = Platform::Handle<Platform::Animator>(node->AddComponent<Platform::Animator>());
        presenter->bar = Platform::Handle<ProgressBar>(MakeBar(node));
        presenter->stateText = Platform::Handle<Platform::TextComponentBase>(
            GameObject::Create("Text")->AddComponent<Platform::UiText>());
        Frames(1);
        return presenter;
    }
};

TEST_F(AbilityBar, StartSetsTheBarTheMultiplierAndTheStateText) {
    struct Case {
        const char* name;
        int charges;
        bool active;
        // The key for having no charges appears only when the charges are used up and the ability
        // is idle. While the last charge is in use the count is already 0, but the text stays
        // empty.
        const char* text;
    } cases[] = {
        {"charges left", 2, false, ""},
        {"last charge in use", 0, true, ""},
        {"no charge, idle", 0, false, AbilityBarPresenter::NoChargesKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ability(0, c.charges, 250, c.active);
        auto* presenter = Make(0);
        EXPECT_EQ(presenter->stateText.Get()->GetText(), c.text);
        EXPECT_FLOAT_EQ(presenter->bar.Get()->Fill(), 0.25f);
        EXPECT_FLOAT_EQ(presenter->bar.Get()->TextMultiplier, 100.0f) << "0.1 of the maximum";
        // The number is the fill times the multiplier: 250 of 1000 is 0.25, and 0.25 * 100 gives
        // 25.
        EXPECT_EQ(presenter->bar.Get()->text.Get()->GetText(), "25");
        GameObject::Destroy(presenter->GetGameObject());
        // The destruction is completed in this frame, so the presenter of one case does not live
        // on into the next.
        Frames(1);
    }
}

TEST_F(AbilityBar, ChangesPlayPlusOnlyWhenRisingAndMinusWhenFullAndIdle) {
    auto state = Ability(0, 0, 500, true);
    auto* presenter = Make(0);
    const Platform::Animator* animator = presenter->animator.Get();
    state->BarState.Current = ZRFloat(400);
    // The second argument is the value before the change. Here the bar goes from 500 to 400, so it
    // is falling and no increase is played, although the target still moves to 0.4.
    Deliver<Events::AbilityChanged>(state, ZRFloat(500));
    EXPECT_EQ(StateOf(animator), "") << "a draining bar plays no increase";
    EXPECT_NEAR(presenter->bar.Get()->Target(), 0.4f, 1e-3);
    EXPECT_EQ(presenter->stateText.Get()->GetText(), "") << "in use: no text yet";
    state->IsActive = false;
    Deliver<Events::AbilityDisabled>(state);
    EXPECT_EQ(StateOf(animator), AbilityBarPresenter::IdleState);
    EXPECT_EQ(presenter->stateText.Get()->GetText(), AbilityBarPresenter::NoChargesKey);
    state->BarState.Current = ZRFloat(1000);
    Deliver<Events::AbilityChanged>(state, ZRFloat(400));
    EXPECT_EQ(StateOf(animator), AbilityBarPresenter::MinusState) << "plus, then minus for a full idle bar";
    ASSERT_GE(animator->PlayedStates().size(), 2U);
    // The last state played is the minus state, so the plus state has to be the one before it.
    // Checking the current state alone would not show that the rise from 400 to 1000 was animated.
    EXPECT_EQ(animator->PlayedStates()[animator->PlayedStates().size() - 2],
              Platform::Animator::StringToHash(AbilityBarPresenter::PlusState));
    Frames(30);
    EXPECT_FLOAT_EQ(presenter->bar.Get()->Fill(), 1.0f);
    // Player 1's bar is empty, so a presenter that did not compare player ids would drop its
    // target from 1 to 0.
    Deliver<Events::AbilityChanged>(Ability(1, 1, 0, false), ZRFloat(300));
    EXPECT_FLOAT_EQ(presenter->bar.Get()->Target(), 1.0f) << "the other player's change";
}

TEST_F(Presenters, ChargesFollowOwnEnablesAndEveryPhaseChange) {
    auto state = Ability(1, 3, 0, false);
    auto* node = GameObject::Create("Charges");
    auto* presenter = node->AddComponent<AbilityChargesPresenter>();
    presenter->playerId = 1;
    auto* text = node->AddComponent<Platform::UiText>();
    presenter->charges = Platform::Handle<Platform::TextComponentBase>(text);
    Frames(1);
    EXPECT_EQ(text->GetText(), "3");
    state->NumberOfCharges = 2;
    // Player 0 has one charge, so reacting to this event would show 1, and reading its own state
    // again would show 2. The text has to stay at 3.
    Deliver<Events::AbilityEnabled>(Ability(0, 1, 0, true));
    EXPECT_EQ(text->GetText(), "3") << "the other player's ability";
    Deliver<Events::AbilityEnabled>(state);
    EXPECT_EQ(text->GetText(), "2");
    state->NumberOfCharges = 1;
    // The presenter needs nothing from the phase in the event, which may be null; it reads the
    // charges from the match state again.
    Deliver<Events::PhaseChanged>(nullptr);
    EXPECT_EQ(text->GetText(), "1");
}

// ---- stamina ------------------------------------------------------------------

class StaminaBars : public Presenters {
protected:
    // Unlike the ability bar's Make, this runs no frame. The caller can first add further
    // components, such as the comparison or the drink animation, and then let everything start
    // together with Frames(1).
    StaminaPresenter* Make(int playerId, GameObject* parent = nullptr) {
        auto* node = GameObject::Create("Stamina" + std::to_string(playerId));
        if (parent != nullptr) node->SetParent(parent);
        auto* presenter = node->AddComponent<StaminaPresenter>();
        presenter->playerId = playerId;
        presenter->animator = Platform::Handle<Platform::Animator>(node->AddComponent<Platform::Animator>());
        presenter->bar = Platform::Handle<ProgressBar>(MakeBar(node));
        presenter->holderBarTransform =
            Platform::Handle<Platform::RectTransform>(node->AddComponent<Platform::RectTransform>());
        return presenter;
    }
};

TEST_F(StaminaBars, EdgeCases) {
    auto zero = Stamina(0, 100, 80, false);
    auto one = Stamina(1, 100, 80, false);
    auto* own = Make(0);
    auto* other = Make(1);
    Frames(1);
    EXPECT_EQ(own->bar.Get()->text.Get()->GetText(), "80") << "the number shown is the stamina";
    const Platform::Animator* animator = own->animator.Get();

    // A drop plays the effect's decrease state; a change to the target switches nothing.
    zero->BarState.Current = ZRFloat(50);
    Deliver<Events::StaminaChanged>(zero, ZRFloat(80));
    EXPECT_EQ(animator->CurrentStateHash(), zero->Effect->DecreaseAnimationStateHash());
    const std::size_t played = animator->PlayedStates().size();
    // The value before and the current value are both 50, so the change is neither a rise nor a
    // drop and no further state may be played.
    Deliver<Events::StaminaChanged>(zero, ZRFloat(50));
    EXPECT_EQ(animator->PlayedStates().size(), played);
    // 40 frames are 0.8 s, enough for both the front bar and the slower delayed bar to settle at
    // 0.5.
    Frames(40);
    EXPECT_FLOAT_EQ(own->bar.Get()->Fill(), 0.5f) << "the bar still reaches its target";
    EXPECT_FLOAT_EQ(own->bar.Get()->DelayedFill(), 0.5f);

    // Player 1's low effect recolours its own bar only, silently.
    one->Effect = std::make_shared<StaminaSystem::LowStaminaEffect>();
    Deliver<Events::StaminaEffectChanged>(one);
    // The colours are checked after 0.3 s, when the change of colour has finished.
    Frames(15);
    EXPECT_EQ(other->bar.Get()->foregroundBar.Get()->GetColor(), (Platform::Graphics::Color{1, 0, 0, 1}));
    EXPECT_EQ(other->bar.Get()->delayedBar.Get()->GetColor(), (Platform::Graphics::Color{0.35f, 0, 0, 1}));
    EXPECT_EQ(own->bar.Get()->foregroundBar.Get()->GetColor(), (Platform::Graphics::Color{0, 1, 0, 1}));
    // An assertion that ends the test, because the event is dereferenced in the next line.
    ASSERT_NE(AudioEvents::lowstaminaaudioEvent(), nullptr);
    EXPECT_FALSE(AudioEvents::lowstaminaaudioEvent()->IsPlaying());
    zero->Effect = std::make_shared<StaminaSystem::LowStaminaEffect>();
    Deliver<Events::StaminaEffectChanged>(zero);
    EXPECT_TRUE(AudioEvents::lowstaminaaudioEvent()->IsPlaying()) << "player 0's low stamina sounds";

    // Ignoring listeners: nothing follows.
    own->IgnoreListeners();
    zero->BarState.Current = ZRFloat(90);
    Deliver<Events::StaminaChanged>(zero, ZRFloat(50));
    // 90 of 100 would move the target to 0.9 if the presenter still listened.
    EXPECT_FLOAT_EQ(own->bar.Get()->Target(), 0.5f);
}

TEST_F(StaminaBars, ComparisonSizesTheHoldersByTheMaximums) {
    Stamina(0, 100, 100, false);
    Stamina(1, 50, 50, false);
    auto* window = GameObject::Create("SetBreak");
    auto* backdrop = window->AddComponent<Platform::RectTransform>();
    backdrop->sizeDelta = {300, 40};
    auto* first = Make(0, window);
    auto* second = Make(1, window);
    auto* comparison = window->AddComponent<StaminaBarsComparison>();
    comparison->staminaPresenter1 = Platform::Handle<StaminaPresenter>(first);
    comparison->staminaPresenter2 = Platform::Handle<StaminaPresenter>(second);
    comparison->staminaBackdropRectTransform = Platform::Handle<Platform::RectTransform>(backdrop);
    Frames(1);
    EXPECT_TRUE(first->IsInitialized());
    // The maximums 100 and 50 give holders in the ratio 2 to 1: 400 and 200 wide. Together they
    // make 600, twice the backdrop's width of 300.
    EXPECT_NEAR(first->holderBarTransform.Get()->sizeDelta.x, 400, 0.05);
    EXPECT_NEAR(second->holderBarTransform.Get()->sizeDelta.x, 200, 0.05);
}

TEST_F(StaminaBars, DrinkMovesOnlyItsPlayersBarAndOrdinaryEventsNoLonger) {
    auto zero = Stamina(0, 100, 40, false);
    auto* presenter = Make(0);
    // Adding this component before the first frame turns the presenter into a set-break bar: it
    // keeps the 40 it started with until its own player's drink event arrives.
    auto* drink = presenter->GetGameObject()->AddComponent<SetBreakDrinkAnimation>();
    drink->staminaPresenter = Platform::Handle<StaminaPresenter>(presenter);
    Frames(1);
    zero->BarState.Current = ZRFloat(60);
    Deliver<Events::StaminaChanged>(zero, ZRFloat(40));
    EXPECT_NEAR(presenter->bar.Get()->Target(), 0.4f, 1e-3) << "the set-break bar ignores ordinary events";
    Deliver<Events::ConsumableDrinkUsed>(1, 1, "drink", "common", 20, Stamina(1, 100, 90, false));
    EXPECT_NEAR(presenter->bar.Get()->Target(), 0.4f, 1e-3) << "the other player's drink";
    // The second argument is the player. The stamina had already risen from 40 to 60 above, but
    // only this event carries it to the bar: 60 of 100 makes the target 0.6.
    Deliver<Events::ConsumableDrinkUsed>(1, 0, "drink", "common", 20, zero);
    EXPECT_NEAR(presenter->bar.Get()->Target(), 0.6f, 1e-3);
    EXPECT_EQ(StateOf(presenter->animator.Get()), StaminaPresenter::PlusState);
}

}  // namespace
