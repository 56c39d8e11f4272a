/*
 * Counts a signed difference towards a target and redraws the arrows and number at every step.
 * Both the tween and the immediate path write statusCurrentValue and then call
 * UpdateIncrementArrows, which reads only that field.
 */
#include "windows/profile/StatsIncrementController.h"

#include <cmath>
#include <string>

#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "windows/profile/StatsDisplay.h"

namespace Corvalis::UI {

void StatsIncrementController::UpdateToValue(float value, float seconds) {
    // Ended without completing, so statusCurrentValue keeps its in-between value and the new count
    // starts there.
    if (Platform::Tween* running = tweenSequence.Get()) running->Kill(false);
    tweenSequence = {};
    // The tween would run on this node, so an inactive one takes the value at once.
    if (seconds <= 0 || !GetGameObject()->ActiveInHierarchy()) {
        statusCurrentValue = value;
        UpdateIncrementArrows();
        return;
    }
    const float from = statusCurrentValue;
    Platform::Handle<StatsIncrementController> self(this);
    Platform::Tween* tween =
        Platform::Tween::To(*GetGameObject(), from, value, seconds, [self](float current) {
            if (StatsIncrementController* controller = self.Get()) {
                controller->statusCurrentValue = current;
                controller->UpdateIncrementArrows();
            }
        });
    tween->SetEase(Platform::DefaultEase).SetTarget(this);
    tweenSequence = Platform::Handle<Platform::Tween>(tween);
}

void StatsIncrementController::UpdateIncrementArrows() {
    // Sign and visibility follow the rounded value: 0.5 becomes 0 and hides everything, while -2.5
    // becomes -2 and shows the down arrow with a red "2".
    const float shown = RoundHalfToEven(statusCurrentValue);
    Platform::GameObject* up = incrementArrow.Get();
    Platform::GameObject* down = decrementArrow.Get();
    Platform::TextComponentBase* text = absoluteValueText.Get();
    if (up != nullptr) up->SetActive(shown > 0);
    if (down != nullptr) down->SetActive(shown < 0);
    if (text == nullptr) return;
    text->GetGameObject()->SetActive(shown != 0);
    if (shown == 0) return;
    text->SetText(std::to_string(static_cast<long long>(std::abs(shown))));
    text->SetColor(shown > 0 ? PositiveColor : NegativeColor);
}

}  // namespace Corvalis::UI
