/*
 * Buffers touches on shot buttons and turns them into one stamped key per fixed step. A touch sets
 * the button's frame window and queues the button; the step event then lets at most one queued
 * button mark the pending key, prunes the queue and sends a copy of the key on. Left and Right are
 * written straight to the pending key and bypass the queue.
 */
#include "match/driver/PlayerInputController.h"

#include <algorithm>
#include <memory>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/driver/MatchManager.h"
#include "platform/util/SpareBlockAllocator.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/PlayerState.h"

namespace Corvalis::Match {

namespace {
using Orvex::Tornel::Physics::ZRFloat;
}

void AActionButton::Awake() {
    BindActionToButton::Awake();
    inputController = Platform::Handle<PlayerInputController>(PlayerInputController::Instance());
}

PlayerInputController* AActionButton::Controller() const {
    // The handle yields null when no controller existed at Awake or when it has since been
    // destroyed; both cases fall back to the current instance.
    if (PlayerInputController* captured = inputController.Get()) return captured;
    return PlayerInputController::Instance();
}

void AActionButton::Touch(std::int32_t lastKeyFrame) {
    // A touch at frame 100 with the default 10 gives [100, 110]. A button still queued gets a new
    // window and keeps its place in the queue.
    bufferWindow = Utility::ZRFloatRange(ZRFloat(lastKeyFrame), ZRFloat(lastKeyFrame + BufferFrames()));
    if (PlayerInputController* controller = Controller()) controller->BufferInput(*this);
}

void AActionButton::OnEnter() {
    const Simulation::IMatchDriver* driver = Simulation::IMatchDriver::Current();
    Touch(driver != nullptr ? driver->LastKeyFrame() : -1);
}

bool AActionButton::HasPressCondition(const GameState& gameState) const {
    return !gameState.PlayerOne.IsActionInputLocked;
}

void PlayerInputController::BufferInput(AActionButton& button) {
    const bool present =
        std::any_of(inputBuffer.begin(), inputBuffer.end(),
                    [&](const Platform::Handle<AActionButton>& held) { return held.Get() == &button; });
    if (!present) inputBuffer.emplace_back(&button);
}

void PlayerInputController::OnFixedUpdateStarting(const GameState& gameState, std::int32_t keyFrame) {
    const ZRFloat frame(keyFrame);
    for (const Platform::Handle<AActionButton>& held : inputBuffer) {
        AActionButton* button = held.Get();
        if (button == nullptr || !button->BufferWindow().Contains(frame)) continue;
        // A button refused here stays queued for later steps until its window ends, so a slightly
        // early touch still counts.
        if (!button->HasPressCondition(gameState)) continue;
        button->Press(*this);
        button->ClearBufferWindow();
        // Two buttons touched at frame 100 thus press at 101 and 102 when both conditions hold.
        break;
    }
    std::erase_if(inputBuffer, [&](const Platform::Handle<AActionButton>& held) {
        const AActionButton* button = held.Get();
        // Clearing set the pressed button's End to 0, so from frame 1 on it leaves the queue in
        // the step it pressed.
        return button == nullptr || button->BufferWindow().End < frame;
    });
    inputKey.keyFrame = keyFrame;
    // A key every step, held by the history until it is older than the
    // history: the memory of the key the history lets go of serves the next.
    const auto stamped = [this] {
        return std::allocate_shared<InputKey>(Platform::SpareBlockAllocator<InputKey>(), inputKey);
    };
    // A set sink takes the key instead of the driver; with neither, no copy is made and the step's
    // input is dropped.
    if (KeySink) {
        KeySink(stamped());
    } else if (MatchManager* driver = MatchManager::Instance();
               driver != nullptr && driver->StateManager() != nullptr) {
        driver->AddInput(stamped());
    }
    // Starting from a fresh key keeps a shot from repeating in the next step.
    InputKey next;
    next.Left = inputKey.Left;
    next.Right = inputKey.Right;
    inputKey = next;
}

void PlayerInputController::OnEnable() {
    fixedUpdateSubscription =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Match::FixedUpdateStarting>(
            [this](const Orvex::Corvalis::Events::Match::FixedUpdateStarting& event) {
                OnFixedUpdateStarting(*event.GameState, event.KeyFrame);
            });
}

void PlayerInputController::OnDisable() { fixedUpdateSubscription = Platform::Subscription(); }

}  // namespace Corvalis::Match
