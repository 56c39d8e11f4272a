#pragma once

#include <cstdint>
#include <memory>

#include "simulation/math/ZRFloat.h"

namespace Gameplay::Phases {

// The opponent's side of a set break (drinks, snacks, its ready press),
// stepped by the set-break phase while the break lasts.
class ISetBreakBot {
public:
    virtual ~ISetBreakBot() = default;
    // The set-break phase's clock, seconds (below zero while the message shows).
    virtual void Update(Orvex::Tornel::Physics::ZRFloat elapsedTime) = 0;
    // The break is over: the bot stops listening to the match.
    virtual void StopListening() = 0;
};

// What the set break reads of the game around the match: the local player's
// played matches, the set-break message's length and the set-break bot.
// Supplied by the match scene; without one a set break is skipped (no
// played matches) and has no bot. Main thread.
class ISetBreakContext {
public:
    virtual ~ISetBreakContext() = default;

    // The number of matches the local player has played.
    [[nodiscard]] virtual std::uint32_t LocalPlayerTotalMatches() const = 0;
    // Seconds the set-break in-game message shows.
    [[nodiscard]] virtual float SetBreakMessageDuration() const = 0;
    // A new bot for this break, or null for none.
    [[nodiscard]] virtual std::unique_ptr<ISetBreakBot> CreateSetBreakBot() = 0;

    // Borrowed: stays in use until replaced or removed with Install(nullptr).
    static void Install(ISetBreakContext* context) noexcept;
    [[nodiscard]] static ISetBreakContext* Current() noexcept;
};

}  // namespace Gameplay::Phases
