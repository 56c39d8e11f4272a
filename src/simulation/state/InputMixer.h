#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>

#include "simulation/state/InputKey.h"

namespace Corvalis::Simulation {

// Collects both players' frame-stamped input keys from the local touch
// controls, the bot planner and the peer relay, one map from frame to key per
// player index. The key stored for a frame is the object first added for it;
// later keys for that frame are merged into it and not kept.
//
// Main thread only: keys are added inside the fixed step (touch controls,
// bot) and from the relay's listener, which the network client calls on the
// main thread.
class InputMixer {
public:
    using KeyPointer = std::shared_ptr<InputKey>;
    using InputMap = std::map<std::int32_t, KeyPointer>;
    static constexpr std::int32_t NoFrameAdded = std::numeric_limits<std::int32_t>::max();

    InputMixer() { Clear(); }

    // Both maps emptied; the lowest-frame mark is left as it is.
    void Clear();
    // Stores the key under its frame in the map of its player, or merges it
    // into the key already stored for that frame; then lowers the lowest-frame
    // mark to the key's frame. A player id other than 0 or 1 throws
    // Platform::ArgumentOutOfRangeException "Index was outside the bounds of
    // the array." and nothing is stored; a null key throws
    // Platform::NullReferenceException.
    void AddInput(const KeyPointer& inputKey);
    // Player 0's key for the frame or null, then player 1's.
    [[nodiscard]] std::array<KeyPointer, 2> GetPlayersInput(std::int32_t keyFrame) const;
    // The key stored for the frame in one map, or null.
    [[nodiscard]] static KeyPointer GetInput(const InputMap& history, std::int32_t keyFrame);
    // Removes, in both maps, every key whose frame is lower than
    // nextKeyFrame - maxHistory.
    void DiscardOldValues(std::int32_t nextKeyFrame, std::int32_t maxHistory);
    // The lowest frame of any key added since the last call (NoFrameAdded
    // when none was), and the mark starts again.
    [[nodiscard]] std::int32_t CheckLowestFrameKey() noexcept;
    // Empties that player's map (the bot replaces its planned inputs so); a
    // player id other than 0 or 1 throws like AddInput.
    void DiscardInput(std::int32_t playerId);

    [[nodiscard]] const std::array<InputMap, 2>& PlayerInputs() const noexcept { return playerInputs; }

private:
    std::array<InputMap, 2> playerInputs;
    std::int32_t lowestFrameAdded = NoFrameAdded;
};

}  // namespace Corvalis::Simulation
