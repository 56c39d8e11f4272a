#pragma once

#include <array>

namespace Platform {
class GameObject;
}

namespace Corvalis::Match {

class AbilityActionButton;
class AbilityBarPresenter;
class AbilityChargesPresenter;
class AbilityIconPresenter;
class CancelMatchMakingOnClick;
class ClearShotActionButton;
class DropShotActionButton;
class IMatchMakingWindow;
class JumpActionButton;
class LeftButton;
class RightButton;
class SetBreakDrinkAnimation;
class StaminaBarsComparison;
class StaminaPresenter;

// The touch controls and presenters of the match window, built under its
// node: the movement, shot and ability buttons (player 0's, each a picture
// with a canvas renderer on its own child node) and, for each player, the
// ability bar, charges, icon and stamina bar. A program drives player 0 by
// sending pointer events to the buttons' nodes (ScriptedPointer). Members
// are borrowed: they live with the window's node. Main thread.
struct MatchControls {
    LeftButton* Left = nullptr;
    RightButton* Right = nullptr;
    ClearShotActionButton* Clear = nullptr;
    DropShotActionButton* Drop = nullptr;
    JumpActionButton* Jump = nullptr;
    AbilityActionButton* Ability = nullptr;
    // By player index.
    std::array<AbilityBarPresenter*, 2> AbilityBars{};
    std::array<AbilityChargesPresenter*, 2> AbilityCharges{};
    std::array<AbilityIconPresenter*, 2> AbilityIcons{};
    std::array<StaminaPresenter*, 2> StaminaBars{};

    // Builds them under `windowNode` (once per window instance).
    static MatchControls Attach(Platform::GameObject& windowNode);
    // Those built by Attach below `windowNode` (null members when absent).
    [[nodiscard]] static MatchControls Find(const Platform::GameObject& windowNode);
};

// The set-break window's stamina bars: one per player, sized against each
// other over a backdrop, and each player's drink flying to its bar.
struct SetBreakControls {
    std::array<StaminaPresenter*, 2> StaminaBars{};
    std::array<SetBreakDrinkAnimation*, 2> Drinks{};
    StaminaBarsComparison* Comparison = nullptr;

    // Backdrop width in canvas units.
    static constexpr float BackdropWidth = 400;

    static SetBreakControls Attach(Platform::GameObject& windowNode);
    [[nodiscard]] static SetBreakControls Find(const Platform::GameObject& windowNode);
};

// The matchmaking window's cancel button under `windowNode`; `window` is
// borrowed and must outlive the button (null: only the match flow cancels).
CancelMatchMakingOnClick* AttachMatchMakingCancel(Platform::GameObject& windowNode,
                                                  IMatchMakingWindow* window);

}  // namespace Corvalis::Match
