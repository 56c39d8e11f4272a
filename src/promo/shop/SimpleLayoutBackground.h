#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/util/EventSource.h"

namespace Platform {
class RectTransform;
class VirtualizedScrollView;
}  // namespace Platform

namespace Orvex::Shop {

// The viewport edge a background is measured from.
enum class InsetEdge : std::int32_t { START = 0, END = 1 };

// The background drawn behind the items of one simple shop segment. It sits
// as a direct child of the scroll view's viewport (drawn behind the items)
// and follows the scrolling content on its own: on every scroll-position
// event it places itself `Inset` from the content's start (or end) and shows
// only while some of it is in view. Main thread only.
class SimpleLayoutBackground final : public Platform::Component {
public:
    static constexpr const char* NoScrollViewError =
        "SimpleLayoutBackground: no scroll view was found among the parents.";
    static constexpr const char* NotInViewportError =
        "SimpleLayoutBackground: the background only works as a direct child of the scroll view's viewport.";

    // Room between the background's edges and its first and last offer
    // (left and right for a horizontal list, top and bottom for a vertical one).
    Platform::RectOffset padding;
    InsetEdge insetEdge = InsetEdge::START;
    // The distance from the content's edge along the scroll axis: the
    // configured value, to which the list builder adds the segment's start.
    float Inset = 0;

    // Binds to the scroll view among the parents: throws
    // InvalidOperationException with NoScrollViewError when there is none,
    // NotInViewportError when the parent is not its viewport. Subscribes to
    // its scroll-position event and anchors the rectangle at the top-left
    // corner (0, 1). Does nothing once bound.
    void Init();
    [[nodiscard]] bool IsInitialized() const noexcept { return initialized; }

    // With base = the content's inset from the viewport's start (START) or
    // end (END) edge, p = base + Inset and s = the rectangle's size along
    // the scroll axis: visible when 0 ≤ p < viewport length, or −s < p < 0.
    // The object is (de)activated when that changes; when visible it is
    // placed p from that edge with size s. The argument is not used.
    void UpdatePosition(double scrollPos);

protected:
    // Binds when not yet bound, then deactivates the object (it shows itself once positioned).
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Handle<Platform::RectTransform> parentRT;
    Platform::Handle<Platform::RectTransform> rt;
    Platform::Handle<Platform::VirtualizedScrollView> scrollView;
    Platform::Subscription scrollSubscription;
    bool initialized = false;
};

}  // namespace Orvex::Shop
