/*
 * Keeps one process-wide record of the screen's size, safe area, orientation and sleep time-out,
 * which the static methods read and write. Setters that touch orientation store the new value
 * first and then work out the picture orientation from it, so the getters just return stored
 * results. Under AutoRotation the picture depends on the device orientation and four flags;
 * otherwise it equals the orientation that was set. Tearing down an engine puts the whole record
 * back to its defaults.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace Platform {

namespace {

// `orientation` is what was asked for and may be AutoRotation; `picture` is the outcome and must
// be one of the four real orientations. The four flags affect the picture only under AutoRotation.
struct ScreenState {
    int width = 1920;
    int height = 1080;
    Rect safeArea{0, 0, 1920, 1080};
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    ScreenOrientation picture = ScreenOrientation::Portrait;
    DeviceOrientation device = DeviceOrientation::Portrait;
    bool portrait = true;
    bool portraitUpsideDown = true;
    bool landscapeLeft = true;
    bool landscapeRight = true;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

// A function-local static is built on first use, so the state is ready even when another file's
// static initialiser asks for it.
ScreenState& State() {
    static ScreenState state;
    return state;
}

// Runs during static initialisation. The hook assigns a fresh ScreenState, so a new field is reset
// as well once it has a default initialiser.
const bool screenResetRegistered = [] {
    Engine::RegisterTeardownHook([] { State() = ScreenState{}; });
    return true;
}();

// AutoRotation counts as not allowed, so the "none" result of PictureOf can be passed straight in
// and never becomes the picture.
bool Allowed(const ScreenState& state, ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Portrait:
            return state.portrait;
        case ScreenOrientation::PortraitUpsideDown:
            return state.portraitUpsideDown;
        case ScreenOrientation::LandscapeLeft:
            return state.landscapeLeft;
        case ScreenOrientation::LandscapeRight:
            return state.landscapeRight;
        case ScreenOrientation::AutoRotation:
            return false;
    }
    return false;
}

// The picture orientation a device orientation stands for; AutoRotation for
// none (unknown, face up, face down).
ScreenOrientation PictureOf(DeviceOrientation device) {
    switch (device) {
        case DeviceOrientation::Portrait:
            return ScreenOrientation::Portrait;
        case DeviceOrientation::PortraitUpsideDown:
            return ScreenOrientation::PortraitUpsideDown;
        case DeviceOrientation::LandscapeLeft:
            return ScreenOrientation::LandscapeLeft;
        case DeviceOrientation::LandscapeRight:
            return ScreenOrientation::LandscapeRight;
        default:
            return ScreenOrientation::AutoRotation;
    }
}

// Under AutoRotation: keeps an allowed picture, else takes the device's
// orientation or the first allowed one.
void SettleAutoRotation(ScreenState& state) {
    // With a fixed orientation the flags must not move the picture. Example: under AutoRotation
    // with a portrait picture and the device in landscape left, switching the portrait flag off
    // turns the picture to landscape left.
    if (state.orientation != ScreenOrientation::AutoRotation || Allowed(state, state.picture)) return;
    ScreenOrientation device = PictureOf(state.device);
    if (Allowed(state, device)) {
        state.picture = device;
        return;
    }
    // With all four flags off nothing matches and the picture stays as it was.
    for (ScreenOrientation candidate : {ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight,
                                        ScreenOrientation::Portrait, ScreenOrientation::PortraitUpsideDown}) {
        if (Allowed(state, candidate)) {
            state.picture = candidate;
            return;
        }
    }
}

}  // namespace

int Screen::Width() noexcept { return State().width; }
int Screen::Height() noexcept { return State().height; }
Rect Screen::SafeArea() noexcept { return State().safeArea; }

void Screen::SetResolution(int width, int height) noexcept {
    (void)screenResetRegistered;
    auto& state = State();
    state.width = std::max(width, 0);
    state.height = std::max(height, 0);
    // This overwrites an earlier safe area, so a custom one has to be set after the resolution.
    state.safeArea = Rect{0, 0, static_cast<float>(state.width), static_cast<float>(state.height)};
}

void Screen::SetSafeArea(Rect safeArea) noexcept {
    (void)screenResetRegistered;
    State().safeArea = safeArea;
}

ScreenOrientation Screen::Orientation() noexcept { return State().orientation; }

void Screen::SetOrientation(ScreenOrientation orientation) noexcept {
    (void)screenResetRegistered;
    auto& state = State();
    state.orientation = orientation;
    if (orientation != ScreenOrientation::AutoRotation) {
        // A fixed orientation applies even when its autorotate flag is off.
        state.picture = orientation;
        return;
    }
    // An allowed picture stays put here even if the device is held another way; it follows at the
    // next reported turn.
    SettleAutoRotation(state);
}

bool Screen::AutorotateToPortrait() noexcept { return State().portrait; }
void Screen::SetAutorotateToPortrait(bool allowed) noexcept {
    (void)screenResetRegistered;
    // The flag is stored before settling, which reads it. Switching a flag on moves the picture
    // only if the present one is disallowed.
    State().portrait = allowed;
    SettleAutoRotation(State());
}
bool Screen::AutorotateToPortraitUpsideDown() noexcept { return State().portraitUpsideDown; }
void Screen::SetAutorotateToPortraitUpsideDown(bool allowed) noexcept {
    (void)screenResetRegistered;
    State().portraitUpsideDown = allowed;
    SettleAutoRotation(State());
}
bool Screen::AutorotateToLandscapeLeft() noexcept { return State().landscapeLeft; }
void Screen::SetAutorotateToLandscapeLeft(bool allowed) noexcept {
    (void)screenResetRegistered;
    State().landscapeLeft = allowed;
    SettleAutoRotation(State());
}
bool Screen::AutorotateToLandscapeRight() noexcept { return State().landscapeRight; }
void Screen::SetAutorotateToLandscapeRight(bool allowed) noexcept {
    (void)screenResetRegistered;
    State().landscapeRight = allowed;
    SettleAutoRotation(State());
}

ScreenOrientation Screen::CurrentPictureOrientation() noexcept { return State().picture; }
DeviceOrientation Screen::CurrentDeviceOrientation() noexcept { return State().device; }

void Screen::SetDeviceOrientation(DeviceOrientation orientation) noexcept {
    (void)screenResetRegistered;
    auto& state = State();
    // Recorded under a fixed orientation too, so that a later switch to AutoRotation can use it.
    state.device = orientation;
    if (state.orientation != ScreenOrientation::AutoRotation) return;
    ScreenOrientation picture = PictureOf(orientation);
    if (Allowed(state, picture)) state.picture = picture;
}

int Screen::SleepTimeoutSeconds() noexcept { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int seconds) noexcept {
    (void)screenResetRegistered;
    State().sleepTimeout = seconds;
}

}  // namespace Platform
