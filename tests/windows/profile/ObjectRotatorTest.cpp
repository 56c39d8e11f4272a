/*
 * Checks the small view components of the profile windows on nodes built by hand: a rotator that
 * turns a model by itself or by dragging, a sprite chosen from a flag, an animator fired by an
 * upgrade event, and a tab's selected look. Components do their work as frames run or when a
 * handler is called directly, so most steps are followed by a few frames. Where a component must
 * see its settings at start, its node stays inactive until they are set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/graphics/Renderer.h"
#include "platform/input/Pointer.h"
#include "support/CoreFixture.h"
#include "windows/profile/CharactersWindowTabButton.h"
#include "windows/profile/IdleOrActionSpriteSolver.h"
#include "windows/profile/ObjectRotator.h"
#include "windows/profile/UpgradeCharacterInCard.h"

namespace {

using Platform::GameObject;
using Platform::Prefab;

class ViewWidgets : public CorvaTest::CoreTest {};

// An endless automatic turn about y after a delay of 0.1 s.
struct Turntable {
    // Member initialisers run in the order of declaration, so view has to stay above model, which
    // is created as its child.
    GameObject* view = GameObject::Create("View");
    GameObject* model = Prefab::CreateChild(*view, "Model");
    Corvalis::UI::ObjectRotator* rotator = nullptr;

    explicit Turntable(bool autoRotate) {
        view->SetActive(false);  // set up before the rotator starts
        rotator = view->AddComponent<Corvalis::UI::ObjectRotator>();
        rotator->autoRotate = autoRotate;
        rotator->delayBetweenDragAndAutoRotate = 0.1f;
        rotator->speedPerSecond = 2;
        rotator->rotationSpeed = 50;
        rotator->objectToRotate = model;
        // Activating the node starts the rotator with the values above, among them the delay that
        // comes before the first turn.
        view->SetActive(true);
    }
    [[nodiscard]] float Yaw() const { return model->LocalEulerAngles().y; }
};

TEST_F(ViewWidgets, ADragStopsTheAutomaticRotationAtOnce) {
    for (bool autoRotate : {false, true}) {
        SCOPED_TRACE(autoRotate);
        Turntable table(autoRotate);
        // At 0.02 s a frame this is 0.06 s, short of the 0.1 s delay. The 20 frames after it bring
        // the total to 0.46 s, well into the turn.
        Frames(3);
        EXPECT_FLOAT_EQ(table.Yaw(), 0) << "still in the delay";
        Frames(20);
        const float turning = table.Yaw();
        EXPECT_NE(turning, 0) << "the rotation starts whatever autoRotate says";

        // The begin and end handlers get an empty event, as just the drag itself needs a movement.
        table.rotator->OnBeginDrag({});
        EXPECT_FALSE(table.rotator->IsAutoRotating());
        Frames(10);
        EXPECT_FLOAT_EQ(table.Yaw(), turning);
        Platform::PointerEventData drag;
        drag.delta = {-10, 0};
        table.rotator->OnDrag(drag);  // −(50 × −10 × 0.02) = +10 degrees
        // Angles wrap at 360, so the difference is shifted before the remainder is taken: from 355
        // to 5 gives 5 - 355 + 360 = 10 and not -350.
        EXPECT_NEAR(std::fmod(table.Yaw() - turning + 360, 360), 10, 1e-3);
        table.rotator->OnEndDrag({});
        const float dropped = table.Yaw();
        // These 0.6 s outlast the delay after a drag. This is where autoRotate counts: the turn
        // resumes if it is set, and otherwise the model stays where it was dropped.
        Frames(30);
        EXPECT_EQ(table.rotator->IsAutoRotating(), autoRotate);
        EXPECT_EQ(table.Yaw() != dropped, autoRotate);
        // The frame after Destroy lets the removal finish before the next case builds its own
        // view.
        Platform::Object::Destroy(table.view);
        Frames(1);
    }
}

TEST_F(ViewWidgets, TheFixedRotationEndsAtItsStopAngles) {
    Turntable table(true);
    table.rotator->stopAtFixedRotation = true;
    table.rotator->stopRotation = {0, 90, 0};
    table.rotator->speedPerSecond = 180;
    // The rotator was already started by the constructor, before the stop settings existed. A drag
    // that begins and ends without a move stops that turn and starts one that uses them.
    table.rotator->OnBeginDrag({});
    table.rotator->OnEndDrag({});
    // One second in all, including the 0.1 s delay; by then the model must be at its stop angle
    // and not turning on past it.
    Frames(50);
    EXPECT_NEAR(table.Yaw(), 90, 1e-3);
}

TEST_F(ViewWidgets, TheSpriteFollowsTheActionFlagAfterTheUpdates) {
    GameObject* node = GameObject::Create("Icon");
    auto* renderer = node->AddComponent<Platform::Graphics::SpriteRenderer>();
    auto* solver = node->AddComponent<Corvalis::UI::IdleOrActionSpriteSolver>();
    solver->SetSprites("idle", "swing");
    // The sprite is set as a frame runs, not by SetSprites or SetIsInAction, so each change needs
    // a frame before it shows.
    Frames(1);
    EXPECT_EQ(renderer->sprite, "idle");
    solver->SetIsInAction(true);
    Frames(1);
    EXPECT_EQ(renderer->sprite, "swing");
}

TEST_F(ViewWidgets, ASuccessfulUpgradeTriggersTheCardsModelAnimator) {
    GameObject* card = GameObject::Create("Card");
    auto* animator = card->AddComponent<Platform::Animator>();
    // The hook sits two levels below the animator, so the component has to find it among its
    // ancestors and not on its own node or its direct parent.
    GameObject* hook = Prefab::CreateChild(*Prefab::CreateChild(*card, "Frame"), "Hook");
    hook->AddComponent<Corvalis::UI::UpgradeCharacterInCard>();
    // Gives the hook a frame to start and listen before the event is published.
    Frames(1);
    const int trigger = Platform::Animator::StringToHash("Upgrade");
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Upgrade::SuccessfulUpgrade{});
    EXPECT_TRUE(animator->IsTriggerSet(trigger));
    // The trigger stays set until it is used or reset. Left set, it would make the last check fail
    // whether or not the destroyed hook had listened.
    animator->ResetTrigger(trigger);
    Platform::Object::Destroy(hook);
    Frames(1);
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Upgrade::SuccessfulUpgrade{});
    EXPECT_FALSE(animator->IsTriggerSet(trigger)) << "a destroyed hook listens no more";
}

TEST_F(ViewWidgets, ATabShowsItsSelectedLookOnlyWhileSelected) {
    GameObject* tab = GameObject::Create("Tab");
    auto* button = tab->AddComponent<Corvalis::UI::CharactersWindowTabButton>();
    button->selectedButton = Prefab::CreateChild(*tab, "Selected");
    // The look is switched within the call, with no frame needed, and both directions are tried on
    // the same tab.
    button->UpdateTabButton(true);
    EXPECT_TRUE(button->selectedButton.Get()->ActiveSelf());
    button->UpdateTabButton(false);
    EXPECT_FALSE(button->selectedButton.Get()->ActiveSelf());
}

}  // namespace
