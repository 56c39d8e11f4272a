#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "services/SceneBoundSingletonBehaviour.h"
#include "simulation/math/ZRFloatRange.h"
#include "simulation/state/InputKey.h"
#include "ui/widgets/BindActionToButton.h"

class GameState;

namespace Corvalis::Match {

class PlayerInputController;

// The base of an on-screen shot button: a touch (pointer down) opens the
// button's buffer window over the coming key frames and buffers it; the
// controller presses it at the first step inside the window where
// HasPressCondition holds. The window is a pair of key frames, both ends
// included; a cleared window is [0, 0]. Not continuous; pointer up only
// restores the normal look. The input controller is the scene's, taken when
// the button is created (looked up at the touch when there was none then).
// Main thread.
class AActionButton : public Orvex::UI::BindActionToButton {
public:
    static constexpr std::int32_t DefaultBufferFrames = 10;

    // The window, [lastKeyFrame, lastKeyFrame + BufferFrames()].
    [[nodiscard]] const Utility::ZRFloatRange& BufferWindow() const noexcept { return bufferWindow; }
    void ClearBufferWindow() noexcept { bufferWindow.Clear(); }

    // A touch-down at the driver's last key frame: opens the window and hands
    // the button to the controller's buffer (nothing without a controller).
    void Touch(std::int32_t lastKeyFrame);

    // Whether the button may press in this state: player one's action input
    // is not locked.
    [[nodiscard]] virtual bool HasPressCondition(const GameState& gameState) const;
    // Sets the button's flag on the controller's key.
    virtual void Press(PlayerInputController& controller) = 0;
    [[nodiscard]] virtual std::int32_t BufferFrames() const { return DefaultBufferFrames; }

    [[nodiscard]] bool Continuous() const override { return false; }
    // Touch at the newest simulated frame (-1 before the match has a history).
    void OnEnter() override;
    void OnExit() override {}

protected:
    void Awake() override;
    // The captured controller, else the scene's current one; may be null.
    [[nodiscard]] PlayerInputController* Controller() const;

private:
    Utility::ZRFloatRange bufferWindow{Utility::ZRFloatRange::ZRFloat::Zero,
                                       Utility::ZRFloatRange::ZRFloat::Zero};
    Platform::Handle<PlayerInputController> inputController;
};

// Turns the local player's touches into one frame-stamped InputKey per
// simulation step, handed to the match driver (MatchManager::AddInput).
//
// While enabled it is subscribed to Match.FixedUpdateStarting on the global
// event bus; at each such event (published by the driver before it steps):
//  1. the buffered buttons are tried in buffering order; those whose window
//     does not hold the event's key frame are skipped; the first one whose
//     window holds it and whose HasPressCondition(event state) holds presses, its
//     window is cleared, and no other button is tried in this step;
//  2. every buffered button whose window ended before the key frame goes;
//  3. the key is stamped with the key frame and handed to the driver (when
//     there is one);
//  4. a new key starts that carries only the held Left and Right.
// The local controls always drive player 0. Buttons are held weakly: one
// destroyed while buffered is dropped. Main thread.
class PlayerInputController final : public Services::SceneBoundSingletonBehaviour<PlayerInputController> {
public:
    void BufferInput(AActionButton& button);
    void PressClear() noexcept { inputKey.ClearShot = true; }
    void PressDrop() noexcept { inputKey.DropShot = true; }
    void PressJump() noexcept { inputKey.JumpShot = true; }
    void PressAbility() noexcept { inputKey.Ability = true; }
    void PressLeft() noexcept {
        inputKey.Left = true;
        inputKey.Right = false;
    }
    void PressRight() noexcept {
        inputKey.Right = true;
        inputKey.Left = false;
    }
    void ReleaseLeft() noexcept { inputKey.Left = false; }
    void ReleaseRight() noexcept { inputKey.Right = false; }
    void ClearInputBuffer() noexcept { inputBuffer.clear(); }

    [[nodiscard]] std::size_t BufferedCount() const noexcept { return inputBuffer.size(); }
    // The key being built for the next step.
    [[nodiscard]] const InputKey& PendingKey() const noexcept { return inputKey; }

    // Where the stamped keys go; empty: the match driver in use.
    std::function<void(const std::shared_ptr<InputKey>&)> KeySink;

    // The fixed-step work, also called directly by the event handler.
    void OnFixedUpdateStarting(const GameState& gameState, std::int32_t keyFrame);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    InputKey inputKey;
    std::vector<Platform::Handle<AActionButton>> inputBuffer;
    Platform::Subscription fixedUpdateSubscription;
};

}  // namespace Corvalis::Match
