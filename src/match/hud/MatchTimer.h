#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Color.h"
#include "platform/util/EventSource.h"

namespace Platform {
class Image;
class TextComponentBase;
class Tween;
}  // namespace Platform
namespace Orvex::Tornel::Physics {
struct ZRFloat;
}

namespace Corvalis::Match {

// The clock of a timed match: the whole seconds left, taken up to the next
// whole second and never below 0, shown "05" under a minute and "1:05" from
// a minute on. Once the time left reaches criticalTimeLeft the text and the
// icon flash red (yoyo over 0.35 s) until the clock is destroyed.
//
// It follows Match.OnDurationUpdateEvent on the global bus from Toggle(true)
// until UnregisterFromEvents; the subscription is an owned token, so a clock
// destroyed while subscribed is never called again. The text and icon are
// borrowed from the scene and held weakly. Main thread.
class MatchTimer final : public Platform::Component {
public:
    static constexpr float FlashSeconds = 0.35f;
    static constexpr Platform::Graphics::Color CriticalColor{1, 0, 0, 1};

    std::int32_t criticalTimeLeft = 9;

    // The scene's text and icon; their colours now are the start colours.
    void SetElements(Platform::TextComponentBase* text, Platform::Image* icon);

    // "{0:00}" under a minute, "{0}:{1:00}" from a minute on; negative counts as 0.
    [[nodiscard]] static std::string FormatTime(std::int32_t seconds);
    // The whole seconds left: ceil(matchDuration − elapsed) in fixed point, at least 0.
    [[nodiscard]] static std::int32_t RemainingSeconds(std::int32_t matchDurationSeconds,
                                                       const Orvex::Tornel::Physics::ZRFloat& elapsed);

    // Shows or hides the clock's node; shown, it writes the full match
    // duration and follows the duration event.
    void Toggle(bool isActive);
    void UnregisterFromEvents();

    [[nodiscard]] bool IsFlashing() const;

protected:
    void OnDestroy() override;

private:
    void OnTimeUpdate(const Orvex::Tornel::Physics::ZRFloat& elapsed);
    void StartFlash();
    void KillTweens();

    Platform::Handle<Platform::TextComponentBase> timer;
    Platform::Handle<Platform::Image> timerIcon;
    Platform::Graphics::Color startColor{1, 1, 1, 1};
    Platform::Graphics::Color iconStartColor{1, 1, 1, 1};
    Platform::Subscription durationSubscription;
    Platform::Handle<Platform::Tween> textTween;
    Platform::Handle<Platform::Tween> iconTween;
    // The last remaining time formatted, and its text.
    std::int32_t formattedSeconds = -1;
    std::string formattedTime;
};

}  // namespace Corvalis::Match
