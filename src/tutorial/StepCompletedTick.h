#pragma once

#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Corvalis::Tutorial {

// The check mark the tutorial match window shows when a gameplay step is
// completed. Show activates its node and plays the spawn state from its
// start; the spawn animation's two events call PlayTickSound (mid-way) and
// OnEnterAnimationEnd (at its end, deactivating the node again), which reach
// it as messages of those names sent to its node. Main thread; the animator
// is held weakly.
class StepCompletedTick final : public Platform::Component {
public:
    static constexpr int SpawnAnimation = Platform::Animator::StringToHash("Tut_Tick_Spawn");

    // Adds the check mark to the tutorial match window's mark node, on the
    // node's own animator (the window template's part).
    static Platform::Component* AddTo(Platform::GameObject& tickNode);

    // Set in the template; this node's own animator when not set.
    Platform::Handle<Platform::Animator> animator;

    void Show();
    // The tutorial tick sound, at full volume from its start; nothing when
    // the sound catalogue has no such event.
    void PlayTickSound();
    void OnEnterAnimationEnd();

    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override;

protected:
    void Awake() override;
};

}  // namespace Corvalis::Tutorial
