#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Canvas.h"

namespace Orvex::Core {

// How UICameraFinder picks its canvas's camera.
enum class SearchMode : std::int32_t {
    Tag = 0,         // the first camera whose node carries `tagText`, inactive ones included
    Layer = 1,       // the first active camera whose node's layer is in `layer`
    MainCamera = 2,  // the engine's main camera (Platform::Camera::Main)
};

// What a UICameraFinder is set up with, in the order the component lists it.
struct UICameraFinderSettings {
    Platform::RenderMode canvasRenderMode = Platform::RenderMode::ScreenSpaceOverlay;
    float planeDistance = 100;
    std::string sortingLayer = Platform::Canvas::DefaultSortingLayer;
    SearchMode searchMode = SearchMode::Tag;
    std::string tagText;
    std::int32_t layer = 0;  // a layer mask: bit n selects node layer n
};

// Points the canvas on its own node at a camera of the scene. When the
// component is created (Awake) it sets the canvas's render mode and plane
// distance and finds the camera by `searchMode`; when none is found it logs
// the fallback warning (FallbackWarning with the canvas node's name) and uses
// the main camera, which may be null. When it starts, it puts the canvas in
// the sorting layer `sortingLayer`.
//
// The search runs once, over the cameras that exist at Awake, in creation
// order: add the cameras (and the canvas, which must be on the node before
// this component) first, or add this component to an inactive node and
// activate it once the scene is complete. Without a canvas on the node Awake
// throws Platform::InvalidOperationException (the engine logs it) and the
// component does nothing. Main thread only.
class UICameraFinder final : public Platform::Component {
public:
    static constexpr const char* FallbackWarningStart =
        "<color=#ffa500>UICAMERAFINDER</color> Could not find appropriate camera for ";
    static constexpr const char* FallbackWarningEnd = " and using MainCamera as fallback!";

    UICameraFinder() = default;
    explicit UICameraFinder(UICameraFinderSettings settings) : settings_(std::move(settings)) {}

    [[nodiscard]] const UICameraFinderSettings& Settings() const noexcept { return settings_; }
    // The canvas found on the node at Awake; null before, or once it is destroyed.
    [[nodiscard]] Platform::Canvas* Canvas() const noexcept { return canvas_.Get(); }

    // The camera `settings` select among the cameras that exist now, without
    // the main-camera fallback: null when none matches.
    [[nodiscard]] static Platform::Camera* FindCamera(const UICameraFinderSettings& settings);

protected:
    void Awake() override;
    void Start() override;

private:
    UICameraFinderSettings settings_;
    Platform::Handle<Platform::Canvas> canvas_;
};

}  // namespace Orvex::Core
