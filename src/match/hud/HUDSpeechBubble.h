#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"
#include "platform/util/EventSource.h"

namespace Platform {
class Animator;
class TextComponentBase;
}  // namespace Platform
namespace Orvex::Framework::Routines {
class Routine;
}

namespace Corvalis::Match {

// The options of one showing of the info bubble.
struct HUDSpeechBubbleInfo {
    std::string BodyText;
    std::string CloseText;
    bool IsInteractable = true;
    // Seconds of real time on screen; 0 or less: no automatic close.
    float OnScreenDuration = -1;
    // Where the bubble goes (world position); none: where it is.
    std::optional<Platform::Vector3> Position;
    // Runs once at the end of the outro animation.
    std::function<void()> OutroCallback;
};

// The match screen's info bubble: hidden → shown (intro) → closing (outro,
// 1 s) → hidden. A timed showing closes by itself after its seconds of real
// time (the time scale does not slow it); a tap on the bubble (a Button on
// its node, or OnPointerClick) closes it while it is interactable. The close
// routine runs on the shared routine runner, holds the bubble weakly and is
// stopped when the bubble is shown again or destroyed. The animator, texts
// and container are the scene's, held weakly. Main thread.
class HUDSpeechBubble final : public Platform::Component {
public:
    static constexpr float outroAnimLength = 1.0f;
    static constexpr int MatchGoalBubbleScreenDuration = 5;
    static constexpr float NextPointWinsSeconds = 3.0f;
    static constexpr const char* TriggerIntro = "triggerIntro";
    static constexpr const char* TriggerOutro = "triggerOutro";
    static constexpr const char* TieBreakInfoKey = "tie_break_info";

    Platform::Handle<Platform::Animator> bubbleAnimator;
    Platform::Handle<Platform::TextComponentBase> bodyText;
    Platform::Handle<Platform::TextComponentBase> closeText;
    Platform::Handle<Platform::GameObject> container;

    void Activate(HUDSpeechBubbleInfo info);
    // Closes at once (the outro) while shown.
    void Deactivate();
    void ToggleInteraction(bool interactable) noexcept { canInteract = interactable; }
    // The tie-break bubble: "tie_break_info", not interactable, 3 s.
    void ActivateSpeechBubbleWithNextPointWins();
    // The animation event at the end of the outro: the outro callback runs once.
    void OnOutroAnimationCompleted();
    // A tap on the bubble.
    void OnPointerClick();

    [[nodiscard]] bool IsActive() const noexcept { return isActive; }
    [[nodiscard]] bool CanInteract() const noexcept { return canInteract; }
    [[nodiscard]] bool IsInNextPointWins() const noexcept { return isInNextPointWins; }
    // A close routine is running (waiting to close or in the outro).
    [[nodiscard]] bool IsClosing() const;

protected:
    void Start() override;
    void OnDestroy() override;
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override;

private:
    void StartClosing(float delay);
    void StopClosing();
    void SetTrigger(const char* trigger);
    [[nodiscard]] static Platform::Enumerator CloseRoutine(Platform::Handle<HUDSpeechBubble> self,
                                                           float delay);

    bool isActive = false;
    bool canInteract = false;
    bool isInNextPointWins = false;
    std::shared_ptr<Orvex::Framework::Routines::Routine> closingRoutine;
    std::function<void()> outroCallback;
    Platform::Subscription clickSubscription;
};

}  // namespace Corvalis::Match
