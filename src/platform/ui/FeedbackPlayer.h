#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Platform {

// The floating-text effect of a feedback player: a text that rises over the
// node it follows. Headless: it keeps the node it follows (held weakly, null
// once destroyed) and the texts it was asked to show.
struct FloatingTextFeedback {
    Handle<GameObject> TargetTransform;
    std::string LastText;
    int PlayCount = 0;
};

// A player of effects and feedbacks set up in the scene; here only its
// floating text, whose followed node code can change. Main thread only.
class FeedbackPlayer : public Component {
public:
    FloatingTextFeedback FloatingText;

    void SetFollowTarget(GameObject* target) { FloatingText.TargetTransform = Handle<GameObject>(target); }
    [[nodiscard]] GameObject* FollowTarget() const noexcept { return FloatingText.TargetTransform.Get(); }
    // Shows `text` over the followed node.
    void PlayFloatingText(std::string text) {
        FloatingText.LastText = std::move(text);
        ++FloatingText.PlayCount;
    }
};

}  // namespace Platform
