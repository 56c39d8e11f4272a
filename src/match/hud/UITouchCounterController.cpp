/*
 * Shows a row of touch markers and makes them blink. The row component creates and destroys the
 * marker instances, while each marker runs its own colour tween. Start builds the row from the
 * touch limit, and SetCurrentCounterAndBlink then blinks one marker or all of them, or resets the
 * row.
 */
#include "match/hud/UITouchCounterController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Image.h"
#include "simulation/state/GameSettings.h"

namespace Corvalis::Match {

// ---- marker ---------------------------------------------------------------------

void UITouchCounterColorChanger::ResetColor() {
    if (auto* tween = tweener.Get()) tween->Kill(false);
    tweener = {};
    if (auto* picture = image.Get()) picture->SetColor(activeColor);
}

void UITouchCounterColorChanger::Blink() {
    // TweenTo starts from the colour the picture has at that moment, so without this reset a blink
    // begun halfway through another would swing from a half-changed colour.
    ResetColor();
    TweenTo(LoopCount, true);
}

void UITouchCounterColorChanger::TweenTo(std::int32_t loops, bool thenHold) {
    Platform::Image* picture = image.Get();
    if (picture == nullptr) return;
    Platform::Handle<Platform::Image> target(picture);
    Platform::Tween* tween = Platform::Tween::To(*GetGameObject(), picture->GetColor(), criticalColor,
                                                 duration, [target](Platform::Graphics::Color color) {
                                                     if (auto* i = target.Get()) i->SetColor(color);
                                                 });
    tween->SetEase(Ease).SetLoops(loops, LoopType);
    // With Yoyo an even loop count ends back at the starting colour: two loops go to critical and
    // back, and this extra tween then brings the marker to critical. After an odd count it is
    // already there.
    if (thenHold) {
        Platform::Handle<UITouchCounterColorChanger> self(this);
        tween->OnComplete([self] {
            if (UITouchCounterColorChanger* marker = self.Get()) marker->TweenTo(1, false);
        });
    }
    tweener = Platform::Handle<Platform::Tween>(tween);
}

bool UITouchCounterColorChanger::IsBlinking() const {
    const Platform::Tween* tween = tweener.Get();
    return tween != nullptr && tween->IsPlaying();
}

// ---- row ------------------------------------------------------------------------

void UITouchCounterController::Start() { SetCountersNumber(Simulation::GameSettings::MaxTouchesAllowed); }

void UITouchCounterController::SetCountersNumber(std::int32_t maxTouches) {
    // The comparison is with the markers that exist, not with currentCounter, which keeps its
    // value on this return.
    if (maxTouches == static_cast<std::int32_t>(counters.size())) return;
    currentCounter = maxTouches;
    for (const auto& counter : counters) {
        if (auto* marker = counter.Get()) Platform::Object::Destroy(marker->GetGameObject());
    }
    counters.clear();
    CreateNewTouchCounters(maxTouches);
    ResetColors();
}

void UITouchCounterController::CreateNewTouchCounters(std::int32_t maxTouches) {
    const Platform::GameObject* markerTemplate = touchCounterTemplate.Get();
    Platform::GameObject* parent = container.Get();
    if (markerTemplate == nullptr || parent == nullptr) return;
    for (std::int32_t i = 0; i < maxTouches; ++i) {
        Platform::GameObject* node = Platform::Prefab::Instantiate(markerTemplate, parent);
        // Positions follow the index: marker 0 sits at x 0 and marker 2 at 100.
        node->SetLocalPosition({static_cast<float>(i) * CounterBoardSpace, 0, 0});
        counters.emplace_back(node->GetComponent<UITouchCounterColorChanger>());
    }
}

void UITouchCounterController::SetCurrentCounterAndBlink(std::int32_t counter) {
    currentCounter = counter;
    // The cast keeps the comparison signed; against the unsigned size, -1 would become a huge
    // number and reset the row instead of blinking it.
    if (counter >= static_cast<std::int32_t>(counters.size())) {
        ResetColors();
    } else if (counter == -1) {
        for (const auto& handle : counters) {
            if (auto* marker = handle.Get()) marker->Blink();
        }
    } else if (counter >= 0) {
        // The other markers are left as they are, so one that has already turned critical stays so
        // until a reset.
        if (auto* marker = counters[static_cast<std::size_t>(counter)].Get()) marker->Blink();
    }
}

void UITouchCounterController::ResetColors() {
    for (const auto& handle : counters) {
        if (auto* marker = handle.Get()) marker->ResetColor();
    }
}

}  // namespace Corvalis::Match
