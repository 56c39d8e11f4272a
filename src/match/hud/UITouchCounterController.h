#pragma once

#include <cstdint>
#include <vector>

#include "platform/animation/Tween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Color.h"

namespace Platform {
class Image;
}

namespace Corvalis::Match {

// One marker of the touch counters: its picture in the active colour, or
// blinking to the critical colour and staying there. The picture is the
// scene's, held weakly; the colour tween is hosted on the marker's node and
// goes with it. Main thread.
class UITouchCounterColorChanger final : public Platform::Component {
public:
    Platform::Handle<Platform::Image> image;
    Platform::Graphics::Color activeColor{1, 1, 1, 1};
    Platform::Graphics::Color criticalColor{1, 0, 0, 1};
    float duration = 0.2f;
    std::int32_t LoopCount = 3;
    Platform::Ease Ease = Platform::Ease::Linear;
    Platform::LoopType LoopType = Platform::LoopType::Yoyo;

    // Stops the running tween; the picture shows the active colour.
    void ResetColor();
    // ResetColor, then LoopCount loops to the critical colour, then one more
    // tween to it, so the marker ends critical.
    void Blink();

    [[nodiscard]] bool IsBlinking() const;

private:
    void TweenTo(std::int32_t loops, bool thenHold);

    Platform::Handle<Platform::Tween> tweener;
};

// A row of touch markers, CounterBoardSpace apart along x under the
// container. The template and the container are the scene's, held weakly;
// the markers are children of the container. Main thread.
class UITouchCounterController final : public Platform::Component {
public:
    static constexpr float CounterBoardSpace = 50;

    // The object template of one marker (its root carries a UITouchCounterColorChanger).
    Platform::Handle<Platform::GameObject> touchCounterTemplate;
    Platform::Handle<Platform::GameObject> container;

    // Nothing when maxTouches is the current number of markers; otherwise the
    // row is rebuilt with maxTouches markers in the active colour.
    void SetCountersNumber(std::int32_t maxTouches);
    // Appends maxTouches markers (placed from index 0 again).
    void CreateNewTouchCounters(std::int32_t maxTouches);
    // counter ≥ markers: all reset; counter < −1: nothing; −1: every marker
    // blinks; otherwise marker `counter` blinks.
    void SetCurrentCounterAndBlink(std::int32_t counter);
    void ResetColors();

    [[nodiscard]] const std::vector<Platform::Handle<UITouchCounterColorChanger>>& Counters() const noexcept {
        return counters;
    }
    [[nodiscard]] std::int32_t CurrentCounter() const noexcept { return currentCounter; }

protected:
    void Start() override;

private:
    std::vector<Platform::Handle<UITouchCounterColorChanger>> counters;
    std::int32_t currentCounter = 0;
};

}  // namespace Corvalis::Match
