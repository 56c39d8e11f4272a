#pragma once

#include <cstdint>

#include "match/driver/PlayerInputController.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "ui/widgets/BindActionToButton.h"

namespace Platform {
class TextComponentBase;
}
namespace Platform::Graphics {
class EffectsPlayer;
}
namespace AbilitySystem {
class AbilityState;
}

namespace Corvalis::Match {

// The clear-shot button: its press sets ClearShot on the step's key.
class ClearShotActionButton final : public AActionButton {
public:
    void Press(PlayerInputController& controller) override { controller.PressClear(); }
};

// The drop-shot button: its press sets DropShot.
class DropShotActionButton final : public AActionButton {
public:
    void Press(PlayerInputController& controller) override { controller.PressDrop(); }
};

// The jump button: its press sets JumpShot. It lights up (smashAbilityFeedback,
// may be empty) while playerId's smash ability is on. Subscriptions live from
// Start to destruction. Main thread.
class JumpActionButton final : public AActionButton {
public:
    std::int32_t playerId = 0;
    Platform::Handle<Platform::Graphics::EffectsPlayer> smashAbilityFeedback;

    void Press(PlayerInputController& controller) override { controller.PressJump(); }
    // Player one's ability of the current frame, handled as enabled when it
    // is active and as disabled otherwise.
    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSmashAbility(const AbilitySystem::AbilityState* state, bool enabled);

    bool subscribed = false;
};

// A developer control: shows the debug menu's current option set and, while
// the developer switch UseDebugConfig is on, a click selects the next set
// (1, 2, ..., 8, 1). Its label is the first text among its children, found
// at Start; while enabled it follows the current-slot tuning parameter.
class SlotButton final : public Orvex::UI::OnClickButton {
public:
    void SetCurrentSlot(std::int32_t index);
    void OnClick() override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Handle<Platform::TextComponentBase> text;
    Platform::Subscription slotChanged;
};

}  // namespace Corvalis::Match
