#pragma once

namespace Corvalis::UI {

// The tier selector's object templates: the window under its registry
// entry's template id (its own canvas, the promotion popup area, the
// carousel with the game's card loader, play, back, the arrows and the
// flip-to-front catcher) and the tier card the carousel copies (logo
// parent, pictures, rules panel with the three tier rules, selection badge,
// texts, flip buttons and animator). Process-wide; main thread.
class TierSelectorTemplates {
public:
    static constexpr const char* WindowId = "Windows/TierSelector";
    static constexpr const char* CardId = "TierSelector/CorvaTierCard";
    static constexpr float CardWidth = 200;
    static constexpr float ViewportWidth = 1000;

    TierSelectorTemplates() = delete;

    // Registers both templates (again replaces them).
    static void Register();
};

}  // namespace Corvalis::UI
