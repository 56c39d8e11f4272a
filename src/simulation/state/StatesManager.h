#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/state/Fwd.h"
#include "simulation/state/GameController.h"
#include "simulation/state/GameState.h"
#include "simulation/state/InputMixer.h"

namespace Corvalis::Simulation {

// The slots of a history's ring, kept by a host from one match's history to
// the next: a history made over a ring takes the ring's slots and, when it
// goes, leaves them there, each a blank state (a default GameState's values
// and references) that keeps its modifier storage. A host's histories after
// the first then allocate no state memory. One history at a time; the ring
// must outlive it. Main thread only.
class StateRing {
public:
    // Gives a leased ring back to the process's spare (see Lease).
    struct Return {
        void operator()(StateRing* ring) const noexcept;
    };
    // A ring lent by Lease(): it goes back to the process when the lease goes,
    // after the history over it (which must go first).
    using Leased = std::unique_ptr<StateRing, Return>;

    StateRing() = default;
    StateRing(const StateRing&) = delete;
    StateRing& operator=(const StateRing&) = delete;

    // The process's spare ring, with the slots the last lease left there, or a
    // new ring while the spare is lent: a driver made anew for each match then
    // allocates no state memory after the process's first match. A ring given
    // back while the spare is home is dropped. Any thread; a ring is used on
    // the main thread only.
    [[nodiscard]] static Leased Lease();

    // The slots kept now (0 while a history holds them).
    [[nodiscard]] std::size_t Size() const noexcept { return slots.size(); }

private:
    friend class StatesManager;
    std::vector<GameState> slots;
    bool inUse = false;
};

// The frame history of one match and its fixed step: a ring of
// maxHistory + 1 states (601 for the match's 600), frame f in slot
// f mod (maxHistory + 1), and the input mixer whose keys the steps apply.
//
// Each FrameUpdate deep-copies the newest state into the next slot (the slot
// of the frame maxHistory + 1 older, copied into in place, so after the
// ring's first lap a step allocates no state memory) and runs the game
// controller on the copy. The history can rewind to the earliest frame that
// received a late input and simulate again; that rollback is behind a switch
// that the game never turns on, so every frame is simulated once and a key
// for a frame already simulated is stored but never applied.
//
// The match driver creates it when the match is prepared and drops it with
// the match; the event queue it is given must outlive it. Main thread only,
// inside the fixed step; no locks.
class StatesManager {
public:
    // Slot 0 = initialState (a plain copy), both frame counters 0. A history
    // below 1 throws Platform::ArgumentOutOfRangeException.
    StatesManager(const GameState& initialState, std::unique_ptr<GameController> gameController,
                  std::int32_t maxHistory, Events::Game::KRNGameEventDispatcher& gameEvents);
    // The same over the slots of `ring` (as many as the history needs; more
    // are made when it holds fewer). The states read the same as in a new
    // ring. A ring another history holds throws Platform::InvalidOperationException.
    StatesManager(const GameState& initialState, std::unique_ptr<GameController> gameController,
                  std::int32_t maxHistory, Events::Game::KRNGameEventDispatcher& gameEvents, StateRing& ring);
    // Over a ring: the game controller goes first, then the slots are blanked
    // and go back to the ring.
    ~StatesManager();
    StatesManager(const StatesManager&) = delete;
    StatesManager& operator=(const StatesManager&) = delete;

    // The history length - 1.
    [[nodiscard]] std::int32_t MaxHistory() const noexcept {
        return static_cast<std::int32_t>(History.size()) - 1;
    }

    // The slot of frameId, by reference, whatever frame it holds now. A
    // negative frame throws the out-of-range failure of GetGameStateReadonly.
    [[nodiscard]] GameState& GetState(std::int32_t frameId);
    [[nodiscard]] const GameState& GetState(std::int32_t frameId) const;
    [[nodiscard]] const GameState& GetCurrentGameStateReadonly() const { return GetState(CurrentKeyFrame); }
    [[nodiscard]] const GameState& GetLastGameStateReadonly() const { return GetState(LastKeyFrame); }
    // The state of a frame the ring still holds: max(0, LastKeyFrame -
    // MaxHistory) <= frameId <= LastKeyFrame. Otherwise throws
    // Platform::ArgumentOutOfRangeException "Frame {f} is out of history
    // range. Must be [{low}, {high}]."
    [[nodiscard]] const GameState& GetGameStateReadonly(std::int32_t frameId) const;
    // The slot of frameId becomes a deep copy of gameState.
    void CopyStateToFrame(std::int32_t frameId, const GameState& gameState);

    // One frame from the keys stamped LastKeyFrame: old keys pruned, the next
    // slot made a deep copy of the newest state, the game controller run on
    // it, LastKeyFrame advanced.
    void FrameUpdate();
    // With the switch on: when a key arrived for a frame before LastKeyFrame
    // since the last check, cancels the queued events stamped after it and
    // simulates the frames from there up to LastKeyFrame again. A rewind
    // reaches back at most to the oldest frame the ring holds. Nothing with
    // the switch off.
    void ProcessRollback();
    // ProcessRollback, then FrameUpdate: the match driver's fixed step.
    void UpdateNextFrame();
    // LastKeyFrame = frameId, then FrameUpdate up to the old LastKeyFrame,
    // without touching the event queue. A frame the ring does not hold throws
    // like GetGameStateReadonly.
    void RollbackFromFrame(std::int32_t frameId);

    // The rollback switch. Off at creation; nothing in the game turns it on.
    [[nodiscard]] bool IsRollbackEnabled() const noexcept { return isRollbackEnabled; }
    void SetRollbackEnabled(bool enabled) noexcept { isRollbackEnabled = enabled; }

    [[nodiscard]] Events::Game::KRNGameEventDispatcher& GameEvents() noexcept { return gameEvents; }
    [[nodiscard]] GameController& GetGameController() noexcept { return *gameController; }

    ::Corvalis::Simulation::InputMixer InputMixer;
    // The newest frame in the history; the next step produces LastKeyFrame + 1.
    // The developer replay tool also writes it directly.
    std::int32_t LastKeyFrame = 0;
    // The frame being produced while a step runs; LastKeyFrame between steps.
    std::int32_t CurrentKeyFrame = 0;

private:
    [[nodiscard]] std::size_t SlotOf(std::int32_t frameId) const;
    [[nodiscard]] std::int32_t LowestHeldFrame() const noexcept;
    void ThrowOutOfRange(std::int32_t frameId) const;

    // Sizes History to maxHistory + 1 slots and takes the divisor's reciprocal.
    void SizeRing(std::int32_t maxHistory);

    bool isRollbackEnabled = false;
    std::vector<GameState> History;
    // 2^64 / History.size(), rounded up: SlotOf's remainder by multiplication.
    std::uint64_t slotReciprocal = 0;
    StateRing* ring = nullptr;
    Events::Game::KRNGameEventDispatcher& gameEvents;
    std::unique_ptr<GameController> gameController;
};

}  // namespace Corvalis::Simulation
