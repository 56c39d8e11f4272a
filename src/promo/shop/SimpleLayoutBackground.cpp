/*
 * Keeps a rectangle aligned with scrolling content by working out its place afresh on each scroll
 * event. Init finds the scroll view among the ancestors and subscribes to it; each event then runs
 * UpdatePosition, which settles visibility first and writes a position only when some part is in
 * view. The other objects are held through handles, so an update ends early once one of them is
 * gone.
 */
#include "promo/shop/SimpleLayoutBackground.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Shop {

void SimpleLayoutBackground::Init() {
    if (initialized) return;
    Platform::GameObject* self = GetGameObject();
    Platform::GameObject* parent = self->Parent();
    Platform::VirtualizedScrollView* view = nullptr;
    for (Platform::GameObject* node = parent; node != nullptr && view == nullptr; node = node->Parent()) {
        view = node->GetComponent<Platform::VirtualizedScrollView>();
    }
    if (view == nullptr) throw Platform::InvalidOperationException(NoScrollViewError);
    // The search climbs through all ancestors, so a view found higher up does not prove that the
    // direct parent is its viewport.
    if (parent != view->Viewport()) throw Platform::InvalidOperationException(NotInViewportError);

    auto* own = GetComponent<Platform::RectTransform>();
    if (own == nullptr) own = self->AddComponent<Platform::RectTransform>();
    rt = Platform::Handle<Platform::RectTransform>(own);
    parentRT = Platform::Handle<Platform::RectTransform>(view->ViewportRect());
    scrollView = Platform::Handle<Platform::VirtualizedScrollView>(view);
    Platform::Handle<SimpleLayoutBackground> weak(this);
    // The callback holds a handle instead of this, so an event that arrives after the background
    // is destroyed finds null and does nothing.
    scrollSubscription = view->ScrollPositionChanged.Subscribe([weak](double position) {
        if (SimpleLayoutBackground* background = weak.Get()) background->UpdatePosition(position);
    });
    // The anchors move to the top-left corner; the node's local position is its own.
    own->anchorMin = {0, 1};
    own->anchorMax = {0, 1};
    // Set last, so an Init that threw leaves the object unbound and the next call tries again.
    initialized = true;
}

void SimpleLayoutBackground::Awake() {
    if (!initialized) Init();
    // Scroll events still arrive while the object is inactive, because the subscription lasts
    // until OnDestroy; that is how it can show itself again.
    GetGameObject()->SetActive(false);
}

void SimpleLayoutBackground::OnDestroy() { scrollSubscription.Reset(); }

void SimpleLayoutBackground::UpdatePosition(double scrollPos) {
    (void)scrollPos;
    Platform::VirtualizedScrollView* view = scrollView.Get();
    Platform::RectTransform* rect = rt.Get();
    Platform::RectTransform* parent = parentRT.Get();
    if (view == nullptr || rect == nullptr || parent == nullptr) return;

    const bool horizontal = view->IsHorizontal();
    const bool fromStart = insetEdge == InsetEdge::START;
    const float base =
        fromStart ? view->ContentVirtualInsetFromViewportStart() : view->ContentVirtualInsetFromViewportEnd();
    const float p = base + Inset;
    const float s = horizontal ? rect->sizeDelta.x : rect->sizeDelta.y;
    const float viewport = view->ViewportSize();
    // With s = 100 and a viewport of 500, p = 499 and p = -99 are visible, while p = 500 and p =
    // -100 are just out of view.
    const bool visible = (p >= 0 && p < viewport) || (p < 0 && p > -s);

    Platform::GameObject* self = GetGameObject();
    if (self->ActiveSelf() != visible) self->SetActive(visible);
    if (!visible) return;

    // Placed p from the edge with size s, with the anchors at the parent's
    // top-left corner (x grows rightwards, y upwards).
    const Platform::Rect area = parent->LocalRect();
    if (horizontal) {
        rect->sizeDelta.x = s;
        // The pivot shifts the anchored position: with p = 20, s = 100, pivot 0.5 and width 500,
        // START gives 70 and END gives 430.
        rect->anchoredPosition.x =
            fromStart ? p + rect->pivot.x * s : area.width - p - (1 - rect->pivot.x) * s;
    } else {
        rect->sizeDelta.y = s;
        // Downwards is negative here: the same numbers with height 500 give -70 for START and -430
        // for END.
        rect->anchoredPosition.y =
            fromStart ? -(p + (1 - rect->pivot.y) * s) : -area.height + p + rect->pivot.y * s;
    }
}

}  // namespace Orvex::Shop
