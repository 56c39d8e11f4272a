/*
 * Turns a stat and its maximum into a rounded number and an eased bar fill. SetValue and
 * UpdateValue both pass through BeginValue, which checks the node, initialises on demand and
 * compares the fill with the stored one; they differ only in whether the bar then jumps or lerps.
 * The stored fill is the plain fraction, and easing is applied last, on the way to the bar.
 */
#include "windows/profile/BaseStatsBar.h"

#include <string>

#include "match/hud/ProgressBar.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "windows/profile/StatsDisplay.h"

namespace Corvalis::UI {

void BaseStatsBar::Start() {
    if (!initialized) Initialize();
}

void BaseStatsBar::Initialize() {
    if (Match::ProgressBar* bar = baseBar.Get()) bar->SetInstant(0);
    lastBaseValue = 0;
    initialized = true;
}

bool BaseStatsBar::BeginValue(float baseValue, float maxValue, float& fill, bool& changed) {
    if (!GetGameObject()->ActiveInHierarchy()) return false;
    if (!initialized) {
        // Virtual, so a derived bar also resets its own parts here. It has to come before the
        // comparison below, because it sets the stored fill to 0.
        Initialize();
        if (Match::ProgressBar* bar = baseBar.Get()) bar->TextMultiplier = maxValue;
    }
    // Written even when the fill stays the same: 50 of 100 and then 100 of 200 both fill half, but
    // the number must change. Halves go to the even neighbour, so 2.5 shows 2 and 3.5 shows 4.
    if (Platform::TextComponentBase* text = totalValue.Get())
        text->SetText(std::to_string(static_cast<long long>(RoundHalfToEven(baseValue))));
    fill = FractionOf(baseValue, maxValue);
    changed = !Approximately(fill, lastBaseValue);
    if (changed) lastBaseValue = fill;
    return true;
}

void BaseStatsBar::SetValue(float baseValue, float maxValue) {
    float fill = 0;
    bool changed = false;
    if (BeginValue(baseValue, maxValue, fill, changed) && changed) SetBarFill(baseBar.Get(), fill);
}

void BaseStatsBar::UpdateValue(float baseValue, float maxValue, float modifier) {
    (void)modifier;
    float fill = 0;
    bool changed = false;
    if (BeginValue(baseValue, maxValue, fill, changed) && changed) UpdateBarFill(baseBar.Get(), fill);
}

void BaseStatsBar::SetBarFill(Match::ProgressBar* bar, float fill) {
    if (bar != nullptr) bar->SetInstant(GetDisplayValue(fill));
}

void BaseStatsBar::UpdateBarFill(Match::ProgressBar* bar, float fill) {
    if (bar != nullptr) bar->UpdateBar(GetDisplayValue(fill));
}

float BaseStatsBar::GetDisplayValue(float fill) const noexcept {
    // With OutQuad a fill of 0.5 is drawn at 0.75, so a bar's progress must not be compared with a
    // plain fraction.
    return Platform::Evaluate(DisplayEase, fill);
}

}  // namespace Corvalis::UI
