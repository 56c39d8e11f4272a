#pragma once

#include <cstdint>
#include <map>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "platform/util/EventSource.h"
#include "promo/displays/IPromotionComponentManager.h"

namespace Platform {
class RectTransform;
}

namespace Orvex::PromoSystem {

class CyclicTable;

// The display manager of a cyclic table, on the same node: it places the
// frame, the arrows, the dots panel and the exit button, and slides one
// frame out and the next in.
//
// The first frame goes under displayPlaceholderTransform and slides in from
// the right; later frames go under the manager's own rectangle (contentRoot)
// and slide in from the side of the turn (FromLeft, FromRight) while the old
// frame slides out and is detached. FromTop and FromBottom turn without a
// slide: the new frame shows where it is and the old one stays. A slide
// moves 10 x frame time units per frame (scaled time) along the local x
// axis; a new slide of a frame stops the one it was playing. Each frame
// gets one exit button (at its upper right corner for a centred pivot),
// which it keeps when it is shown again.
//
// The table owns the frames (its layout instances); the manager keeps weak
// handles. Main thread only; the slides are routines of the manager.
class DefaultCyclicTableManager : public Platform::Component, public IPromotionCyclicTableComponentManager {
public:
    // Units per second of a slide.
    static constexpr float SlideSpeed = 10;

    // Set in the screen's layout: the parents of the arrows, the dots panel
    // and the first frame.
    Platform::Handle<Platform::RectTransform> previousOfferArrowTransform;
    Platform::Handle<Platform::RectTransform> nextOfferArrowTransform;
    Platform::Handle<Platform::RectTransform> dotsParentTransform;
    Platform::Handle<Platform::RectTransform> displayPlaceholderTransform;

    // False for a missing holder or when the layout hook does not allow the
    // table; otherwise the holder becomes the frame and true.
    bool SwitchDisplay(Platform::GameObject* displayHolder, DisplayDirection direction) override;
    // With a frame shown: tells the layout hook, detaches the frame, the
    // arrows and the dots panel.
    void RemoveTable() override;
    void OnNextOfferButtonClick() override {}
    void OnPreviousOfferButtonClick() override {}
    // A new exit button from the table's template, bound to OnExitButtonPress;
    // null without a template or when the instance has no button.
    Platform::GameObject* GetExitButton();
    // A close click event, then the table closes.
    void OnExitButtonPress();
    // Slides `object` left (right) until its local x reaches the target's x;
    // then, with `remove`, detaches it, otherwise puts it at the target.
    [[nodiscard]] Platform::Enumerator PlayFromRightAnimation(Platform::GameObject* object,
                                                              Platform::Vector3 targetPosition, bool remove);
    [[nodiscard]] Platform::Enumerator PlayFromLeftAnimation(Platform::GameObject* object,
                                                             Platform::Vector3 targetPosition, bool remove);

    // The frame now shown; null when none.
    [[nodiscard]] Platform::GameObject* DisplayHolder() const noexcept { return displayHolder.Get(); }
    [[nodiscard]] bool IsSliding(const Platform::GameObject* object) const;
    // The table on the same node (looked up on first use).
    [[nodiscard]] CyclicTable* Table() const;

protected:
    void Start() override;

private:
    enum class Side { FromRight, FromLeft };
    static Platform::Enumerator SlideBody(Platform::Handle<Platform::GameObject> object,
                                          Platform::Vector3 target, bool remove, Side side);
    void Slide(Platform::GameObject* object, Platform::Vector3 target, bool remove, Side side);
    void StopSlides();
    void ResetContentRoot();
    // The exit button of `holder`: the one made for it earlier while that
    // one lives (a frame shown again keeps its button), else a new one.
    Platform::GameObject* ExitButtonFor(const Platform::GameObject& holder);
    [[nodiscard]] Platform::GameObject* ContentRootNode() const { return GetGameObject(); }
    [[nodiscard]] float ParentWidth() const;

    mutable Platform::Handle<CyclicTable> component;
    Platform::Handle<Platform::GameObject> displayHolder;
    // The running slide of each frame, by instance id.
    std::map<std::uint64_t, Platform::Coroutine> slides_;
    struct ExitButton {
        Platform::Handle<Platform::GameObject> node;
        Platform::Subscription click;
    };
    // The exit button made for each frame, by the frame's instance id.
    std::map<std::uint64_t, ExitButton> exitButtons_;
    // The click of the button GetExitButton made last, until it is given a frame.
    Platform::Subscription lastExitClick_;
};

}  // namespace Orvex::PromoSystem
