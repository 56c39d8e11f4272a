#include "platform/input/Input.h"

#include <cstdint>
#include <map>

#include "platform/engine/Engine.h"

namespace Platform {

namespace {

// Key → the frame in which it went down. Frame numbers start again with each
// engine, so the record goes when an engine does.
std::map<KeyCode, std::int64_t>& DownFrames() {
    static std::map<KeyCode, std::int64_t> frames;
    return frames;
}

// Pointer button → the frame in which it went down; reset like the keys.
std::map<int, std::int64_t>& ButtonDownFrames() {
    static std::map<int, std::int64_t> frames;
    return frames;
}

// Pointer button → how often it went down; reset like the keys.
std::map<int, std::uint64_t>& ButtonPressCounts() {
    static std::map<int, std::uint64_t> counts;
    return counts;
}

const bool inputResetRegistered = [] {
    Engine::RegisterTeardownHook([] {
        DownFrames().clear();
        ButtonDownFrames().clear();
        ButtonPressCounts().clear();
    });
    return true;
}();

}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    (void)inputResetRegistered;
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) return false;
    auto it = DownFrames().find(key);
    return it != DownFrames().end() && it->second == engine->Clock().frameCount;
}

void Input::PressKey(KeyCode key) {
    (void)inputResetRegistered;
    Engine& engine = Engine::Current();
    std::int64_t frame = engine.Clock().frameCount;
    DownFrames()[key] = engine.IsInFrame() ? frame : frame + 1;
}

bool Input::GetMouseButtonDown(int button) {
    (void)inputResetRegistered;
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) return false;
    auto it = ButtonDownFrames().find(button);
    return it != ButtonDownFrames().end() && it->second == engine->Clock().frameCount;
}

void Input::PressMouseButton(int button) {
    (void)inputResetRegistered;
    Engine& engine = Engine::Current();
    std::int64_t frame = engine.Clock().frameCount;
    ButtonDownFrames()[button] = engine.IsInFrame() ? frame : frame + 1;
    ++ButtonPressCounts()[button];
}

std::uint64_t Input::MouseButtonPressCount(int button) {
    (void)inputResetRegistered;
    if (Engine::TryCurrent() == nullptr) return 0;
    auto it = ButtonPressCounts().find(button);
    return it != ButtonPressCounts().end() ? it->second : 0;
}

namespace {
bool multiTouchEnabled = false;
}

bool Input::MultiTouchEnabled() noexcept { return multiTouchEnabled; }

void Input::SetMultiTouchEnabled(bool enabled) noexcept { multiTouchEnabled = enabled; }

}  // namespace Platform
