#pragma once

namespace Platform {
class GameObject;
}

namespace Corvalis::DevTools {

// The replay window's object template, and its window class made known by
// name to the registry.
//
// - "Windows/Replay": ReplayWindow on the root with the children
//   "FramesSlider" (a slider), "FilesDropdown" (a drop-down with its caption
//   text "Label") and the buttons "TrimLeft", "TrimRight", "Play", "Save"
//   and "Close".
class ReplayWindowTemplates {
public:
    static constexpr const char* ReplayId = "Windows/Replay";

    ReplayWindowTemplates() = delete;

    // Registers the template (again replaces it) and the window class. Main thread.
    static void Register();
    // Fills `root` as the template does.
    static void Build(Platform::GameObject& root);
};

}  // namespace Corvalis::DevTools
