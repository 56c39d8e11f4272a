#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Orvex::PromoSystem {

// The component of type T on `owner`'s own node (a view component's label
// or image), taken on first use and kept. Taking it on first use rather
// than in Start lets a reload that runs before the first frame (a fill right
// after the layout was made, a reload on enable) find it. Null when the node
// has none: a layout without it shows nothing there.
template <class T>
T* OwnComponent(const Platform::Component& owner, Platform::Handle<T>& taken) {
    if (T* held = taken.Get()) return held;
    taken = owner.GetComponent<T>();
    return taken.Get();
}

}  // namespace Orvex::PromoSystem
