/*
 * Copies position and size from another rectangle once per call, so later moves of that rectangle
 * show only after another adjust.
 */
#include "windowscore/CopyRectTransform.h"

#include "platform/engine/GameObject.h"

namespace Corvalis::UI {

Platform::RectTransform* CopyRectTransform::RectTransform() {
    // The lookup repeats while the handle is empty, so a rectangle that was absent earlier can
    // still be found.
    if (!rectTransform) {
        rectTransform = Platform::Handle<Platform::RectTransform>(GetComponent<Platform::RectTransform>());
    }
    return rectTransform.Get();
}

void CopyRectTransform::AdjustRect() {
    Platform::RectTransform* other = otherTransform.Get();
    if (other == nullptr) return;
    GetGameObject()->SetWorldPosition(other->GetGameObject()->WorldPosition());
    if (Platform::RectTransform* own = RectTransform()) own->sizeDelta = other->Size();
}

void CopyRectTransform::AdjustRectTo(Platform::RectTransform* other) {
    otherTransform = Platform::Handle<Platform::RectTransform>(other);
    AdjustRect();
}

}  // namespace Corvalis::UI
