#pragma once

// The HUD's seams towards the results screen built later. Each is a narrow
// interface its own window implements; tests install small fakes. Every call
// comes from the main thread, inside a frame.
namespace Corvalis::Match {

// What the results HUD reads of the results window.
class IMatchResultWindow {
public:
    virtual ~IMatchResultWindow() = default;
    // The results' experience animations were already shown.
    [[nodiscard]] virtual bool HasPlayedXPAnimations() const = 0;
    // The results' currency animations were already shown.
    [[nodiscard]] virtual bool HasPlayedCurrencyAnimations() const = 0;
    [[nodiscard]] virtual bool IsLocalPlayerWinner() const = 0;
};

// The small profile button of the results screen.
class ICharacterProfileButton {
public:
    virtual ~ICharacterProfileButton() = default;
    // Refreshes level bar (animated unless instant), short name and picture.
    virtual void UpdateMiniProfile(bool instant) = 0;
};

}  // namespace Corvalis::Match
