/*
 * Builds the overlay's node tree and gives out its parts to the highlight manager. BuildTemplate
 * leaves the hole and the hand inactive and ties the frame to the hole; the manager later switches
 * them on, places them and has the copier adjust the frame. The searching accessors keep what they
 * find in handles, so later calls skip the search.
 */
#include "tutorial/HighlightSoftMask.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/SoftMask.h"
#include "windowscore/CopyRectTransform.h"

namespace Corvalis::Tutorial {

Platform::RectTransform* HighlightSoftMask::RectTransform() {
    if (!ownRectTransform)
        ownRectTransform = Platform::Handle<Platform::RectTransform>(GetComponent<Platform::RectTransform>());
    return ownRectTransform.Get();
}

Platform::SoftMask* HighlightSoftMask::SoftMask() {
    // The search takes in inactive children, because the hole is built hidden and would otherwise
    // be missed before it is first shown. A search that finds nothing leaves the handle empty, so
    // the next call tries again.
    if (!softMask)
        softMask = Platform::Handle<Platform::SoftMask>(
            GetGameObject()->GetComponentInChildren<Platform::SoftMask>(true));
    return softMask.Get();
}

Platform::RectTransform* HighlightSoftMask::SoftMaskRectTransform() {
    Platform::SoftMask* mask = SoftMask();
    return mask != nullptr ? mask->Rectangle() : nullptr;
}

UI::CopyRectTransform* HighlightSoftMask::RectCopier() {
    if (!rectCopier) {
        rectCopier = Platform::Handle<UI::CopyRectTransform>(
            GetGameObject()->GetComponentInChildren<UI::CopyRectTransform>(true));
    }
    return rectCopier.Get();
}

Platform::GameObject* HighlightSoftMask::BuildTemplate(Platform::GameObject* parent) {
    using Platform::GameObject;
    using Platform::Prefab;
    GameObject* root = GameObject::Create("HighlightOverlay");
    root->SetParent(parent);
    root->AddComponent<Platform::RectTransform>();
    // The darkening over the whole screen, seen through nowhere but the hole.
    root->AddComponent<Platform::Image>()->SetColor(Platform::Graphics::Color{0, 0, 0, 0.7f});
    auto* overlay = root->AddComponent<HighlightSoftMask>();

    GameObject* hole = Prefab::CreateChild(*root, "SoftMask");
    auto* holeRect = hole->AddComponent<Platform::RectTransform>();
    hole->AddComponent<Platform::SoftMask>();
    hole->SetActive(false);

    // The frame drawn around the hole, laid over it after every change.
    GameObject* frame = Prefab::CreateChild(*root, "HoleFrame");
    frame->AddComponent<Platform::RectTransform>();
    frame->AddComponent<Platform::Image>();
    // The hole has to be built before the frame, which takes the hole's rectangle as its source.
    frame->AddComponent<UI::CopyRectTransform>()->otherTransform =
        Platform::Handle<Platform::RectTransform>(holeRect);

    GameObject* hand = Prefab::CreateChild(*root, "Hand");
    // Assigned here because HandRectTransform does no search: left empty, the hand would not be
    // shown.
    overlay->handRectTransform =
        Platform::Handle<Platform::RectTransform>(hand->AddComponent<Platform::RectTransform>());
    hand->AddComponent<Platform::Image>();
    hand->SetActive(false);
    return root;
}

}  // namespace Corvalis::Tutorial
