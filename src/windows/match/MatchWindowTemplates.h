#pragma once

namespace Corvalis::UI {

// The object templates of the match-side windows built here, under their
// registry entries' template ids: the set-break window (timer, ready
// button, outro animation and the snack and drink cards with their texts,
// cost icon, use and buy buttons, activation animation and bubbles).
// Registration is process-wide and makes the window classes known to the
// registry's entries; main thread.
class MatchWindowTemplates {
public:
    static constexpr const char* SetBreakId = "Windows/SetBreak";
    static constexpr const char* SetBreakIntroState = "SetBreak_Intro";
    static constexpr const char* SetBreakOutroState = "SetBreak_Outro";
    static constexpr const char* CardIdleState = "Card_SetBreak_Idle";

    MatchWindowTemplates() = delete;
    // Registers the templates (again replaces them) and the window classes.
    static void Register();
};

}  // namespace Corvalis::UI
