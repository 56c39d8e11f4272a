/*
 * Shows the time left in a match and flashes its text and icon at the critical mark. SetElements
 * comes first, as it supplies the handles and start colours; Toggle(true) then shows the full
 * duration and subscribes to duration events. Each event brings the elapsed time, which
 * OnTimeUpdate turns into whole seconds left and writes to the text. Hiding and unsubscribing are
 * separate calls, and destruction ends both the subscription and the flash.
 */
#include "match/hud/MatchTimer.h"

#include <algorithm>
#include <cstdio>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/state/GameSettings.h"

namespace Corvalis::Match {

using Orvex::Tornel::Physics::ZRFloat;

// Below a minute only two digits are shown, from there on minutes and seconds: 5 gives "05", 60
// gives "1:00", 125 gives "2:05". Negative input counts as zero and gives "00".
std::string MatchTimer::FormatTime(std::int32_t seconds) {
    seconds = std::max(seconds, 0);
    // Ample for the largest input, whose text is 11 characters long.
    char text[24];
    if (seconds < 60) {
        std::snprintf(text, sizeof text, "%02d", static_cast<int>(seconds));
    } else {
        std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 60),
                      static_cast<int>(seconds % 60));
    }
    return text;
}

std::int32_t MatchTimer::RemainingSeconds(std::int32_t matchDurationSeconds, const ZRFloat& elapsed) {
    // Rounds up, so a started second still counts as whole: with a duration of 180 and 0.5
    // elapsed, 179.5 becomes 180. Zero therefore shows only once the full duration has passed, and
    // later times stay at zero.
    return std::max(ZRFloat::Ceil(ZRFloat(matchDurationSeconds) - elapsed), 0);
}

void MatchTimer::SetElements(Platform::TextComponentBase* text, Platform::Image* icon) {
    timer = Platform::Handle<Platform::TextComponentBase>(text);
    timerIcon = Platform::Handle<Platform::Image>(icon);
    // A null element leaves its start colour unchanged, and the rest of the class skips that
    // element.
    if (text != nullptr) startColor = text->GetColor();
    if (icon != nullptr) iconStartColor = icon->GetColor();
}

void MatchTimer::Toggle(bool isActive) {
    GetGameObject()->SetActive(isActive);
    if (!isActive) return;
    // Fills in the full duration at once, so the clock does not show old text until the first
    // event arrives.
    if (auto* text = timer.Get()) text->SetText(FormatTime(Simulation::GameSettings::matchDuration));
    Platform::Handle<MatchTimer> self(this);
    durationSubscription =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Match::OnDurationUpdateEvent>(
            [self](const Orvex::Corvalis::Events::Match::OnDurationUpdateEvent& event) {
                MatchTimer* clock = self.Get();
                // The duration comes as a pointer, and an event without one is ignored.
                if (clock == nullptr || event.MatchDuration == nullptr) return;
                clock->OnTimeUpdate(*event.MatchDuration);
            });
}

void MatchTimer::UnregisterFromEvents() { durationSubscription.Reset(); }

void MatchTimer::OnTimeUpdate(const ZRFloat& elapsed) {
    const std::int32_t remaining = RemainingSeconds(Simulation::GameSettings::matchDuration, elapsed);
    // Written every step, formatted once a second.
    if (remaining != formattedSeconds) {
        formattedTime = FormatTime(remaining);
        formattedSeconds = remaining;
    }
    if (auto* text = timer.Get()) text->SetText(formattedTime);
    if (remaining == criticalTimeLeft) StartFlash();
}

void MatchTimer::StartFlash() {
    // Ends an earlier flash first; otherwise two tweens would write the same colour in turn.
    KillTweens();
    if (auto* text = timer.Get()) {
        Platform::Handle<Platform::TextComponentBase> target(text);
        // Starts from the recorded colour, not the current one, so a restart in mid-flash does not
        // take a half-blended colour as its base.
        Platform::Tween* tween = Platform::Tween::To(*text->GetGameObject(), startColor, CriticalColor,
                                                     FlashSeconds, [target](Platform::Graphics::Color color) {
                                                         if (auto* t = target.Get()) t->SetColor(color);
                                                     });
        // Runs back and forth without an end of its own; it stops when KillTweens ends it.
        tween->SetLoops(-1, Platform::LoopType::Yoyo);
        textTween = Platform::Handle<Platform::Tween>(tween);
    }
    if (auto* icon = timerIcon.Get()) {
        Platform::Handle<Platform::Image> target(icon);
        Platform::Tween* tween = Platform::Tween::To(*icon->GetGameObject(), iconStartColor, CriticalColor,
                                                     FlashSeconds, [target](Platform::Graphics::Color color) {
                                                         if (auto* i = target.Get()) i->SetColor(color);
                                                     });
        tween->SetLoops(-1, Platform::LoopType::Yoyo);
        iconTween = Platform::Handle<Platform::Tween>(tween);
    }
}

bool MatchTimer::IsFlashing() const {
    const Platform::Tween* text = textTween.Get();
    const Platform::Tween* icon = iconTween.Get();
    // One running tween is enough, since either the text or the icon may be absent.
    return (text != nullptr && text->IsPlaying()) || (icon != nullptr && icon->IsPlaying());
}

void MatchTimer::KillTweens() {
    if (auto* tween = textTween.Get()) tween->Kill(false);
    if (auto* tween = iconTween.Get()) tween->Kill(false);
    // Cleared so that IsFlashing is false right after this call.
    textTween = {};
    iconTween = {};
}

void MatchTimer::OnDestroy() {
    // Unsubscribed before the tweens are killed, so no later event can start a new flash.
    durationSubscription.Reset();
    KillTweens();
}

}  // namespace Corvalis::Match
