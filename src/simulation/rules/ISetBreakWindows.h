#pragma once

namespace Gameplay::Phases {

// The two windows the set break works with.
enum class MatchWindow {
    Match,     // the match window
    SetBreak,  // the set-break window
};

// The window operations of the set break, supplied by the game's windows
// through the UI manager: whether a window is open on its layer, and replacing
// the top window of its layer with it. The rally phases call these inside
// the fixed step on the main thread; replacing is started and not waited for,
// so its outcome shows only in a later frame.
class ISetBreakWindows {
public:
    virtual ~ISetBreakWindows() = default;

    [[nodiscard]] virtual bool IsOpen(MatchWindow window) const = 0;
    // Asks the UI manager to replace the top window of the window's layer with
    // it; returns at once.
    virtual void ReplaceTop(MatchWindow window) = 0;

    // The windows in use; null when the match runs without windows. Borrowed:
    // they stay alive until they are replaced or removed with Install(nullptr).
    static void Install(ISetBreakWindows* windows) noexcept;
    [[nodiscard]] static ISetBreakWindows* Current() noexcept;
};

}  // namespace Gameplay::Phases
