#pragma once

#include <cstdint>
#include <memory>

#include "simulation/state/Fwd.h"

namespace Corvalis::Simulation {

// The match's view of the shuttle, held by the match driver's game view.
class IBallView {
public:
    virtual ~IBallView() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// What the simulation reads of the match driver, the component that owns a
// match's state history and event queue (the match scene implements it).
//
// One driver at a time: it installs itself when it is created and removes
// itself (Install(nullptr)) before it goes, so Current() is null once the
// match scene is unloaded; callers that run at teardown test for it. Main
// thread only.
class IMatchDriver {
public:
    virtual ~IMatchDriver() = default;

    // The match's event queue; created with the driver and living as long as it.
    [[nodiscard]] virtual Events::Game::KRNGameEventDispatcher& GameEvents() = 0;
    // The match's state history; null before the match is prepared.
    [[nodiscard]] virtual StatesManager* StateManager() = 0;
    [[nodiscard]] virtual const StatesManager* StateManager() const = 0;
    // The bot opponent in use; null when there is none.
    [[nodiscard]] virtual BotState* CurrentBotState() = 0;
    // The shuttle view; null when the match has no view.
    [[nodiscard]] virtual IBallView* BallView() = 0;

    // The history's LastKeyFrame; -1 while there is no history.
    [[nodiscard]] std::int32_t LastKeyFrame() const;
    // The history's state at CurrentKeyFrame and at LastKeyFrame. Without a
    // history they throw Platform::InvalidOperationException "The match has no
    // state history yet.".
    [[nodiscard]] const GameState& GetCurrentGameStateReadonly() const;
    [[nodiscard]] const GameState& GetLastGameStateReadonly() const;
    // Hands the key to the history's input mixer; throws like the readers
    // without a history.
    void AddInput(const std::shared_ptr<InputKey>& inputKey);

    // The driver in use, or null.
    [[nodiscard]] static IMatchDriver* Current() noexcept;
    // Borrowed: the driver removes itself before it goes.
    static void Install(IMatchDriver* driver) noexcept;
};

}  // namespace Corvalis::Simulation
