#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Animator;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::Match {

class InGameMessage;

// One banner of the HUD: shows one message at a time on unscaled time (real
// seconds, not slowed by the time scale); a catalogue message replaces the
// one on screen only with a strictly higher priority, and any priority once
// the shown one has expired. Each frame an expired message is hidden. The
// header text and the banner node are the scene's, held weakly; the animator
// is found among the component's nodes when it starts. Main thread.
class GameplayMessageHandler : public Platform::Component {
public:
    Platform::Handle<Platform::TextComponentBase> header;
    Platform::Handle<Platform::GameObject> floatingText;

    // The message's localized text, formatted with the argument as {0} when
    // the argument's text is not empty (a text that does not format is shown
    // as it is); nothing when a message of at least this priority is on
    // screen, or for a null message.
    virtual void ShowInGameMessage(const InGameMessage* message, std::int32_t priority,
                                   const std::optional<std::string>& argument = std::nullopt);
    // Restarts the animation and shows the text for `seconds`, with no priority test.
    void ShowTextBanner(const std::string& text, float seconds, std::int32_t priority);
    [[nodiscard]] bool CanDisplayNewMessage(std::int32_t priority) const;
    [[nodiscard]] bool HasOngoingDisplay() const;
    virtual void HideText();
    void ResetAnimation();
    void SetFloatingText(const std::string& text, std::int32_t priority, float duration);

    [[nodiscard]] std::int32_t LastPriority() const noexcept { return lastPriority; }
    [[nodiscard]] const std::string& HeaderText() const;

protected:
    GameplayMessageHandler() = default;

    void Start() override;
    void Update() override;
    [[nodiscard]] Platform::Animator* BannerAnimator() const { return animator.Get(); }

private:
    float stopShowingTime = 0;
    std::int32_t lastPriority = 0;
    Platform::Handle<Platform::Animator> animator;
};

}  // namespace Corvalis::Match
