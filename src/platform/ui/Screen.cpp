#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace Platform {

namespace {

struct ScreenState {
    int width = 1920;
    int height = 1080;
    Rect safeArea{0, 0, 1920, 1080};
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

const bool resetRegistered = [] {
    Engine::RegisterTeardownHook([] { State() = ScreenState{}; });
    return true;
}();

}  // namespace

int Screen::Width() noexcept { return State().width; }
int Screen::Height() noexcept { return State().height; }
Rect Screen::SafeArea() noexcept { return State().safeArea; }

void Screen::SetResolution(int width, int height) noexcept {
    (void)resetRegistered;
    auto& state = State();
    state.width = std::max(width, 0);
    state.height = std::max(height, 0);
    state.safeArea = Rect{0, 0, static_cast<float>(state.width), static_cast<float>(state.height)};
}

void Screen::SetSafeArea(Rect safeArea) noexcept {
    (void)resetRegistered;
    State().safeArea = safeArea;
}

}  // namespace Platform
