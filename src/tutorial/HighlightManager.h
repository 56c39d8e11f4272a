#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/SingletonComponent.h"
#include "platform/animation/Tween.h"
#include "platform/assets/AsyncOperation.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"

namespace Platform {
class GameObject;
}

namespace Platform::Assets {
class ContentCatalogData;
}

namespace Corvalis::Tutorial {

class HighlightSoftMask;

// Darkens the screen around one target (a button, a card, a court area) with
// a soft-edged hole over it, and can show a pointing hand beside it. The
// tutorial's ShowHighlight and HideHighlight call ActivateHighlight and
// DeactivateHighlight on the one instance.
//
// Each activation instantiates the overlay template through asset addressing
// (the key in `highlightOverlayTemplate`, read from the bundled content). The
// overlay goes under the nearest canvas of the target (or the target
// itself), on its drawing layer, drawn above its siblings, and covers the
// screen. The hole starts at softMaskStartingSizeDelta and tweens to its
// final size on unscaled time, so a paused game (time scale 0) still sees it
// close. While a highlight is active, the hole and the hand follow the
// target after every frame's updates.
//
// OnComplete runs once: when the hole reaches its size (at once without a
// transition) when there is a mask, else when the hand is shown; never for
// an info with neither, nor when the highlight is deactivated before the
// tween ends (the tween is killed without completing).
//
// Only the latest activation shows: an instance whose load arrives after a
// later activation, or after a deactivation, is destroyed on arrival.
// Main thread.
class HighlightManager final : public Orvex::Core::SingletonComponent<HighlightManager> {
public:
    // The starting size of the mask animation, in canvas units.
    static constexpr Platform::Vector2 softMaskStartingSizeDelta{1920, 1080};
    // The name of the overlay's object template, as registered in code.
    static constexpr const char* OverlayTemplateName = "Corvalis.Tutorial.HighlightOverlay";
    // The bundled resource that names the overlay's addressed key.
    static constexpr const char* OverlayReferenceResource = "HighlightOverlayReference";

    struct HighlightMaskInfo {
        // The final size of the hole, in canvas units.
        Platform::Vector2 HighlightSize{};
        // World units added to the target's point.
        Platform::Vector2 PositionOffset{};
        // Seconds; 0 means no animation.
        float TransitionDuration = 0;
        Platform::Ease TransitionEase = Platform::Ease::Linear;
    };

    struct HighlightHandInfo {
        // World units added to the target's point.
        Platform::Vector2 PositionOffset{};
        // The hand's local rotation, in degrees.
        Platform::Vector3 HandEulerAngles{};
    };

    struct HighlightInfo {
        // The scene node to highlight (held weakly).
        Platform::Handle<Platform::GameObject> TargetTransform;
        std::optional<HighlightMaskInfo> MaskInfo;
        std::optional<HighlightHandInfo> HandInfo;
        // May be empty.
        std::function<void()> OnComplete;
    };

    // The addressed key of the overlay template (authored): read from the
    // bundled resource OverlayReferenceResource when the manager wakes;
    // empty when that is missing, and then no highlight shows.
    std::string highlightOverlayTemplate;

    HighlightManager() = default;
    HighlightManager(const HighlightManager&) = delete;
    HighlightManager& operator=(const HighlightManager&) = delete;

    // Stores the info, deactivates the current highlight and asks for a new
    // overlay; the highlight shows once the overlay has loaded (within the
    // call for a template registered in code). A load that fails is logged
    // and shows nothing.
    void ActivateHighlight(HighlightInfo info);
    // Hides the current highlight: kills a running tween without completing
    // it and destroys the overlay. A pending load is dropped when it arrives.
    void DeactivateHighlight();

    [[nodiscard]] bool IsHighlightActive() const noexcept { return isHighlightActive; }
    // The current overlay's component, or null.
    [[nodiscard]] HighlightSoftMask* CurrentSoftMask() const { return highlightSoftMask.Get(); }
    // The running size tween of the mask, or null.
    [[nodiscard]] Platform::Tween* AnimateTweener() const { return animateTweener.Get(); }
    [[nodiscard]] const HighlightInfo& CurrentInfo() const noexcept { return highlightInfo; }

    // The addressed key the bundled content gives the overlay.
    static constexpr const char* DefaultOverlayKey = "Tutorial/HighlightOverlay";
    // Registers the overlay's object template (and the bundled resource's
    // type) and returns a catalog that addresses `key` to it.
    [[nodiscard]] static std::shared_ptr<Platform::Assets::ContentCatalogData> Catalog(
        const std::string& key = DefaultOverlayKey);
    // Adds Catalog() to the asset-addressing system (initialising it when
    // needed).
    static void InstallCatalog(const std::string& key = DefaultOverlayKey);

protected:
    void OnAwake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnOverlayLoaded(Platform::GameObject* instance);
    void ShowMask();
    void ShowHand();
    void PlaceHighlight();
    void RunOnComplete();

    Platform::Handle<HighlightSoftMask> highlightSoftMask;
    Platform::Handle<Platform::Tween> animateTweener;
    HighlightInfo highlightInfo;
    bool isHighlightActive = false;
    // Counts activations and deactivations: a load that arrives for an
    // older one is stale.
    std::uint64_t activation = 0;
    // Instantiations not arrived yet, kept alive until they do.
    std::vector<Platform::Assets::OperationHandle> pendingLoads;
};

}  // namespace Corvalis::Tutorial
